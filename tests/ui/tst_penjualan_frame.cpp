#include "aplikasi.h"
#include "auth_service.h"
#include "bantu.h"
#include "lingkungan.h"
#include "config.h"
#include "draft_store.h"
#include "local_store.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"
#include "pesan.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include "rantai_fokus.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// The sales form's frame where the view decides what is shown: which controller text lands on
// which control, the narrow bar, both sidebar modes, the tab badges, the keys and the dialogs.
class TstPenjualanFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void langkahDanTombol_data();
    void langkahDanTombol();
    void barSempitHanyaIkon();
    void sidebarPenuhDanRingkas();
    void lencanaTabDanMasalah();
    void pintasanKeyboard();
    void fokusIkutLangkah();
    void konfirmasiKirim();
    void enterMengirimSekali();
    void ditolakBannerTerlihat();
    void pesanTidakMenutupiMedan_data();
    void pesanTidakMenutupiMedan();
    void semuaKontrolBernama();
    void jadwalPanjangHanyaYangTampil();
    void gantiPenjualanHalamanTetap();
    void gantiPenjualanTanpaRiwayatKetik();
    void gantiPenjualanTabnyaSendiri();

private:
    [[nodiscard]] QQuickItem *halamanKini() const;
    static QObject *cariDi(QObject *akar, const char *nama);
    PenjualanFormController *buka(int jumlah, QList<Draf> draf = {}, QSize ukuran = QSize(1280, 800));
    QObject *cari(const char *nama) const;
    QList<QObject *> semua(const char *nama) const;
    static QString teks(QObject *o) { return o ? o->property("text").toString() : u"<tidak ada>"_s; }
    static Draf drafLengkap(const QString &id, const QString &nama);

    NexoraSim m_sim;
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
    std::unique_ptr<LingkunganTampilan> m_env;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_layar;
    std::unique_ptr<PenjualanFormController> m_ctrl;
};

void TstPenjualanFrame::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    m_sesi = QCoro::waitFor(AuthService().login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;

    m_env = std::make_unique<LingkunganTampilan>();
}

void TstPenjualanFrame::cleanupTestCase()
{
    m_env.reset();
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

void TstPenjualanFrame::cleanup()
{
    m_layar.reset();
    m_window.reset();
    if (m_ctrl)
        m_ctrl->ditutup();
    m_ctrl.reset();
}

// A sale that passes every completeness rule, as the drafts screen would open it.
Draf TstPenjualanFrame::drafLengkap(const QString &id, const QString &nama)
{
    QFile f(QStringLiteral(SALVARO_DATA_UJI "/draft-lengkap.json"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("draft-lengkap.json tidak terbaca");
    Draf d;
    d.id = id;
    d.dibuat = QDateTime::currentDateTime();
    d.diubah = d.dibuat;
    d.data = Json::parse(f.readAll().toStdString());
    d.data["id"] = id.toStdString();
    d.data["nama"] = nama.toStdString();
    return d;
}

PenjualanFormController *TstPenjualanFrame::buka(int jumlah, QList<Draf> draf, QSize ukuran)
{
    m_ctrl = std::make_unique<PenjualanFormController>(m_sesi, jumlah, std::move(draf), false,
                                                       std::make_unique<PreferensiMemori>());
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(ukuran);
    QQmlComponent c(m_env->engine.get(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/PenjualanFormScreen.qml"_s));
    if (c.isError()) {
        qWarning().noquote() << c.errorString();
        return nullptr;
    }
    QObject *o = c.createWithInitialProperties({{u"ctrl"_s, QVariant::fromValue(m_ctrl.get())}});
    if (!o) {
        qWarning().noquote() << c.errorString();
        return nullptr;
    }
    m_layar.reset(qobject_cast<QQuickItem *>(o));
    m_layar->setParentItem(m_window->contentItem());
    m_layar->setSize(ukuran);
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    QTest::qWait(50);
    return m_ctrl.get();
}

QObject *TstPenjualanFrame::cari(const char *nama) const
{
    const QList<QObject *> s = semua(nama);
    return s.isEmpty() ? nullptr : s.first();
}

// Hidden items (pages sliding out, the other sidebar mode) are left out. Items are searched by
// the visual tree too: ListView rows and the dialogs' overlay are not QObject children of the screen.
QList<QObject *> TstPenjualanFrame::semua(const char *nama) const
{
    QList<QObject *> hasil;
    QSet<QObject *> dilihat;
    const QString n = QString::fromLatin1(nama);
    std::function<void(QObject *)> jalan = [&](QObject *o) {
        if (!o || dilihat.contains(o))
            return;
        dilihat.insert(o);
        auto *item = qobject_cast<QQuickItem *>(o);
        if (item && !item->isVisible())
            return;
        if (o->objectName() == n)
            hasil.append(o);
        if (item)
            for (QQuickItem *c : item->childItems())
                jalan(c);
        for (QObject *c : o->children())
            jalan(c);
    };
    jalan(m_window->contentItem());
    return hasil;
}

void TstPenjualanFrame::langkahDanTombol_data()
{
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<int>("idx");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("langkah");
    QTest::addColumn<QString>("lanjut");
    QTest::addColumn<bool>("sebelumnya");
    QTest::addColumn<bool>("ikonDaftar");
    QTest::newRow("satu penjualan, langkah pertama")
        << 1 << 0 << 0 << u"Penjualan 1 dari 1  ·  Langkah 1 dari 3"_s << u"Lanjut: Penjualan"_s << false << false;
    QTest::newRow("satu penjualan, jadwal: periksa & kirim")
        << 1 << 0 << 2 << u"Penjualan 1 dari 1  ·  Langkah 3 dari 3"_s << u"Periksa & Kirim"_s << true << true;
    QTest::newRow("penjualan 2 dari 3, jadwal") << 3 << 1 << 2 << u"Penjualan 2 dari 3  ·  Langkah 3 dari 3"_s
                                                << u"Penjualan 3"_s << true << false;
    QTest::newRow("penjualan 2 dari 3, konsumen") << 3 << 1 << 0 << u"Penjualan 2 dari 3  ·  Langkah 1 dari 3"_s
                                                  << u"Lanjut: Penjualan"_s << true << false;
    QTest::newRow("penjualan, lanjut ke jadwal") << 3 << 2 << 1 << u"Penjualan 3 dari 3  ·  Langkah 2 dari 3"_s
                                                 << u"Lanjut: Jadwal Bayar"_s << true << false;
}

void TstPenjualanFrame::langkahDanTombol()
{
    QFETCH(int, jumlah);
    QFETCH(int, idx);
    QFETCH(int, tab);
    QFETCH(QString, langkah);
    QFETCH(QString, lanjut);
    QFETCH(bool, sebelumnya);
    QFETCH(bool, ikonDaftar);
    PenjualanFormController *c = buka(jumlah);
    QVERIFY(c);
    c->pilihPenjualan(idx);
    c->pilihTab(tab);
    QTRY_COMPARE(teks(cari("teksLangkah")), langkah);
    QObject *tombol = cari("tombolLanjut");
    QCOMPARE(teks(tombol), lanjut);
    QVERIFY(tombol->property("enabled").toBool());
    QCOMPARE(cari("tombolSebelumnya")->property("enabled").toBool(), sebelumnya);
    QVERIFY(cari("tombolSimpan")->property("enabled").toBool());
    // The check list leads only on the very last step.
    QCOMPARE(QQmlProperty::read(tombol, u"icon.name"_s).toString() == u"\ue6b1"_s, ikonDaftar);
    // The page shows the chosen sale and tab.
    QTRY_COMPARE(teks(cari("judulPenjualan")), u"Penjualan %1"_s.arg(idx + 1));
    QCOMPARE(teks(cari("subjudulPenjualan")).left(7), u"dari %1"_s.arg(jumlah).left(7));
    const QList<QObject *> segmen = semua("namaSegmen");
    QCOMPARE(segmen.size(), 3);
    QCOMPARE(teks(segmen[tab]), QStringList({u"Data Konsumen"_s, u"Penjualan"_s, u"Jadwal Bayar"_s})[tab]);
}

void TstPenjualanFrame::barSempitHanyaIkon()
{
    PenjualanFormController *c = buka(2, {}, QSize(1000, 640));
    QVERIFY(c);
    QObject *simpan = cari("tombolSimpan");
    QObject *lanjut = cari("tombolLanjut");
    QCOMPARE(teks(simpan), QString());
    // The step that moves on keeps a word; an arrow alone says nothing of where it leads.
    QCOMPARE(teks(lanjut), u"Lanjut"_s);
    // The tooltips carry the texts the labels no longer show, with their keys.
    QCOMPARE(simpan->property("tip").toString(), u"Simpan Draf (Ctrl+S)"_s);
    QCOMPARE(lanjut->property("tip").toString(), u"Lanjut: Penjualan (Ctrl+Enter)"_s);
    QCOMPARE(cari("tombolSebelumnya")->property("tip").toString(), u"Sebelumnya (Ctrl+Shift+Enter)"_s);
    // Wider again: the labels return.
    m_window->resize(1280, 800);
    m_layar->setSize(QSize(1280, 800));
    QTRY_COMPARE(teks(simpan), u"Simpan Draf"_s);
    QCOMPARE(teks(lanjut), u"Lanjut: Penjualan"_s);
}

void TstPenjualanFrame::sidebarPenuhDanRingkas()
{
    PenjualanFormController *c = buka(3);
    QVERIFY(c);
    QVERIFY(cari("sidebarPenuh"));
    QVERIFY(!cari("sidebarRingkas"));
    QCOMPARE(teks(cari("teksSiap")), u"0 dari 3 siap"_s);
    QVERIFY(!cari("teksTerkirim"));
    QCOMPARE(teks(cari("tanggalHariIni")), c->tanggalHariIni());
    QCOMPARE(teks(cari("teksPerusahaan")), c->teksPerusahaan());
    QCOMPARE(teks(cari("statusSimpan")), u"Tersimpan otomatis sebagai draf"_s);
    const QList<QObject *> judul = semua("judulItem");
    QCOMPARE(judul.size(), 3);
    QCOMPARE(teks(judul[1]), u"Penjualan 2"_s);
    QCOMPARE(teks(semua("subjudulItem")[1]), u"Belum pilih unit"_s);
    QCOMPARE(semua("pillStatus")[0]->property("label").toString(), u"Draft"_s);
    QCOMPARE(teks(cari("tombolKirimSemua")), u"Kirim Semua"_s);
    QVERIFY(cari("tombolKirimSemua")->property("enabled").toBool());

    // Typing a name shows at once in the sidebar.
    c->items()[1]->nama()->setText(u"  Maria Ulfa "_s);
    QTRY_COMPARE(teks(semua("judulItem")[1]), u"Maria Ulfa"_s);

    c->toggleSidebar();
    QTRY_VERIFY(!cari("sidebarPenuh"));
    QTRY_VERIFY(cari("sidebarRingkas"));
    QTRY_COMPARE(cari("sidebarRingkas")->property("opacity").toReal(), 1.0);
    QTRY_COMPARE(qobject_cast<QQuickItem *>(cari("sidebar"))->width(), 76.0);
    QObject *kirim = cari("tombolKirimRingkas");
    QVERIFY(kirim->property("enabled").toBool());
    QCOMPARE(c->tooltipKirimRingkas().left(14), u"Kirim semua · "_s);

    // The compact rows name their sale and its state in the tooltip and for screen readers.
    QTRY_VERIFY(!semua("itemRingkas").isEmpty());
    const QList<QObject *> ringkas = semua("itemRingkas");
    QCOMPARE(ringkas.size(), 3);
    QCOMPARE(ringkas[1]->property("tooltip").toString(), u"Maria Ulfa · Draft"_s);
    QCOMPARE(ringkas[0]->property("tooltip").toString(), u"Penjualan 1 · Draft"_s);

    c->toggleSidebar();
    QTRY_VERIFY(cari("sidebarPenuh"));
    QTRY_VERIFY(!cari("sidebarRingkas"));
}

void TstPenjualanFrame::lencanaTabDanMasalah()
{
    PenjualanFormController *c = buka(1);
    QVERIFY(c);
    const Tok tok = m_env->tema->tujuan().tok;
    // Before the first send attempt: the current tab is accent, no problem list.
    QList<QObject *> lencana = semua("lencana");
    QCOMPARE(lencana.size(), 3);
    QCOMPARE(lencana[0]->property("color").value<QColor>(), tok.accent);
    QVERIFY(!cari("teksMasalah"));

    c->kirimSemua();
    QTRY_VERIFY(c->tampilMasalah());
    QTRY_COMPARE(teks(cari("teksPeringatan")), u"Penjualan 1 belum lengkap."_s);
    FormCtx *ctx = c->ctx();
    const QVariantMap s0 = ctx->segmen().at(0).toMap();
    const int n = s0.value(u"jumlahMasalah"_s).toInt();
    QVERIFY(n > 0);
    lencana = semua("lencana");
    QTRY_COMPARE(lencana[0]->property("color").value<QColor>(), tok.danger);
    QCOMPARE(teks(semua("teksLencana")[0]), QString::number(n));
    QCOMPARE(teks(semua("statusSegmen")[0]), u"%1 belum diisi"_s.arg(n));
    QCOMPARE(semua("segmen1").value(0)->property("aksesLabel").toString(),
             u"Langkah 1: Data Konsumen, %1 belum diisi"_s.arg(n));
    // The problem box lists exactly the current tab's problems.
    QTRY_VERIFY(cari("teksMasalah"));
    QCOMPARE(teks(cari("teksMasalah")), ctx->masalahTab().join(u" · "_s));
    // The project field shows its error once problems are shown.
    QCOMPARE(cari("medanProyek")->property("galat").toString(), u"Pilih proyek"_s);
}

void TstPenjualanFrame::pintasanKeyboard()
{
    PenjualanFormController *c = buka(3);
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QQuickWindow *w = m_window.get();
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(c->ctx()->tab(), 1);
    QTest::keyClick(w, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(c->ctx()->tab(), 2);
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(c->ctx()->tab(), 0);
    QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(c->ctx()->tab(), 1);
    QTest::keyClick(w, Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c->ctx()->tab(), 0);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(c->idx(), 1);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(c->idx(), 1);
    QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(c->sidebarCiut());
    QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!c->sidebarCiut());
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(pesan.size(), 1);
    QCOMPARE(pesan.at(0).at(0).toString(), u"Belum ada data untuk disimpan."_s);
}

// Where typing lands: on the project when the form opens, on the step's first control after a
// step change by keyboard (not left in the page that slid out), and always in view.
void TstPenjualanFrame::fokusIkutLangkah()
{
    PenjualanFormController *c = buka(1);
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QQuickWindow *w = m_window.get();
    auto namaFokus = [w] { return w->activeFocusItem() ? w->activeFocusItem()->objectName() : QString(); };
    QTRY_COMPARE(namaFokus(), u"medanProyek"_s);

    auto *nama = qobject_cast<QQuickItem *>(cari("medanNama"));
    QVERIFY(nama);
    nama->forceActiveFocus(Qt::TabFocusReason);
    // Without a project the pickers (unit, payment, registered customer) are closed.
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(namaFokus(), u"hargaStandar"_s);
    QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
    QTRY_COMPARE(namaFokus(), u"medanNama"_s);
    QTest::keyClick(w, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(namaFokus(), u"hargaStandar"_s);

    // Every Tab stop down the step is scrolled into view, to the note at its bottom.
    QQuickItem *flick = w->activeFocusItem()->parentItem();
    while (flick && !flick->inherits("QQuickFlickable"))
        flick = flick->parentItem();
    QVERIFY(flick);
    const qreal sebelum = flick->property("contentY").toReal();
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(w, Qt::Key_Tab);
        QQuickItem *f = w->activeFocusItem();
        QVERIFY(f);
        if (!flick->isAncestorOf(f))
            break;
        const auto kotak = [&] {
            return f->mapRectToItem(flick, QRectF(0, 0, f->width(), qMin(f->height(), flick->height())));
        };
        // A section still easing open may make the page taller a moment later; the page follows.
        QTRY_VERIFY2(kotak().top() >= -1 && kotak().bottom() <= flick->height() + 1,
                 qPrintable(u"Tab %1: %2 di luar pandangan"_s.arg(i).arg(f->objectName())));
    }
    QVERIFY2(flick->property("contentY").toReal() > sebelum, "halaman tidak digulir");
}

void TstPenjualanFrame::konfirmasiKirim()
{
    PenjualanFormController *c = buka(0, {drafLengkap(u"d1"_s, u"Budi Santoso"_s), drafLengkap(u"d2"_s, u"Maria Ulfa"_s)});
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    c->kirimSemua();
    QTRY_VERIFY(c->konfirmasiTerbuka());
    QTRY_VERIFY(cari("tombolKirimSekarang"));
    QCOMPARE(teks(cari("teksKonfirmasi")), c->konfirmasiTeks());
    QCOMPARE(semua("barisRingkas").size(), 1);
    // Escape is "no": nothing is sent and the dialog goes.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!c->konfirmasiTerbuka());
    QTRY_VERIFY(!cari("tombolKirimSekarang"));
    QVERIFY(!c->mengirim());

    // "Periksa lagi" is "no" as well.
    c->kirimSemua();
    QTRY_VERIFY(cari("tombolPeriksaLagi"));
    QMetaObject::invokeMethod(cari("tombolPeriksaLagi"), "clicked");
    QTRY_VERIFY(!c->konfirmasiTerbuka());
    QVERIFY(!c->mengirim());

    // "Kirim Sekarang" answers yes: the run starts and the send buttons lock.
    c->kirimSemua();
    QTRY_VERIFY(cari("tombolKirimSekarang"));
    QSignalSpy mengirim(c, &PenjualanFormController::mengirimChanged);
    QMetaObject::invokeMethod(cari("tombolKirimSekarang"), "clicked");
    QTRY_VERIFY(!c->konfirmasiTerbuka());
    QTRY_VERIFY(!mengirim.isEmpty());
    QTRY_VERIFY(!c->mengirim());
}

// One Enter on "Kirim Sekarang" is one click: the style's button takes Enter, no instance adds
// its own, and every sale goes to Nexora once.
void TstPenjualanFrame::enterMengirimSekali()
{
    PenjualanFormController *c = buka(0, {drafLengkap(u"e1"_s, u"Budi Santoso"_s), drafLengkap(u"e2"_s, u"Maria Ulfa"_s)});
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    const qsizetype sebelum = m_sim.requests(u"Booking/create"_s).size();
    c->kirimSemua();
    QTRY_VERIFY(cari("tombolKirimSekarang"));
    QObject *tombol = cari("tombolKirimSekarang");
    QTRY_COMPARE(m_window->activeFocusItem(), tombol);
    QSignalSpy klik(tombol, SIGNAL(clicked()));
    QSignalSpy mengirim(c, &PenjualanFormController::mengirimChanged);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(klik.count(), 1);
    QTRY_VERIFY(!c->konfirmasiTerbuka());
    QTRY_VERIFY(!mengirim.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!c->mengirim(), 20000);
    QCOMPARE(m_sim.requests(u"Booking/create"_s).size(), sebelum + 2);
}

// Every control a Tab reaches, in each step, is named for a screen reader by what the user sees.
// The sale on screen is refused while its page is scrolled down to the schedule: the page goes
// up to the banner that says why.
void TstPenjualanFrame::ditolakBannerTerlihat()
{
    Draf d = drafLengkap(u"tolak"_s, u"Konsumen Ditolak"_s);
    d.data["terminAngsuran"] = 60;
    d.data["tab"] = "jadwal";
    PenjualanFormController *c = buka(0, {d});
    QVERIFY(c);
    QQuickItem *halaman = halamanKini();
    QVERIFY(halaman);
    QTRY_VERIFY(halaman->property("contentHeight").toDouble() > 2 * halaman->height());
    halaman->setProperty("contentY", halaman->property("contentHeight").toDouble() - halaman->height());
    QVERIFY(m_sim.addFault({{"path", "Booking/create"},
                            {"kind", "status_false"},
                            {"message", "Unit sudah dibooking konsumen lain."},
                            {"count", 1}}));
    c->kirimSemua();
    QTRY_VERIFY(c->konfirmasiTerbuka());
    c->jawabKonfirmasi(true);
    QTRY_VERIFY(c->mengirim());
    QTRY_VERIFY_WITH_TIMEOUT(!c->mengirim(), 20000);
    QCOMPARE(c->items()[0]->status(), KirimStatus::failed);
    QCOMPARE(halamanKini(), halaman);
    const auto terlihat = [&] {
        auto *t = qobject_cast<QQuickItem *>(cariDi(halaman, "teksBanner"));
        if (!t)
            return false;
        const double y = t->mapToItem(halaman, QPointF(0, 0)).y();
        return y >= 0 && y + t->height() <= halaman->height();
    };
    QTRY_VERIFY(terlihat());
    QVERIFY(teks(cariDi(halaman, "teksBanner")).startsWith(u"Gagal dikirim: "_s));
}

void TstPenjualanFrame::pesanTidakMenutupiMedan_data()
{
    QTest::addColumn<bool>("bahaya");
    QTest::addColumn<QSize>("ukuran");
    QTest::newRow("belum lengkap, 1366x728") << true << QSize(1366, 728);
    QTest::newRow("belum lengkap, 1093x582") << true << QSize(1093, 582);
    QTest::newRow("draf disimpan, 1093x582") << false << QSize(1093, 582);
}

// A message over the bottom of the page hides no field: the field with the keys rises above it,
// every field of the tab can still be brought into view above it, and Escape or a click puts it
// away while the keys stay in the field.
void TstPenjualanFrame::pesanTidakMenutupiMedan()
{
    QFETCH(bool, bahaya);
    QFETCH(QSize, ukuran);
    PenjualanFormController *c = buka(1, {}, ukuran);
    QVERIFY(c);
    QQuickItem *halaman = halamanKini();
    QVERIFY(halaman);
    QTRY_VERIFY(halaman->property("contentHeight").toDouble() > halaman->height());
    QList<QQuickItem *> medan;
    QQuickItem *awal = halaman->nextItemInFocusChain(true);
    for (QQuickItem *i = awal; i; i = i->nextItemInFocusChain(true)) {
        if (halaman->isAncestorOf(i) && !medan.contains(i))
            medan << i;
        if (i->nextItemInFocusChain(true) == awal || medan.size() > 100)
            break;
    }
    QVERIFY(medan.size() > 3);
    QQuickItem *akhir = medan.last();
    akhir->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(50);

    const char *namaKartu = bahaya ? "peringatan" : "pesanBiasa";
    auto tampilkan = [&] {
        if (bahaya)
            c->kirimSemua();
        else
            c->simpanManual();
        return QTest::qWaitFor(
            [&] {
                auto *k = qobject_cast<QQuickItem *>(cari(namaKartu));
                return k && k->opacity() == 1.0;
            },
            3000);
    };
    QVERIFY(tampilkan());
    auto *kartu = qobject_cast<QQuickItem *>(cari(namaKartu));
    const QRectF rKartu = kartu->mapRectToScene(QRectF(0, 0, kartu->width(), kartu->height()));
    const QRectF rHalaman = halaman->mapRectToScene(QRectF(0, 0, halaman->width(), halaman->height()));
    auto bebas = [&](QQuickItem *f) {
        const QRectF r = f->mapRectToScene(QRectF(0, 0, f->width(), f->height()));
        return rHalaman.contains(r) && !r.intersects(rKartu);
    };
    QCOMPARE(m_window->activeFocusItem(), akhir);
    QTRY_VERIFY2(bebas(akhir), qPrintable(akhir->objectName()));
    for (QQuickItem *f : std::as_const(medan)) {
        f->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(bebas(f), qPrintable(f->objectName()));
    }
    QVERIFY(kartu->isVisible());

    // Put away by Escape and by a click, with the keys left where they were.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!kartu->isVisible());
    QCOMPARE(m_window->activeFocusItem(), medan.last());
    QVERIFY(tampilkan());
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, rKartu.center().toPoint());
    QTRY_VERIFY(!kartu->isVisible());
    QCOMPARE(m_window->activeFocusItem(), medan.last());
}

void TstPenjualanFrame::semuaKontrolBernama()
{
    PenjualanFormController *c = buka(1);
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_window->activeFocusItem());
    for (const Qt::Key langkah : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        QTest::keyClick(m_window.get(), langkah, Qt::ControlModifier);
        QTest::qWait(400);
        QStringList tanpaNama;
        const QStringList nama = rantaiFokus(m_window.get(), &tanpaNama);
        QVERIFY2(tanpaNama.isEmpty(), qPrintable(u"tanpa nama: "_s + tanpaNama.join(u", "_s)));
        QVERIFY2(nama.size() > 8, qPrintable(nama.join(u" | "_s)));
    }
    // The header's fields and the step's first fields are named by their labels.
    QStringList tanpaNama;
    QTest::keyClick(m_window.get(), Qt::Key_1, Qt::ControlModifier);
    QTest::qWait(400);
    const QStringList nama = rantaiFokus(m_window.get(), &tanpaNama);
    for (const QString &label : {u"Proyek *"_s, u"Tanggal Booking *"_s, u"Nama Konsumen *"_s, u"Profesi *"_s})
        QVERIFY2(nama.contains(label), qPrintable(label + u" tidak ada di "_s + nama.join(u" | "_s)));
}

// 120 instalments on a page that scrolls: the schedule builds the rows the page shows, not all
// of them (switching to such a sale took several frames), and scrolling brings the others.
void TstPenjualanFrame::jadwalPanjangHanyaYangTampil()
{
    Draf d = drafLengkap(u"panjang"_s, u"Konsumen Panjang"_s);
    d.data["terminAngsuran"] = 120;
    QVERIFY(buka(0, {d}));
    auto *daftar = qobject_cast<QQuickItem *>(cari("daftarJadwal"));
    QVERIFY(daftar);
    QTRY_VERIFY(daftar->property("count").toInt() >= 120);
    const int jumlah = daftar->property("count").toInt();
    const auto baris = [daftar] {
        int n = 0;
        for (QQuickItem *b : daftar->property("contentItem").value<QQuickItem *>()->childItems())
            n += b->isVisible() && b->property("termin").isValid();
        return n;
    };
    QTest::qWait(100);
    QVERIFY2(baris() < 40, qPrintable(QString::number(baris())));
    // The page itself scrolls: to its end, where the last instalment and the total are.
    QQuickItem *halaman = daftar;
    while (halaman && !QString::fromLatin1(halaman->metaObject()->className()).startsWith(u"PenjualanFormView"_s))
        halaman = halaman->parentItem();
    QVERIFY(halaman);
    halaman->setProperty("contentY", halaman->property("contentHeight").toDouble() - halaman->height());
    const auto tampil = [daftar](int i) {
        QQuickItem *b = nullptr;
        QMetaObject::invokeMethod(daftar, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, b), Q_ARG(int, i));
        return b && b->isVisible();
    };
    QTRY_VERIFY(tampil(jumlah - 1));
    QVERIFY(!tampil(0));
    QVERIFY2(baris() < 40, qPrintable(QString::number(baris())));

    // Halfway down, the column names stay in view above the rows.
    halaman->setProperty("contentY", halaman->property("contentHeight").toDouble() / 2);
    auto *judul = qobject_cast<QQuickItem *>(cari("judulJadwal"));
    QVERIFY(judul);
    QTRY_VERIFY(tampil(jumlah / 2));
    const qreal y = judul->mapToItem(halaman, QPointF()).y();
    QVERIFY2(y >= 0 && y + judul->height() <= halaman->height() / 2, qPrintable(QString::number(y)));
}

// The sale's page the form shows now (not the one sliding out).
QQuickItem *TstPenjualanFrame::halamanKini() const
{
    auto *s = qobject_cast<QQuickItem *>(cari("halamanPenjualan"));
    auto *bingkai = s ? s->property("halamanKini").value<QQuickItem *>() : nullptr;
    return bingkai ? bingkai->property("isi").value<QQuickItem *>() : nullptr;
}

// Shown items only, as `semua`.
QObject *TstPenjualanFrame::cariDi(QObject *akar, const char *nama)
{
    auto *item = qobject_cast<QQuickItem *>(akar);
    if (!akar || (item && !item->isVisible()))
        return nullptr;
    if (akar->objectName() == QLatin1String(nama))
        return akar;
    if (item)
        for (QQuickItem *c : item->childItems())
            if (QObject *o = cariDi(c, nama))
                return o;
    return nullptr;
}

// Switching sales builds no page: two pages take turns, the one sliding out keeps its own sale,
// the one coming in shows the new sale's values at once (no panel growing from the last sale's
// height), and the sidebar's reused rows mark the right sale.
void TstPenjualanFrame::gantiPenjualanHalamanTetap()
{
    QList<Draf> draf;
    for (int i = 0; i < 12; ++i) {
        Draf d = drafLengkap(u"d%1"_s.arg(i), u"Konsumen %1"_s.arg(i));
        d.data["terminAngsuran"] = 6 + 6 * (i % 3);
        draf.append(d);
    }
    PenjualanFormController *c = buka(0, draf);
    QVERIFY(c);
    QQuickItem *pertama = halamanKini();
    QVERIFY(pertama);
    QCOMPARE(pertama->property("ctx").value<QObject *>(), c->ctxDi(0));

    c->pilihPenjualan(1);
    QTRY_VERIFY(halamanKini() != pertama);
    QQuickItem *kedua = halamanKini();
    QCOMPARE(kedua->property("ctx").value<QObject *>(), c->ctxDi(1));
    QCOMPARE(pertama->property("ctx").value<QObject *>(), c->ctxDi(0));
    QTest::qWait(400);

    QSet<QQuickItem *> halaman{pertama, kedua};
    for (const int i : {2, 11, 4, 9}) {
        c->pilihPenjualan(i);
        // The switch happens on the next turn of the event loop; the next frame shows it.
        QCoreApplication::sendPostedEvents();
        (void)m_window->grabWindow();
        QQuickItem *h = halamanKini();
        QVERIFY(halaman.contains(h));
        QCOMPARE(h->property("ctx").value<QObject *>(), c->ctxDi(i));
        QCOMPARE(teks(cariDi(h, "judulPenjualan")), c->ctxDi(i)->judul());
        auto *panel = qobject_cast<QQuickItem *>(cariDi(h, "panelJadwal"));
        QVERIFY(panel);
        const double tinggi = panel->implicitHeight();
        QTest::qWait(400);
        QCOMPARE(panel->implicitHeight(), tinggi);

        auto *daftar = cari("daftarPenjualan");
        QVERIFY(daftar);
        const auto baris = [daftar](int r) {
            QQuickItem *b = nullptr;
            QMetaObject::invokeMethod(daftar, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, b), Q_ARG(int, r));
            return b;
        };
        QQuickItem *kini = baris(i);
        QVERIFY(kini);
        QCOMPARE(kini->property("nomor").toInt(), i + 1);
        QVERIFY(kini->property("sekarang").toBool());
        QCOMPARE(teks(cariDi(kini, "judulItem")), c->sidebar()->data(c->sidebar()->index(i), PenjualanSidebarModel::JudulRole).toString());
        for (int r = 0; r < c->jumlah(); ++r)
            if (QQuickItem *b = baris(r); b && r != i)
                QVERIFY2(!b->property("sekarang").toBool(), qPrintable(QString::number(r)));
    }
}

// A kept page shows another sale in the same fields: what was typed into the last sale cannot
// be undone into this one, even where both hold the same text.
void TstPenjualanFrame::gantiPenjualanTanpaRiwayatKetik()
{
    QList<Draf> draf;
    for (int i = 0; i < 3; ++i) {
        Draf d = drafLengkap(u"d%1"_s.arg(i), u"Budi"_s);
        d.data["tab"] = "konsumen";
        draf.append(d);
    }
    PenjualanFormController *c = buka(0, draf);
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QQuickItem *pertama = halamanKini();
    auto *nama = qobject_cast<QQuickItem *>(cariDi(pertama, "medanNama"));
    QVERIFY(nama);
    nama->forceActiveFocus();
    QTRY_VERIFY(nama->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_End);
    QTest::keyClick(m_window.get(), Qt::Key_X);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QCOMPARE(teks(nama), u"Budi"_s);

    c->pilihPenjualan(1);
    QTRY_VERIFY(halamanKini() != pertama);
    QTest::qWait(400);
    c->pilihPenjualan(2);
    QTRY_COMPARE(halamanKini(), pertama);
    QTest::qWait(400);
    nama->forceActiveFocus();
    QTRY_VERIFY(nama->hasActiveFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(teks(nama), u"Budi"_s);
    QCOMPARE(c->items().at(2)->nama()->text(), u"Budi"_s);
}

// Each sale opens on its own step, in the same kept page: the step in view shows that sale, and
// a step shown for an earlier sale shows the new one when it comes back into view.
void TstPenjualanFrame::gantiPenjualanTabnyaSendiri()
{
    const QList<const char *> tab{"jadwal", "konsumen", "jadwal", "konsumen", "penjualan", "jadwal"};
    QList<Draf> draf;
    for (qsizetype i = 0; i < tab.size(); ++i) {
        Draf d = drafLengkap(u"d%1"_s.arg(i), u"Konsumen %1"_s.arg(i));
        d.data["tab"] = tab[i];
        draf.append(d);
    }
    PenjualanFormController *c = buka(0, draf);
    QVERIFY(c);
    for (int i = 1; i < tab.size(); ++i) {
        c->pilihPenjualan(i);
        QTRY_COMPARE(halamanKini() ? halamanKini()->property("ctx").value<QObject *>() : nullptr, c->ctxDi(i));
        QQuickItem *h = halamanKini();
        QObject *nama = cariDi(h, "medanNama");
        QObject *jadwal = cariDi(h, "panelJadwal");
        QObject *unit = cariDi(h, "fieldUnit");
        QCOMPARE(nama != nullptr, c->ctxDi(i)->tab() == 0);
        QCOMPARE(unit != nullptr, c->ctxDi(i)->tab() == 1);
        QCOMPARE(jadwal != nullptr, c->ctxDi(i)->tab() == 2);
        if (nama)
            QCOMPARE(nama->property("field").value<QObject *>(), c->items().at(i)->nama());
        auto *isi = qobject_cast<QQuickItem *>(cariDi(h, "isiTab"));
        QVERIFY(isi);
        auto *bingkai = isi->property("halamanKini").value<QQuickItem *>();
        QVERIFY(bingkai);
        QCOMPARE(bingkai->property("masuk").toBool(), false);
        auto *pemuat = bingkai->property("isi").value<QQuickItem *>();
        QCOMPARE(pemuat->property("item").value<QObject *>()->property("ctx").value<QObject *>(), c->ctxDi(i));
        QTest::qWait(400);
    }
}

QTEST_MAIN(TstPenjualanFrame)
#include "tst_penjualan_frame.moc"
