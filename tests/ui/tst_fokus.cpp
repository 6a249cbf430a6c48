#include "aplikasi.h"
#include "bantu.h"
#include "lingkungan.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "errors.h"
#include "home_controller.h"
#include "local_store.h"
#include "login_controller.h"
#include "navigator.h"
#include "penjualan.h"
#include "picker_cari.h"
#include "plugin_qml.h"
#include "rantai_fokus.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QPromise>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// QTest::keyClicks is for widgets; a window gets one key press and release per character.
void ketik(QWindow *w, const QString &teks)
{
    for (const QChar c : teks)
        QTest::keyClick(w, c.toLatin1());
}

using PickerMarketing = PickerCariT<MarketingItem>;

PickerMarketing::Pengaturan aturMarketing(std::function<QFuture<QList<MarketingItem>>()> muat)
{
    PickerMarketing::Pengaturan p;
    p.title = u"Pilih Marketing"_s;
    p.hint = u"Cari nama marketing atau grup…"_s;
    p.load = std::move(muat);
    p.searchText = [](const MarketingItem &m) { return m.kry_nm + u' ' + m.kry_group; };
    p.itemBuilder = [](const MarketingItem &m) { return BarisPicker{m.kry_nm, {}, {}, m.kry_group}; };
    p.groupOf = [](const MarketingItem &m) { return m.kry_group; };
    p.loadGroups = [] { return QtFuture::makeReadyFuture(QStringList{u"Alpha"_s, u"Beta"_s}); };
    return p;
}

QList<MarketingItem> duaGrup()
{
    return {MarketingItem{u"1"_s, u"Ani"_s, u"Alpha"_s, {}, {}}, MarketingItem{u"2"_s, u"Budi"_s, u"Beta"_s, {}, {}}};
}

} // namespace

// The keyboard in a shown, activated window: where typing lands when a screen or dialog opens,
// and that Tab and Enter carry a user through it.
class TstFokus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void loginDenganKeyboard();
    void promptDenganKeyboard();
    void keluarDenganKeyboard_data();
    void keluarDenganKeyboard();
    void pengaturanFokusPertama();
    void loginBernama();
    void loginKontrolerPergiDulu();
    void drafDibuka();
    void drafTabSetelahMundur_data();
    void drafTabSetelahMundur();
    void drafDialogHapus();
    void pickerCobaLagi();
    void pickerChipGrup_data();
    void pickerChipGrup();
    void berandaSetelahKembali();

private:
    QQuickItem *fokus() const { return m_jendela->activeFocusItem(); }
    QString namaFokus() const;
    // Through the item tree: a list's rows and a page's controls are not all its QObject children.
    QQuickItem *cariItem(const QString &nama, QQuickItem *akar = nullptr) const
    {
        for (QQuickItem *c : (akar ? akar : m_jendela->contentItem())->childItems()) {
            if (c->objectName() == nama)
                return c;
            if (QQuickItem *d = cariItem(nama, c))
                return d;
        }
        return nullptr;
    }
    QObject *bukaDialog(const char *fungsi);
    // The search picker over `p`, in the frame every dialog opens in.
    bool bukaPicker(PickerCari *p);
    bool dialogTerbuka() const
    {
        const QList<QObject *> semua = m_jendela->findChildren<QObject *>();
        return std::any_of(semua.cbegin(), semua.cend(), [](const QObject *o) {
            return QByteArray(o->metaObject()->className()).startsWith("BingkaiDialog")
                   && o->property("opened").toBool();
        });
    }
    QQuickItem *bukaLayar(const QString &nama, QObject *ctrl);
    // Presses `tombol` `n` times and notes where each press put the keys.
    QStringList tekan(Qt::Key tombol, int n);
    // The drafts screen over three stored drafts.
    std::unique_ptr<DrafController> layarDraf();

    std::unique_ptr<QTemporaryDir> m_data;
    std::vector<std::unique_ptr<PenjualanInput>> m_sales;

    std::unique_ptr<LingkunganTampilan> m_env;
    std::unique_ptr<QQuickWindow> m_jendela;
};

void TstFokus::initTestCase()
{
    m_env = std::make_unique<LingkunganTampilan>();
}

// A window like the application's: a StackView that shows the screens, the overlay for dialogs.
void TstFokus::init()
{
    QQmlComponent c(m_env->engine.get());
    c.setData(R"(
import QtQuick
import QtQuick.Controls
import Salvaro
ApplicationWindow {
    width: 1280; height: 800
    function buka(url, ctrl) {
        const o = Qt.createComponent(url).createObject(null)
        // Pages the navigator hands their controller to take it as `ctrl`.
        if (o.hasOwnProperty("ctrl") && ctrl)
            o.ctrl = ctrl
        return tumpukan.push(o)
    }
    // Another screen on top, and back.
    function dorongLain() { return tumpukan.push(lain) }
    function kembali() { tumpukan.pop() }
    Component { id: lain; TextField { objectName: "medanLain"; focus: true } }
    StackView { id: tumpukan; anchors.fill: parent; focus: true }
}
)", QUrl(u"qrc:/uji-fokus.qml"_s));
    m_jendela.reset(qobject_cast<QQuickWindow *>(c.create()));
    QVERIFY2(m_jendela, qPrintable(c.errorString()));
    m_jendela->show();
    m_jendela->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_jendela.get()));
}

void TstFokus::cleanup()
{
    m_jendela.reset();
    m_sales.clear();
    localstore::setDirektoriData(QString());
}

void TstFokus::cleanupTestCase()
{
    m_env.reset();
}

QString TstFokus::namaFokus() const
{
    // A control's inner editor may hold the focus; name the nearest item that has a name.
    for (QQuickItem *i = fokus(); i; i = i->parentItem())
        if (!i->objectName().isEmpty())
            return i->objectName();
    return {};
}

void TstFokus::loginDenganKeyboard()
{
    LoginController c;
    QStringList dikirim;
    const auto palsu = [&dikirim](QString company, QString user, QString sandi) -> QCoro::Task<HasilLogin> {
        dikirim = {company, user, sandi};
        throw AuthException(u"Login gagal."_s);
        co_return HasilLogin{};
    };
    c.setFungsiLogin(palsu);
    QVariant halaman;
    QVERIFY(QMetaObject::invokeMethod(m_jendela.get(), "buka", Q_RETURN_ARG(QVariant, halaman),
                                      Q_ARG(QVariant, u"qrc:/qt/qml/Salvaro/qml/screens/LoginScreen.qml"_s),
                                      Q_ARG(QVariant, QVariant::fromValue<QObject *>(&c))));
    auto *layar = halaman.value<QQuickItem *>();
    QVERIFY(layar);
    // Before the navigator hands pages their controller the page makes its own.
    if (!layar->property("ctrl").isValid())
        layar->findChild<LoginController *>()->setFungsiLogin(palsu);

    QTRY_COMPARE(namaFokus(), u"medanUsername"_s);
    ketik(m_jendela.get(), u"kasir"_s);
    QCOMPARE(layar->findChild<QObject *>(u"medanUsername"_s)->property("text").toString(), u"kasir"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Tab);
    QCOMPARE(namaFokus(), u"medanPassword"_s);
    ketik(m_jendela.get(), u"rahasia 1"_s);
    auto *medanCompany = layar->findChild<QQuickItem *>(u"medanCompany"_s);
    QVERIFY(medanCompany);
    const qreal yAwal = medanCompany->mapToScene(QPointF()).y();
    QTest::keyClick(m_jendela.get(), Qt::Key_Return);
    QTRY_COMPARE(dikirim, QStringList({u"QTN"_s, u"kasir"_s, u"rahasia 1"_s}));
    QTRY_VERIFY(layar->findChild<QObject *>(u"kotakGalat"_s)->property("visible").toBool());
    // The fields stay where the user was looking when the error box appears under them.
    QTRY_COMPARE(medanCompany->mapToScene(QPointF()).y(), yAwal);

    // Back from the password, Shift+Tab reaches the user name, then the company code.
    QTest::keyClick(m_jendela.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(namaFokus(), u"medanUsername"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(namaFokus(), u"medanCompany"_s);
}

QObject *TstFokus::bukaDialog(const char *fungsi)
{
    QQmlComponent c(m_env->engine.get());
    c.setData(QByteArray("import QtQuick\nimport Salvaro\nQtObject {\n"
                         "  property var hasil: \"belum\"\n"
                         "  function buka(layar) { return Dialogs.") + fungsi
                  + "(layar, function (n) { hasil = n }) }\n}",
              QUrl(u"qrc:/uji-dialog.qml"_s));
    QObject *o = c.create();
    if (!o) {
        qWarning().noquote() << c.errorString();
        return nullptr;
    }
    o->setParent(m_jendela.get());
    QVariant bingkai;
    QMetaObject::invokeMethod(o, "buka", Q_RETURN_ARG(QVariant, bingkai),
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_jendela->contentItem())));
    return o;
}

// Step one: Enter answers "Ada"; step two: the count is selected, typing replaces it, Enter sends it.
void TstFokus::promptDenganKeyboard()
{
    QObject *o = bukaDialog("tanyaPenjualanHariIni");
    QVERIFY(o);
    QTRY_COMPARE(namaFokus(), u"tombolKanan"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Return);
    QTRY_COMPARE(namaFokus(), u"medanJumlah"_s);
    ketik(m_jendela.get(), u"12"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Return);
    QTRY_COMPARE(o->property("hasil").toInt(), 12);
}

void TstFokus::keluarDenganKeyboard_data()
{
    QTest::addColumn<QList<int>>("tombol");
    QTest::addColumn<QVariant>("hasil");
    QTest::newRow("Enter: tetap buka") << QList<int>{Qt::Key_Return} << QVariant(false);
    QTest::newRow("Tab, Enter: tutup saja") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << QVariant(true);
    QTest::newRow("Escape: tetap buka") << QList<int>{Qt::Key_Escape} << QVariant(false);
}

// The question on closing with an unsaved sale: the keys start on "Tetap Buka", and only
// "Tutup Saja" lets the window close.
void TstFokus::keluarDenganKeyboard()
{
    QFETCH(QList<int>, tombol);
    QFETCH(QVariant, hasil);
    QObject *o = bukaDialog("tanyaKeluar");
    QVERIFY(o);
    QTRY_COMPARE(namaFokus(), u"tombolTetapBuka"_s);
    for (const int t : tombol)
        QTest::keyClick(m_jendela.get(), Qt::Key(t));
    QTRY_VERIFY(o->property("hasil").toString() != u"belum"_s);
    QCOMPARE(o->property("hasil"), hasil);
}

void TstFokus::pengaturanFokusPertama()
{
    m_env->settings->setMode(2);
    QObject *o = bukaDialog("showSettings");
    QVERIFY(o);
    // The selected segment of "Tampilan" ("Gelap"), so arrows and Space work at once.
    QTRY_COMPARE(namaFokus(), u"segMode"_s);
    QVERIFY(fokus()->property("checked").toBool());
    QCOMPARE(fokus()->property("text").toString(), u"Gelap"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Escape);
    QTRY_VERIFY(o->property("hasil").toString() != u"belum"_s);
}

// The login form as a screen reader hears it: every Tab stop named by its visible label.
void TstFokus::loginBernama()
{
    LoginController c;
    QVariant halaman;
    QVERIFY(QMetaObject::invokeMethod(m_jendela.get(), "buka", Q_RETURN_ARG(QVariant, halaman),
                                      Q_ARG(QVariant, u"qrc:/qt/qml/Salvaro/qml/screens/LoginScreen.qml"_s),
                                      Q_ARG(QVariant, QVariant::fromValue<QObject *>(&c))));
    QTRY_COMPARE(namaFokus(), u"medanUsername"_s);
    QStringList tanpaNama;
    const QStringList nama = rantaiFokus(m_jendela.get(), &tanpaNama);
    QVERIFY2(tanpaNama.isEmpty(), qPrintable(u"tanpa nama: "_s + tanpaNama.join(u", "_s)));
    for (const QString &label : {u"Username"_s, u"Password"_s, u"Kode Perusahaan"_s, u"Masuk"_s, u"Pengaturan"_s})
        QVERIFY2(nama.contains(label), qPrintable(label + u" tidak ada di "_s + nama.join(u" | "_s)));
    QCOMPARE(infoAksesibel(m_jendela->activeFocusItem()).peran, QAccessible::EditableText);
}

// Home replaces the login screen: its controller goes while the page is still fading out. The page
// must not read the gone controller (each read was a TypeError in the log).
void TstFokus::loginKontrolerPergiDulu()
{
    QTest::failOnWarning(QRegularExpression(u"TypeError"_s));
    auto *c = new LoginController;
    QVariant halaman;
    QVERIFY(QMetaObject::invokeMethod(m_jendela.get(), "buka", Q_RETURN_ARG(QVariant, halaman),
                                      Q_ARG(QVariant, u"qrc:/qt/qml/Salvaro/qml/screens/LoginScreen.qml"_s),
                                      Q_ARG(QVariant, QVariant::fromValue<QObject *>(c))));
    QTRY_COMPARE(namaFokus(), u"medanUsername"_s);
    c->setProperty("username", u"kasir"_s);
    delete c;
    QTest::qWait(50);
    auto *layar = halaman.value<QQuickItem *>();
    QCOMPARE(layar->findChild<QObject *>(u"tombolMasuk"_s)->property("text").toString(), u"Masuk"_s);
}

QQuickItem *TstFokus::bukaLayar(const QString &nama, QObject *ctrl)
{
    QVariant halaman;
    QMetaObject::invokeMethod(m_jendela.get(), "buka", Q_RETURN_ARG(QVariant, halaman),
                              Q_ARG(QVariant, Navigator::halaman(nama).toString()),
                              Q_ARG(QVariant, QVariant::fromValue(ctrl)));
    return halaman.value<QQuickItem *>();
}

QStringList TstFokus::tekan(Qt::Key tombol, int n)
{
    QStringList jejak;
    for (int i = 0; i < n; ++i) {
        QTest::keyClick(m_jendela.get(), tombol, tombol == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        jejak << infoAksesibel(fokus()).nama;
    }
    return jejak;
}

std::unique_ptr<DrafController> TstFokus::layarDraf()
{
    m_data = std::make_unique<QTemporaryDir>();
    localstore::setDirektoriData(m_data->path());
    UserSession s;
    s.token = u"t"_s;
    s.username = u"kasir"_s;
    s.company = u"QTN"_s;
    const DraftStore store(s);
    m_sales.clear();
    for (const QString &n : {u"Ani"_s, u"Budi"_s, u"Citra"_s}) {
        m_sales.push_back(std::make_unique<PenjualanInput>(QDate(2026, 1, 10)));
        m_sales.back()->nama()->setText(n);
        QFuture<int> f = store.simpan({m_sales.back().get()});
        while (!f.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    auto c = std::make_unique<DrafController>(s);
    if (!bukaLayar(u"DraftScreen"_s, c.get()))
        return nullptr;
    if (!QTest::qWaitFor([&c] { return !c->model()->loading(); }))
        return nullptr;
    return c;
}

// The drafts screen opens with the keys on its first row: Down, Space and Enter work at once.
void TstFokus::drafDibuka()
{
    auto c = layarDraf();
    QVERIFY(c);
    QTRY_COMPARE(namaFokus(), u"daftarDraf"_s);
    auto *daftar = cariItem(u"daftarDraf"_s);
    QVERIFY(daftar);
    QCOMPARE(daftar->property("currentIndex").toInt(), 0);
    // The row that holds the keys is heard by its customer, within a list.
    QCOMPARE(infoAksesibel(fokus()).nama, u"Citra"_s);
    QCOMPARE(infoAksesibel(fokus()).peran, QAccessible::ListItem);
    QCOMPARE(infoAksesibel(daftar).peran, QAccessible::List);
    QTest::keyClick(m_jendela.get(), Qt::Key_Down);
    QCOMPARE(daftar->property("currentIndex").toInt(), 1);
    QCOMPARE(infoAksesibel(fokus()).nama, u"Budi"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Space);
    QCOMPARE(c->jumlahDipilih(), 1);
}

void TstFokus::drafTabSetelahMundur_data()
{
    QTest::addColumn<bool>("pengaturan");
    QTest::addColumn<bool>("dipilih");
    QTest::newRow("Shift+Tab sekeliling") << false << false;
    QTest::newRow("Shift+Tab, satu draf dipilih") << false << true;
    QTest::newRow("setelah pengaturan") << true << false;
}

// Tab reaches every control of the screen, also after a full Shift+Tab round or the settings dialog.
void TstFokus::drafTabSetelahMundur()
{
    QFETCH(bool, pengaturan);
    QFETCH(bool, dipilih);
    auto c = layarDraf();
    QVERIFY(c);
    // Where the keys start is another test's (drafDibuka).
    cariItem(u"daftarDraf"_s)->forceActiveFocus();
    QTRY_COMPARE(namaFokus(), u"daftarDraf"_s);
    if (dipilih) {
        QTest::keyClick(m_jendela.get(), Qt::Key_Space);
        // "Hapus" fades in; Tab reaches it once it shows.
        QTRY_VERIFY(cariItem(u"tombolHapus"_s)->isVisible());
    }
    QStringList harap = {u"Kembali"_s, u"Pengaturan"_s, u"Pilih semua draf"_s};
    if (dipilih)
        harap << u"Hapus"_s << u"Lanjutkan"_s << u"Kirim 1"_s;
    else
        harap << u"Lanjutkan Semua"_s << u"Kirim Semua"_s;
    const QString daftar = infoAksesibel(fokus()).nama;
    harap << daftar;
    const int n = harap.size();
    if (pengaturan) {
        while (namaFokus() != u"tombolPengaturan"_s && tekan(Qt::Key_Tab, 1).size() < n * 2) { }
        QCOMPARE(namaFokus(), u"tombolPengaturan"_s);
        QTest::keyClick(m_jendela.get(), Qt::Key_Space);
        QTRY_COMPARE(namaFokus(), u"segMode"_s);
        QTest::keyClick(m_jendela.get(), Qt::Key_Escape);
        QTRY_VERIFY(!namaFokus().startsWith(u"seg"_s));
    } else {
        const QStringList mundur = tekan(Qt::Key_Backtab, n);
        QCOMPARE(QSet<QString>(mundur.begin(), mundur.end()), QSet<QString>(harap.begin(), harap.end()));
    }
    const QStringList maju = tekan(Qt::Key_Tab, 2 * n);
    QCOMPARE(QSet<QString>(maju.begin(), maju.end()), QSet<QString>(harap.begin(), harap.end()));
}

// The delete question opens with the keys on "Batal": Enter right away deletes nothing.
void TstFokus::drafDialogHapus()
{
    auto c = layarDraf();
    QVERIFY(c);
    // Where the keys start is another test's (drafDibuka).
    cariItem(u"daftarDraf"_s)->forceActiveFocus();
    QTRY_COMPARE(namaFokus(), u"daftarDraf"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Space);
    QTRY_VERIFY(cariItem(u"tombolHapus"_s)->isVisible());
    for (int i = 0; i < 10 && namaFokus() != u"tombolHapus"_s; ++i)
        QTest::keyClick(m_jendela.get(), Qt::Key_Tab);
    QCOMPARE(namaFokus(), u"tombolHapus"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Space);
    QTRY_COMPARE(namaFokus(), u"tombolBatal"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Return);
    QTRY_VERIFY(namaFokus() != u"tombolBatal"_s);
    QCOMPARE(c->jumlahDraf(), 3);
    // Back on the screen the keys are where the user left them.
    QTRY_COMPARE(namaFokus(), u"tombolHapus"_s);
}

bool TstFokus::bukaPicker(PickerCari *p)
{
    QQmlComponent c(m_env->engine.get());
    c.setData("import QtQuick\nimport Salvaro\nQtObject {\n  id: uji\n  property var picker\n"
              "  property Component isi: Component { SearchPicker { picker: uji.picker } }\n"
              "  function buka(layar) { return Dialogs.tampilDialog(isi, layar, {}) }\n}",
              QUrl(u"qrc:/uji-picker.qml"_s));
    QObject *o = c.createWithInitialProperties({{u"picker"_s, QVariant::fromValue<QObject *>(p)}});
    if (!o) {
        qWarning().noquote() << c.errorString();
        return false;
    }
    o->setParent(m_jendela.get());
    QVariant bingkai;
    return QMetaObject::invokeMethod(o, "buka", Q_RETURN_ARG(QVariant, bingkai),
                                     Q_ARG(QVariant, QVariant::fromValue<QObject *>(m_jendela->contentItem())));
}

// After "Coba lagi" the button hides while the list loads: the keys are in the search, and what is
// typed there filters the list once it came.
void TstFokus::pickerCobaLagi()
{
    int panggil = 0;
    QPromise<QList<MarketingItem>> kedua;
    PickerMarketing m(aturMarketing([&]() -> QFuture<QList<MarketingItem>> {
        if (++panggil == 1) {
            QPromise<QList<MarketingItem>> p;
            p.start();
            p.setException(std::make_exception_ptr(ApiException(u"Tidak dapat terhubung ke server."_s)));
            p.finish();
            return p.future();
        }
        kedua.start();
        return kedua.future();
    }));
    QVERIFY(bukaPicker(&m));
    // Once the frame has opened: it hands its first control the keys then once more.
    QTRY_VERIFY(dialogTerbuka());
    QTRY_COMPARE(namaFokus(), u"cariPicker"_s);
    QTRY_VERIFY(!m.galat().isEmpty());
    for (int i = 0; i < 10 && namaFokus() != u"cobaLagi"_s; ++i)
        QTest::keyClick(m_jendela.get(), Qt::Key_Tab);
    QCOMPARE(namaFokus(), u"cobaLagi"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Space);
    QTRY_VERIFY(m.loading());
    QTRY_COMPARE(namaFokus(), u"cariPicker"_s);
    ketik(m_jendela.get(), u"bu"_s);
    kedua.addResult(duaGrup());
    kedua.finish();
    QTRY_VERIFY(m.termuat());
    ketik(m_jendela.get(), u"di"_s);
    QCOMPARE(m.query(), u"budi"_s);
    QCOMPARE(m.jumlah(), 1);
    QCOMPARE(namaFokus(), u"cariPicker"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Escape);
}

void TstFokus::pickerChipGrup_data()
{
    QTest::addColumn<int>("pilih");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// The group row is one Tab stop after the search: Left/Right go along the chips, each heard by its
// group, and Space or Enter chooses the one the keys are on.
void TstFokus::pickerChipGrup()
{
    QFETCH(int, pilih);
    PickerMarketing m(aturMarketing([] { return QtFuture::makeReadyFuture(duaGrup()); }));
    QVERIFY(bukaPicker(&m));
    QTRY_VERIFY(dialogTerbuka());
    QTRY_COMPARE(namaFokus(), u"cariPicker"_s);
    QTRY_COMPARE(m.grup(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    QTRY_VERIFY(cariItem(u"barisGrup"_s) && cariItem(u"barisGrup"_s)->isVisible());
    QTest::keyClick(m_jendela.get(), Qt::Key_Tab);
    QCOMPARE(namaFokus(), u"barisGrup"_s);
    QCOMPARE(infoAksesibel(fokus()).nama, u"Semua grup"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Right);
    QCOMPARE(infoAksesibel(fokus()).nama, u"Alpha"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key(pilih));
    QCOMPARE(m.grupDipilih(), u"Alpha"_s);
    QCOMPARE(m.jumlah(), 1);
    QTest::keyClick(m_jendela.get(), Qt::Key_Right);
    QTest::keyClick(m_jendela.get(), Qt::Key(pilih));
    QCOMPARE(m.grupDipilih(), u"Beta"_s);
    // Back into the row from the search, the keys are on the chosen chip.
    QTest::keyClick(m_jendela.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(namaFokus(), u"cariPicker"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Tab);
    QCOMPARE(infoAksesibel(fokus()).nama, u"Beta"_s);
    QTest::keyClick(m_jendela.get(), Qt::Key_Left);
    QTest::keyClick(m_jendela.get(), Qt::Key_Left);
    QTest::keyClick(m_jendela.get(), Qt::Key(pilih));
    QCOMPARE(m.grupDipilih(), QString());
    QCOMPARE(m.jumlah(), 2);
    QTest::keyClick(m_jendela.get(), Qt::Key_Escape);
}

// The home screen has the keys on a card when it shows, and again when the screen it opened closes.
void TstFokus::berandaSetelahKembali()
{
    // Lives as long as the page, which goes with the window.
    auto &h = *new HomeController(m_jendela.get());
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    QVERIFY(bukaLayar(u"HomeScreen"_s, &h));
    UserSession s;
    s.username = u"kasir"_s;
    s.company = u"QTN"_s;
    h.buka(s);
    QTRY_VERIFY(h.jabatanSelesai());
    QTRY_COMPARE(namaFokus(), u"kartuBooking"_s);
    QVERIFY(fokus()->property("visualFocus").toBool());
    QVariant v;
    QVERIFY(QMetaObject::invokeMethod(m_jendela.get(), "dorongLain", Q_RETURN_ARG(QVariant, v)));
    QTRY_COMPARE(namaFokus(), u"medanLain"_s);
    QVERIFY(QMetaObject::invokeMethod(m_jendela.get(), "kembali"));
    QTRY_COMPARE(namaFokus(), u"kartuBooking"_s);
    QVERIFY(fokus()->property("visualFocus").toBool());
}

QTEST_MAIN(TstFokus)
#include "tst_fokus.moc"
