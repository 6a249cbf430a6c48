// The three tabs and both pickers as drawn, filled with the simulator's demo data: what the views
// enable and show, driven by keyboard where it matters. With SALVARO_GAMBAR=<folder> every state
// is also saved as a PNG in the light and the dark theme, for looking at.
#include "preferensi_memori.h"
#include "aplikasi.h"
#include "auth_service.h"
#include "bantu.h"
#include "config.h"
#include "credential_store.h"
#include "format.h"
#include "local_store.h"
#include "navigator.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"
#include "picker_cari.h"
#include "picker_unit.h"
#include "plugin_qml.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// Keys go to whichever item has the focus in the window, so the caller must set the focus first.
// toLatin1() yields 0 for a character outside Latin-1, which limits the texts that can be typed.
void ketik(QWindow *w, const QString &teks)
{
    for (const QChar c : teks)
        QTest::keyClick(w, c.toLatin1());
}

// Walks the QObject tree, the root included, and returns the first match or null. The names are
// objectName values set in QML, so renaming one there needs the same change here.
QObject *cari(QObject *akar, const QString &nama)
{
    if (akar->objectName() == nama)
        return akar;
    for (QObject *o : akar->findChildren<QObject *>())
        if (o->objectName() == nama)
            return o;
    return nullptr;
}

} // namespace

// Qt Test runs the slots in the order declared here, and they share one application and one form.
// The first sale is filled once and each test puts back what it changes; the second sale stays
// without a schedule until pemilihUnit() gives it a unit, so tabJadwal(), which expects an empty
// one, has to come before it.
class TstTabTampilan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tabKonsumen();
    void tabPenjualan();
    void tabJadwal();
    void pemilihMarketing();
    void pemilihUnit();
    void hargaUnitUtuh_data();
    void hargaUnitUtuh();
    void jarakPanelDanPpn();
    void kartuUnitTidakBerkedip();
    void konsumenDenganKeyboard();

private:
    QQuickItem *tampilkan(const QString &berkas, FormCtx *ctx);
    void gambar(const QString &nama);
    void isiDemo(FormCtx *ctx);
    QObject *diOverlay(const QString &nama);

    NexoraSim m_sim;
    // Registered by pointer as the credential store, so cleanupTestCase() has to unregister it
    // before this member is destroyed.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
    std::unique_ptr<Aplikasi> m_app;
    QQuickWindow *m_w = nullptr;
    // Backdrop that carries the tab under test, above the application's own screen.
    QQuickItem *m_latar = nullptr;
    // The tab now shown. tampilkan() deletes and replaces it, so pointers to items of an earlier
    // tab are dangling after the next call.
    QQuickItem *m_tab = nullptr;
    std::unique_ptr<PenjualanFormController> m_form;
    // Target folder for the pictures; empty means that none are taken.
    QString m_folder;
};

void TstTabTampilan::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    // The simulator has to be running to give its address, and the address has to be set before
    // the login below, which goes through it.
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/update/version.json"_s));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    // Blocks until the login coroutine has finished, since the form below is built from its
    // session.
    m_sesi = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    m_folder = qEnvironmentVariable("SALVARO_GAMBAR");

    Aplikasi::siapkanProses();
    m_app = std::make_unique<Aplikasi>(std::make_unique<PreferensiMemori>());
    QVERIFY(m_app->muat());
    m_app->tema().keAplikasi();
    m_w = m_app->window();
    m_w->resize(1180, 1320);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));

    QQmlComponent latar(&m_app->engine());
    latar.setData("import QtQuick\nimport Salvaro\nRectangle { color: Tema.tok.bg }", QUrl());
    m_latar = qobject_cast<QQuickItem *>(latar.create());
    QVERIFY(m_latar);
    m_latar->setParentItem(m_w->contentItem());
    // A high z lifts the backdrop over the other children of the window's content item, so
    // pictures and pixel checks see only the tab. Dialogs are drawn in the window's overlay, which
    // is above the content.
    m_latar->setZ(500);
    m_latar->setSize(m_w->size());

    Navigator::pasang(new Navigator(nullptr));
    m_form = std::make_unique<PenjualanFormController>(m_sesi, 2);
    // A failed check in isiDemo() returns from that method only, but it still marks this one as
    // failed, and Qt Test then skips the tests.
    isiDemo(m_form->ctx());
}

void TstTabTampilan::cleanupTestCase()
{
    // Order matters: the tab goes before the form whose context it shows, and the QML items go
    // before the application that owns their engine. A parent item is only a visual parent and
    // does not delete its children, so tab and backdrop are each deleted here.
    delete m_tab;
    m_form.reset();
    delete m_latar;
    m_app.reset();
    // The store holds a pointer to a member of this object, so it is cleared before that member
    // goes away.
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

// One complete sale of the demo: a registered customer, a marketing with its coordinator, the
// first unit of the project and instalments with a down payment over three terms.
void TstTabTampilan::isiDemo(FormCtx *ctx)
{
    MasterData *md = m_form->master();
    const QList<Proyek> proyek = tunggu(md->proyek());
    QVERIFY(!proyek.isEmpty());
    QString prj = proyek.first().id;
    // Takes the first project that offers payment method 43, which is chosen further down, and
    // falls back to the first project of the list if none does.
    for (const Proyek &p : proyek) {
        const QList<CaraBayar> cb = tunggu(md->caraBayar(p.id));
        if (std::any_of(cb.cbegin(), cb.cend(), [](const CaraBayar &c) { return c.cons_id == u"43"_s; })) {
            prj = p.id;
            break;
        }
    }
    ctx->pilihProyek(prj);
    // Waits until the sale really has its project before a customer, a marketing and a unit are
    // chosen for it.
    QTRY_VERIFY(ctx->input()->proyek());
    const QList<Konsumen> konsumen = tunggu(md->konsumen(prj));
    ctx->input()->pilihKonsumen(konsumen.first());
    const QList<MarketingItem> marketing = tunggu(md->marketing(prj));
    for (const MarketingItem &m : marketing)
        if (!m.kry_atasan.isEmpty()) {
            ctx->input()->pilihMarketing(m);
            break;
        }
    const QList<Unit> units = tunggu(md->unit());
    // The unit must belong to the chosen project and carry at least one tag, so the views have
    // tags to draw.
    for (const Unit &u : units)
        if (u.prj_id == prj && !u.tags.isEmpty()) {
            ctx->pilihUnit(u);
            break;
        }
    for (const CaraBayar &c : tunggu(md->caraBayar(prj)))
        if (c.cons_id == u"43"_s)
            ctx->pilihCaraBayar(c);
    // The price is fetched in the background. Waiting for the loading flag alone would also pass
    // when no price had come, so both are checked; the percentage below needs the price.
    QTRY_VERIFY_WITH_TIMEOUT(!ctx->input()->hargaMuat() && ctx->input()->hargaUnit(), 10000);
    ctx->input()->umPersen()->setText(u"20"_s);
    ctx->input()->umDariPersen();
    ctx->input()->setTerminUm(3);
    ctx->input()->setTerminAngsuran(12);
    // The values above were set on the input directly, so the context is told once at the end that
    // they changed.
    ctx->berubah();
}

// Replaces the shown tab by a new one built from the QML file for the given sale. Returns null
// when the file cannot be loaded, after printing the QML errors, and keeps ownership of the
// returned item in m_tab.
QQuickItem *TstTabTampilan::tampilkan(const QString &berkas, FormCtx *ctx)
{
    delete m_tab;
    m_tab = nullptr;
    QQmlComponent c(&m_app->engine(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/penjualan/"_s + berkas));
    // The context is passed as an initial property, so it is already set when the tab's bindings
    // are first evaluated.
    QObject *o = c.createWithInitialProperties({{u"ctx"_s, QVariant::fromValue(ctx)}});
    if (!o)
        qWarning().noquote() << c.errorString();
    m_tab = qobject_cast<QQuickItem *>(o);
    if (!m_tab)
        return nullptr;
    m_tab->setParentItem(m_latar);
    m_tab->setPosition(QPointF(24, 24));
    // Leaves 24 on either side: in the 1180 wide window the tab becomes 1132 wide.
    m_tab->setWidth(m_w->width() - 48);
    // Runs the event loop for half a second so layout and animations can settle before a test
    // measures or grabs the window.
    QTest::qWait(500);
    return m_tab;
}

// Returns at once when no folder is set, so an ordinary run does not spend the 1.3 seconds of
// waiting (450 + 450 + 400 ms) on each picture. Mode 1 is the light theme and mode 2 the dark one;
// it ends in light, which the next checks then start from.
void TstTabTampilan::gambar(const QString &nama)
{
    if (m_folder.isEmpty())
        return;
    for (int mode : {1, 2}) {
        m_app->settings().setMode(mode);
        QTest::qWait(450);
        m_w->grabWindow().save(m_folder + u'/' + nama + (mode == 1 ? u"-terang.png"_s : u"-gelap.png"_s));
    }
    m_app->settings().setMode(1);
    QTest::qWait(400);
}

// Searches the shown tab first, then the window's objects, then its content tree, and returns null
// when the name is nowhere. The tests take null as the sign that a picker has closed, so a closed
// picker has to destroy its items, not merely hide them.
QObject *TstTabTampilan::diOverlay(const QString &nama)
{
    // A dialog belongs to the view that opened it, and draws in the window's overlay.
    if (m_tab)
        if (QObject *o = cari(m_tab, nama))
            return o;
    for (QObject *o : m_w->findChildren<QObject *>())
        if (o->objectName() == nama)
            return o;
    return cari(m_w->contentItem(), nama);
}

void TstTabTampilan::tabKonsumen()
{
    QQuickItem *tab = tampilkan(u"TabKonsumen.qml"_s, m_form->ctx());
    QVERIFY(tab);
    QCOMPARE(cari(tab, u"panelIdentitas"_s)->property("subjudul").toString(),
             u"Konsumen terdaftar · "_s + m_form->ctx()->input()->konsumenKode());
    QVERIFY(cari(tab, u"tombolLepas"_s)->property("visible").toBool());
    QVERIFY(cari(tab, u"fieldMarketing"_s)->property("enabled").toBool());
    QCOMPARE(cari(tab, u"medanNama"_s)->property("text").toString(), m_form->ctx()->input()->nama()->text());
    gambar(u"tab-konsumen"_s);

    // The second sale is still empty: the pickers are usable exactly when it has a project.
    QQuickItem *kosong = tampilkan(u"TabKonsumen.qml"_s, m_form->ctxDi(1));
    // The expected state is derived from the sale itself, so the checks hold whether or not a new
    // sale starts with a project.
    const bool adaProyek = m_form->ctxDi(1)->input()->proyek().has_value();
    QCOMPARE(cari(kosong, u"fieldMarketing"_s)->property("enabled").toBool(), adaProyek);
    QCOMPARE(cari(kosong, u"fieldMarketing"_s)->property("hint").toString(),
             adaProyek ? u"Pilih marketing"_s : u"Pilih proyek dulu"_s);
    QCOMPARE(cari(kosong, u"tombolCari"_s)->property("enabled").toBool(), adaProyek);

    // Typing a name by keyboard lands in the sale.
    auto *nama = qobject_cast<QQuickItem *>(cari(kosong, u"medanNama"_s));
    nama->forceActiveFocus();
    ketik(m_w, u"Ani Lestari"_s);
    QCOMPARE(m_form->ctxDi(1)->input()->nama()->text(), u"Ani Lestari"_s);
    QTest::keyClick(m_w, Qt::Key_Tab);
    // Tab has to lead from the name straight to the identity number.
    QVERIFY(qobject_cast<QQuickItem *>(cari(kosong, u"medanNik"_s))->hasActiveFocus());
    // Empties the name again, so the second sale goes to the later tests as it was.
    m_form->ctxDi(1)->input()->nama()->setText(QString());
}

void TstTabTampilan::tabPenjualan()
{
    QQuickItem *tab = tampilkan(u"TabPenjualan.qml"_s, m_form->ctx());
    QVERIFY(tab);
    PenjualanInput *in = m_form->ctx()->input();
    // The field joins block, cluster and type with a dot that has two spaces on each side.
    QCOMPARE(cari(tab, u"fieldUnit"_s)->property("nilai").toString(),
             in->unit()->sprop_blok + u"  ·  "_s + in->unit()->sprop_cluster + u"  ·  "_s + in->unit()->sprop_type);
    QVERIFY(cari(tab, u"caraBayar"_s)->property("enabled").toBool());
    QVERIFY(cari(tab, u"hargaStandar"_s)->property("bantuan").toString().startsWith(u"Sesuai harga "_s));
    QCOMPARE(cari(tab, u"ppnPersen"_s)->property("visible").toBool(), in->ppnAktif());
    gambar(u"tab-penjualan"_s);

    // With problems shown, a discount above the price is named under its field.
    m_form->ctx()->setTampilMasalah(true);
    // One rupiah over the limit: with a price of 350.000.000 and no additions, the discount typed
    // is 350.000.001.
    in->diskon()->setText(format::ribuan(in->harga() + in->nomTambahan() + 1));
    QTRY_COMPARE(cari(tab, u"diskon"_s)->property("galat").toString(), u"Melebihi harga"_s);
    gambar(u"tab-penjualan-masalah"_s);
    // The first sale is shared, so the discount and the problem display are reset for the tests
    // that follow.
    in->diskon()->setText(QString());
    m_form->ctx()->setTampilMasalah(false);
}

void TstTabTampilan::tabJadwal()
{
    QQuickItem *tab = tampilkan(u"TabJadwal.qml"_s, m_form->ctx());
    QVERIFY(tab);
    PenjualanInput *in = m_form->ctx()->input();
    QVERIFY(cari(tab, u"daftarJadwal"_s)->property("visible").toBool());
    QVERIFY(!cari(tab, u"jadwalKosong"_s)->property("visible").toBool());
    QCOMPARE(cari(tab, u"panelJadwal"_s)->property("subjudul").toString(),
             QString::number(in->jadwal().size()) + u" termin"_s);
    QVERIFY(cari(tab, u"simpanPdf"_s)->property("enabled").toBool());
    gambar(u"tab-jadwal"_s);

    // The second sale has no schedule yet: the empty notice takes the place of the total row, and
    // there is nothing to save as PDF.
    QQuickItem *kosong = tampilkan(u"TabJadwal.qml"_s, m_form->ctxDi(1));
    QVERIFY(cari(kosong, u"jadwalKosong"_s)->property("visible").toBool());
    QVERIFY(!cari(kosong, u"barisTotal"_s)->property("visible").toBool());
    QVERIFY(!cari(kosong, u"simpanPdf"_s)->property("enabled").toBool());
    gambar(u"tab-jadwal-kosong"_s);
}

void TstTabTampilan::pemilihMarketing()
{
    QQuickItem *tab = tampilkan(u"TabKonsumen.qml"_s, m_form->ctx());
    // Emitting the signal by name opens the picker without a mouse, so the field's position on
    // screen does not matter.
    QMetaObject::invokeMethod(cari(tab, u"fieldMarketing"_s), "clicked");
    QTRY_VERIFY(diOverlay(u"daftarPicker"_s));
    // The group row becomes visible once the list has been loaded, which may take a while, hence
    // the longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(diOverlay(u"barisGrup"_s)->property("visible").toBool(), 10000);
    QTest::qWait(400);
    gambar(u"pemilih-marketing"_s);

    // Typing filters, the arrow keys move, Enter picks and closes.
    const QString sebelum = m_form->ctx()->input()->marketing()->kry_id;
    ketik(m_w, u"a"_s);
    // Gives the filter time to apply before the arrow key moves within the filtered rows.
    QTest::qWait(100);
    QTest::keyClick(m_w, Qt::Key_Down);
    QTest::keyClick(m_w, Qt::Key_Return);
    QTRY_VERIFY(!diOverlay(u"daftarPicker"_s));
    // The filtered pick may be the same person as before, so only the presence of a choice is
    // checked.
    QVERIFY(m_form->ctx()->input()->marketing().has_value());
    Q_UNUSED(sebelum);

    // Escape closes without a choice.
    const MarketingItem dipilih = *m_form->ctx()->input()->marketing();
    QMetaObject::invokeMethod(cari(tab, u"fieldMarketing"_s), "clicked");
    QTRY_VERIFY(diOverlay(u"daftarPicker"_s));
    QTest::qWait(350);
    QTest::keyClick(m_w, Qt::Key_Escape);
    QTRY_VERIFY(!diOverlay(u"daftarPicker"_s));
    QCOMPARE(*m_form->ctx()->input()->marketing(), dipilih);

    // The customer search, filtered by a word of a name.
    QMetaObject::invokeMethod(cari(tab, u"tombolLepas"_s), "clicked");
    QTRY_VERIFY(cari(tab, u"tombolCari"_s)->property("visible").toBool());
    QMetaObject::invokeMethod(cari(tab, u"tombolCari"_s), "clicked");
    QTRY_VERIFY(diOverlay(u"daftarPicker"_s));
    // The count stays empty until the customers have arrived; typing before that would filter
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!diOverlay(u"jumlahPicker"_s)->property("text").toString().isEmpty(), 10000);
    // Releasing the customer keeps the name in the sale, so its first word still finds somebody:
    // "Budi Santoso" types "Budi".
    ketik(m_w, m_form->ctx()->input()->nama()->text().section(u' ', 0, 0));
    QTest::qWait(300);
    gambar(u"pemilih-konsumen"_s);
    QTest::keyClick(m_w, Qt::Key_Return);
    QTRY_VERIFY(!diOverlay(u"daftarPicker"_s));
    // The pick links a customer again, which leaves the first sale complete for the following
    // tests.
    QVERIFY(!m_form->ctx()->input()->konsumenId().isEmpty());
}

void TstTabTampilan::pemilihUnit()
{
    // The second sale takes a unit, so the first sale's picker marks it.
    FormCtx *kedua = m_form->ctxDi(1);
    // Both sales must be in the same project, or the unit taken here would not be listed in the
    // first sale's picker.
    kedua->pilihProyek(m_form->ctx()->input()->proyek()->id);
    QTRY_VERIFY(kedua->input()->proyek());
    const QList<Unit> units = tunggu(m_form->master()->unit());
    for (const Unit &u : units)
        if (u.prj_id == kedua->input()->proyek()->id && u.sprop_id != m_form->ctx()->input()->unit()->sprop_id) {
            kedua->pilihUnit(u);
            break;
        }
    QQuickItem *tab = tampilkan(u"TabPenjualan.qml"_s, m_form->ctx());
    QMetaObject::invokeMethod(cari(tab, u"fieldUnit"_s), "clicked");
    QTRY_VERIFY(diOverlay(u"daftarUnit"_s));
    QTRY_VERIFY_WITH_TIMEOUT(diOverlay(u"footerUnit"_s)->property("visible").toBool(), 10000);
    QVERIFY(diOverlay(u"footerUnit"_s)->property("text").toString().startsWith(u"Menampilkan "_s));
    QTest::qWait(400);
    gambar(u"pemilih-unit"_s);

    // The unit the second sale holds, under the keys: its row shows it, and Enter says why it
    // cannot be chosen instead of doing nothing.
    auto *daftar = qobject_cast<QQuickItem *>(diOverlay(u"daftarUnit"_s));
    QString blok;
    // A list view creates rows only near the visible part, so each index is scrolled to the top
    // before its row is asked for. The loop stops at the first row marked as used by sale 2; sale
    // numbers count from 1 here, while ctxDi() counts from 0.
    for (int i = 0; i < daftar->property("count").toInt() && blok.isEmpty(); ++i) {
        QMetaObject::invokeMethod(daftar, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
        QQuickItem *b = nullptr;
        QMetaObject::invokeMethod(daftar, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, b), Q_ARG(int, i));
        if (b && b->property("dipakaiDi").toInt() == 2) {
            daftar->setProperty("currentIndex", i);
            blok = b->property("blok").toString();
        }
    }
    QVERIFY(!blok.isEmpty());
    auto *kini = daftar->property("currentItem").value<QQuickItem *>();
    // The current row must have a visible background even though it cannot be chosen; a
    // transparent one has alpha 0.
    QVERIFY(kini->property("background").value<QQuickItem *>()->property("color").value<QColor>().alpha() > 0);
    QTest::keyClick(m_w, Qt::Key_Return);
    QTRY_COMPARE(diOverlay(u"footerUnit"_s)->property("text").toString(),
                 u"Unit %1 sudah dipilih di Penjualan 2. Pilih unit lain."_s.arg(blok));
    // The refused choice leaves the picker open, so another unit can be picked; only Escape closes
    // it below.
    QVERIFY(diOverlay(u"daftarUnit"_s));
    QTest::keyClick(m_w, Qt::Key_Escape);
    QTRY_VERIFY(!diOverlay(u"daftarUnit"_s));
}

void TstTabTampilan::hargaUnitUtuh_data()
{
    // Each row sets a window size and a text scale: a narrow window, then the same with larger
    // text, then a wider but lower window.
    QTest::addColumn<QSize>("jendela");
    QTest::addColumn<double>("teks");
    QTest::addRow("800 lebar") << QSize(800, 600) << 1.0;
    QTest::addRow("800 lebar, teks terbesar") << QSize(800, 600) << 1.2;
    QTest::addRow("1093x582, teks terbesar") << QSize(1093, 582) << 1.2;
}

// A narrow picker lets the names and tags yield: every price of the project is drawn whole, inside
// the row, the longest included.
void TstTabTampilan::hargaUnitUtuh()
{
    QFETCH(QSize, jendela);
    QFETCH(double, teks);
    const QSize semula = m_w->size();
    m_w->resize(jendela);
    // The backdrop does not follow the window, so it is resized by hand; the tab takes its width
    // from the window when it is built.
    m_latar->setSize(m_w->size());
    m_app->settings().setSkala(teks);
    QQuickItem *tab = tampilkan(u"TabPenjualan.qml"_s, m_form->ctx());
    QMetaObject::invokeMethod(cari(tab, u"fieldUnit"_s), "clicked");
    QTRY_VERIFY(diOverlay(u"daftarUnit"_s));
    QTRY_VERIFY_WITH_TIMEOUT(diOverlay(u"footerUnit"_s)->property("visible").toBool(), 10000);
    QTest::qWait(400);
    // The size and scale become part of the name, for example
    // pemilih-unit-800x600-teks1.2-terang.png.
    gambar(u"pemilih-unit-%1x%2-teks%3"_s.arg(jendela.width()).arg(jendela.height()).arg(teks));
    auto *daftar = qobject_cast<QQuickItem *>(diOverlay(u"daftarUnit"_s));
    const int n = daftar->property("count").toInt();
    QVERIFY(n > 0);
    int terpanjang = 0;
    // Cut prices are collected and checked only after the window and the scale are restored, since
    // a failed check returns at once and would leave the small window to the next test.
    QStringList terpotong;
    for (int i = 0; i < n; ++i) {
        // Brings the row into view first, because rows outside the visible part may not exist yet.
        QMetaObject::invokeMethod(daftar, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
        QQuickItem *b = nullptr;
        QMetaObject::invokeMethod(daftar, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, b), Q_ARG(int, i));
        QVERIFY(b);
        QQuickItem *harga = nullptr;
        for (QQuickItem *c : b->findChildren<QQuickItem *>())
            if (c->objectName() == u"hargaUnit"_s)
                harga = c;
        QVERIFY(harga);
        const QString t = harga->property("text").toString();
        QVERIFY(t.startsWith(u"Rp"_s));
        terpanjang = std::max(terpanjang, int(t.size()));
        // The price's rectangle in the row's coordinates, so its right edge can be compared with
        // the row's width.
        const QRectF r = harga->mapRectToItem(b, QRectF(0, 0, harga->width(), harga->height()));
        // A price counts as cut when it is elided, when its text is wider than its item, with half
        // a pixel allowed for rounding, or when it passes the right edge of the row.
        if (harga->property("truncated").toBool() || harga->property("contentWidth").toReal() > harga->width() + 0.5
            || r.right() > b->width())
            terpotong << t;
    }
    QTest::keyClick(m_w, Qt::Key_Escape);
    QTRY_VERIFY(!diOverlay(u"daftarUnit"_s));
    m_app->settings().setSkala(1.0);
    m_w->resize(semula);
    m_latar->setSize(m_w->size());
    // The demo's prices run into the billions.
    QVERIFY(terpanjang >= int(u"Rp 1.000.000.000"_s.size()));
    // Several units can share a price, so each one is reported once.
    terpotong.removeDuplicates();
    QVERIFY2(terpotong.isEmpty(), qPrintable(terpotong.join(u", "_s)));
}

// Side-by-side panels are 16 apart; the VAT rate's box stays inside its band.
void TstTabTampilan::jarakPanelDanPpn()
{
    // The gap is the right panel's left edge minus the left panel's right edge, in scene
    // coordinates so that the parents may differ: a panel at 24 with a width of 500 ends at 524,
    // and a neighbour at 540 is 16 away.
    const auto jarak = [](QQuickItem *kiri, QQuickItem *kanan) {
        return kanan->mapToScene(QPointF(0, 0)).x() - kiri->mapToScene(QPointF(kiri->width(), 0)).x();
    };
    QQuickItem *konsumen = tampilkan(u"TabKonsumen.qml"_s, m_form->ctx());
    QCOMPARE(jarak(qobject_cast<QQuickItem *>(cari(konsumen, u"panelIdentitas"_s)),
                   qobject_cast<QQuickItem *>(cari(konsumen, u"panelProfesi"_s))), 16.0);

    PenjualanInput *in = m_form->ctx()->input();
    const bool ppn = in->ppnAktif();
    // VAT is switched on so that the rate's box is visible and can be measured; the earlier state
    // is put back at the end.
    in->setPpnAktif(true);
    QQuickItem *tab = tampilkan(u"TabPenjualan.qml"_s, m_form->ctx());
    QCOMPARE(jarak(qobject_cast<QQuickItem *>(cari(tab, u"panelHarga"_s)),
                   qobject_cast<QQuickItem *>(cari(tab, u"panelUangMuka"_s))), 16.0);
    auto *band = qobject_cast<QQuickItem *>(cari(tab, u"barisPpn"_s));
    // The box is looked up inside the rate's field, so the same name in another field cannot be
    // picked by mistake.
    auto *kotak = qobject_cast<QQuickItem *>(cari(cari(tab, u"ppnPersen"_s), u"kotakMedan"_s));
    QVERIFY(band && kotak && kotak->isVisible());
    const QRectF b = band->mapRectToScene(QRectF(0, 0, band->width(), band->height()));
    const QRectF k = kotak->mapRectToScene(QRectF(0, 0, kotak->width(), kotak->height()));
    QVERIFY2(b.contains(k), qPrintable(u"kotak %1..%2, pita %3..%4"_s.arg(k.top()).arg(k.bottom()).arg(b.top()).arg(b.bottom())));
    in->setPpnAktif(ppn);
}

// Every keystroke rebuilds the card's values; the card as drawn stays. Another unit cross-fades,
// the old card keeping its own unit while it goes.
void TstTabTampilan::kartuUnitTidakBerkedip()
{
    FormCtx *ctx = m_form->ctx();
    PenjualanInput *in = ctx->input();
    QQuickItem *tab = tampilkan(u"TabPenjualan.qml"_s, ctx);
    QVERIFY(tab);
    // Searches afresh at each call, because cards come and go while the unit changes.
    const auto kartu = [tab] {
        QList<QQuickItem *> l;
        for (QQuickItem *i : tab->findChildren<QQuickItem *>())
            if (i->objectName() == u"kartuUnit"_s)
                l.append(i);
        return l;
    };
    QCOMPARE(kartu().size(), 1);
    QQuickItem *k = kartu().first();
    // What is drawn at the badge's corner: its colour while the card stands, something paler while
    // it fades in again.
    const auto lencana = [this, k] {
        // The grabbed image is in device pixels, so the point is scaled: with a ratio of 2, a card
        // at (100, 200) is sampled at (248, 464). The lambda keeps the first card, so it may be
        // called only while that card exists.
        const QImage g = m_w->grabWindow();
        const QPointF p = k->mapToScene(QPointF(24, 32)) * g.devicePixelRatio();
        return g.pixelColor(p.toPoint());
    };
    // Lets the first fade finish, so the reference colour is that of a card at rest.
    QTest::qWait(400);
    const QColor aksen = lencana();
    // If the badge had the card's own colour, the later comparison would pass with no badge drawn
    // at all.
    QVERIFY(aksen != k->property("color").value<QColor>());

    auto *tambahan = qobject_cast<QQuickItem *>(cari(tab, u"tambahan"_s));
    tambahan->forceActiveFocus();
    const QString sebelum = in->tambahan()->text();
    ketik(m_w, u"1"_s);
    QVERIFY(in->tambahan()->text() != sebelum);
    // Kept short on purpose: a card that had started to fade in again would still be pale at this
    // moment.
    QTest::qWait(30);
    // Comparing the pointer shows that the card is the same object and was not rebuilt with equal
    // content.
    QCOMPARE(kartu(), QList<QQuickItem *>{k});
    QCOMPARE(lencana(), aksen);
    in->tambahan()->setText(sebelum);
    ctx->berubah();

    // A copy, because choosing another unit replaces the one held by the sale and this one is
    // needed for the way back.
    const Unit lama = *in->unit();
    std::optional<Unit> lain;
    // The block must differ because the two cards are told apart by it, and a unit held by any
    // sale is passed over because it cannot be chosen.
    for (const Unit &u : tunggu(m_form->master()->unit()))
        if (u.prj_id == lama.prj_id && u.sprop_id != lama.sprop_id && u.sprop_blok != lama.sprop_blok
            && !ctx->unitDipakaiPeta().contains(u.sprop_id)) {
            lain = u;
            break;
        }
    QVERIFY(lain);
    ctx->pilihUnit(*lain);
    // During the cross-fade both cards exist; the old one is gone when the count is back to 1.
    QTRY_COMPARE(kartu().size(), 2);
    QStringList blok;
    for (QQuickItem *i : kartu())
        blok << cari(i, u"blokKartu"_s)->property("text").toString();
    // The order in which the cards are found does not matter, so both lists are sorted.
    blok.sort();
    QStringList harap{lama.sprop_blok, lain->sprop_blok};
    harap.sort();
    QCOMPARE(blok, harap);
    QTRY_COMPARE(kartu().size(), 1);
    QCOMPARE(cari(kartu().first(), u"blokKartu"_s)->property("text").toString(), lain->sprop_blok);

    ctx->pilihUnit(lama);
    // Waits for the price of the restored unit, so the next test does not start in the middle of a
    // load.
    QTRY_VERIFY_WITH_TIMEOUT(!in->hargaMuat(), 10000);
}

// "Lepas", "Gunakan" and a pick in "Cari terdaftar" each remove the control that had the keys: the
// keys go on to the control that took its place, or to the field after the identity number.
void TstTabTampilan::konsumenDenganKeyboard()
{
    QQuickItem *tab = tampilkan(u"TabKonsumen.qml"_s, m_form->ctx());
    QVERIFY(tab);
    // Returns false while the control does not exist, so the waiting checks can poll it before it
    // appears.
    const auto punyaKunci = [&](const QString &nama) {
        auto *i = qobject_cast<QQuickItem *>(diOverlay(nama));
        return i && i->hasActiveFocus();
    };
    // Links a customer only when the sale has none, so this test does not depend on how an earlier
    // one ended.
    if (m_form->ctx()->input()->konsumenId().isEmpty())
        m_form->ctx()->input()->pilihKonsumen(tunggu(m_form->master()->konsumen(m_form->ctx()->input()->proyek()->id)).first());
    QTRY_VERIFY(cari(tab, u"tombolLepas"_s)->property("visible").toBool());
    // Focus is given as if by the Tab key, and Space then presses the button, so no mouse is
    // involved.
    qobject_cast<QQuickItem *>(cari(tab, u"tombolLepas"_s))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_w, Qt::Key_Space);
    QTRY_VERIFY(m_form->ctx()->input()->konsumenId().isEmpty());
    QTRY_VERIFY(punyaKunci(u"tombolCari"_s));

    // The number still belongs to a registered customer: "Gunakan" links it again.
    QTRY_VERIFY_WITH_TIMEOUT(diOverlay(u"gunakanNik"_s), 10000);
    qobject_cast<QQuickItem *>(diOverlay(u"gunakanNik"_s))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_w, Qt::Key_Space);
    QTRY_VERIFY(!m_form->ctx()->input()->konsumenId().isEmpty());
    // The "Gunakan" button disappears once the customer is linked, and the keys go on to the phone
    // field.
    QTRY_VERIFY(punyaKunci(u"medanHp"_s));

    // A pick in the search hands the keys to "Lepas", which took the search button's place.
    qobject_cast<QQuickItem *>(cari(tab, u"tombolLepas"_s))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_w, Qt::Key_Space);
    QTRY_VERIFY(punyaKunci(u"tombolCari"_s));
    QTest::keyClick(m_w, Qt::Key_Space);
    QTRY_VERIFY(diOverlay(u"daftarPicker"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!diOverlay(u"jumlahPicker"_s)->property("text").toString().isEmpty(), 10000);
    QTest::qWait(350);
    // Nothing was typed, so Enter takes the row that is current when the list opens.
    QTest::keyClick(m_w, Qt::Key_Return);
    QTRY_VERIFY(!diOverlay(u"daftarPicker"_s));
    QVERIFY(!m_form->ctx()->input()->konsumenId().isEmpty());
    QTRY_VERIFY(punyaKunci(u"tombolLepas"_s));
}

QTEST_MAIN(TstTabTampilan)
#include "tst_tab_tampilan.moc"
