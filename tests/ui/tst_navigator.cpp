#include "auth_service.h"
#include "bantu.h"
#include "booking_list_controller.h"
#include "bootstrap.h"
#include "config.h"
#include "draft_store.h"
#include "home_controller.h"
#include "local_store.h"
#include "login_controller.h"
#include "navigator.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"
#include "pesan.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// A screen that records how it was closed.
class LayarUji : public Layar
{
public:
    // The counter belongs to the test, because the navigator destroys a closed screen and the
    // count is still read afterwards.
    explicit LayarUji(int *ditutupKali)
        : m_kali(ditutupKali)
    {
    }
    void ditutup() override { ++*m_kali; }

private:
    int *m_kali;
};

// QCoro starts a coroutine at the call, so the screen is already on the stack when this returns;
// only the result comes later. An empty optional means still open, while a value holding an
// invalid QVariant means closed without a result. hasil must outlive the coroutine.
QCoro::Task<> bukaDanCatat(Navigator *n, Layar *c, std::optional<QVariant> *hasil)
{
    auto t = n->buka(Navigator::halaman(u"Uji"_s), c);
    QVariant h = co_await std::move(t);
    hasil->emplace(std::move(h));
}

template<typename F>
bool tungguSampai(F syarat, int ms = 5000)
{
    return QTest::qWaitFor(syarat, ms);
}

} // namespace

class TstNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void bukaDanHasil();
    void gantiMenutupSemua();
    void tutupDiTengah();
    void sesiDitolakKeLogin();
    void sesiDitolakSaatBanyakPermintaan_data();
    void sesiDitolakSaatBanyakPermintaan();
    void penolakanTokenLamaDiabaikan();
    void galatJabatanLainDitampilkan();

private:
    NexoraSim m_sim;
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
};

void TstNavigator::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
}

void TstNavigator::cleanupTestCase()
{
    // Store and folder are members of this object, so the global settings must let go of them
    // before it is destroyed.
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

void TstNavigator::init()
{
    // Deleting the old navigator first gets rid of screens the previous test left open; the new
    // one starts at depth 0.
    delete Navigator::instance();
    Navigator::pasang(new Navigator(nullptr));
}

void TstNavigator::bukaDanHasil()
{
    Navigator *n = Navigator::instance();
    // The spy must exist before the screen is opened, as the signal is emitted during that call
    // and not from the event loop.
    QSignalSpy didorong(n, &Navigator::didorong);
    int kali = 0;
    auto *c = new LayarUji(&kali);
    std::optional<QVariant> hasil;
    auto t = bukaDanCatat(n, c, &hasil);
    QCOMPARE(n->kedalaman(), 1);
    QCOMPARE(n->atas(), c);
    QCOMPARE(didorong.count(), 1);
    QCOMPARE(didorong.first().at(0).toUrl(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/Uji.qml"_s));

    // QPointer turns null when its object is destroyed, so the wait at the end shows that closing
    // also frees the screen, some time after tutup() has returned.
    QPointer<Layar> jaga(c);
    c->tutup(u"3 penjualan tersimpan di Draf."_s);
    QCOMPARE(n->kedalaman(), 0);
    QVERIFY(tungguSampai([&] { return hasil.has_value(); }));
    QCOMPARE(hasil->toString(), u"3 penjualan tersimpan di Draf."_s);
    QCOMPARE(kali, 1);
    // A second close of the same screen is nothing.
    n->tutup(c, u"lagi"_s);
    QCOMPARE(kali, 1);
    QVERIFY(tungguSampai([&] { return jaga.isNull(); }));
}

void TstNavigator::gantiMenutupSemua()
{
    Navigator *n = Navigator::instance();
    int bawah = 0, atas = 0, baru = 0;
    std::optional<QVariant> hasilAtas;
    n->ganti(Navigator::halaman(u"HomeScreen"_s), new LayarUji(&bawah));
    auto t = bukaDanCatat(n, new LayarUji(&atas), &hasilAtas);
    QCOMPARE(n->kedalaman(), 2);
    // Created after the first ganti(), so the count of 1 below stands for the login screen alone.
    QSignalSpy diganti(n, &Navigator::diganti);
    auto *login = new LayarUji(&baru);
    n->ganti(Navigator::halaman(u"LoginScreen"_s), login);
    QCOMPARE(diganti.count(), 1);
    QCOMPARE(n->kedalaman(), 1);
    QCOMPARE(n->atas(), login);
    QCOMPARE(bawah, 1);
    QCOMPARE(atas, 1);
    QCOMPARE(baru, 0);
    // Whoever waited on a replaced screen gets an empty result.
    QVERIFY(tungguSampai([&] { return hasilAtas.has_value(); }));
    QVERIFY(!hasilAtas->isValid());

    n->tutupSemua();
    QCOMPARE(n->kedalaman(), 0);
    QCOMPARE(baru, 1);
}

void TstNavigator::tutupDiTengah()
{
    Navigator *n = Navigator::instance();
    int a = 0, b = 0, c = 0;
    std::optional<QVariant> hasilB, hasilC;
    n->ganti(Navigator::halaman(u"A"_s), new LayarUji(&a));
    auto *layarB = new LayarUji(&b);
    auto tb = bukaDanCatat(n, layarB, &hasilB);
    auto tc = bukaDanCatat(n, new LayarUji(&c), &hasilC);
    QSignalSpy keluar(n, &Navigator::dikeluarkan);
    // Closing a screen also closes what lies above it. The stack is A, B, C; closing B removes
    // everything from index 1 up with a single signal carrying that 1, and leaves depth 1. B's
    // waiter gets the 7, C's waiter an invalid QVariant.
    n->tutup(layarB, 7);
    QCOMPARE(keluar.count(), 1);
    QCOMPARE(keluar.first().at(0).toInt(), 1);
    QCOMPARE(n->kedalaman(), 1);
    QCOMPARE(std::tuple(a, b, c), std::tuple(0, 1, 1));
    QVERIFY(tungguSampai([&] { return hasilB && hasilC; }));
    QCOMPARE(hasilB->toInt(), 7);
    QVERIFY(!hasilC->isValid());
    n->tutupSemua();
    QCOMPARE(a, 1);
}

// A stored session that Nexora no longer accepts: the user is told Nexora's message on the login
// screen, with company and user name filled in, and the stored session is gone.
void TstNavigator::sesiDitolakKeLogin()
{
    m_kunci.isi.clear();
    const AuthService auth;
    // A real login, so that the stored session exists and its disappearance can be checked at the
    // end. Only the copy handed to Bootstrap gets the token that Nexora refuses.
    UserSession s = QCoro::waitFor(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    QVERIFY(m_kunci.isi.contains(u"session"_s));
    s.token = u"token-lama-yang-tidak-berlaku"_s;

    Bootstrap boot(nullptr);
    boot.setPemuatSesi([s]() -> QCoro::Task<std::optional<UserSession>> { co_return s; });
    QCoro::waitFor(boot._keAplikasi());
    Navigator *n = Navigator::instance();
    // The home screen comes up first: the session is refused only by a later request, which is why
    // the login screen has to be waited for.
    QVERIFY(qobject_cast<HomeController *>(n->atas()));

    QVERIFY(tungguSampai([&] { return qobject_cast<LoginController *>(n->atas()) != nullptr; }));
    auto *login = qobject_cast<LoginController *>(n->atas());
    QCOMPARE(n->kedalaman(), 1);
    QCOMPARE(login->company(), u"QTN"_s);
    QCOMPARE(login->username(), u"kasir"_s);
    QCOMPARE(login->galat(), u"Sesi Anda telah berakhir. Silakan login kembali."_s);
    QVERIFY(!m_kunci.isi.contains(u"session"_s));
    QVERIFY(!boot.sesi());
}

void TstNavigator::sesiDitolakSaatBanyakPermintaan_data()
{
    QTest::addColumn<bool>("form");
    QTest::addColumn<int>("permintaan");
    // Choosing a project asks for its booking number, payment methods, customers and marketing.
    QTest::newRow("form-pilih-proyek") << true << 4;
    // The booking list asks for its projects (through the units) and its bookings.
    QTest::newRow("daftar-booking") << false << 2;
}

// The token expires while the screen is open; every pending request comes back 401. The first
// refusal leads to the login screen, which replaces the screen and its master data while the
// other requests are still out: none of them may reach what is gone, and the form's work since
// its last autosave is kept as a draft.
void TstNavigator::sesiDitolakSaatBanyakPermintaan()
{
    QFETCH(bool, form);
    QFETCH(int, permintaan);
    m_kunci.isi.clear();
    QFile::remove(localstore::_file(u"drafts.json"_s));
    const AuthService auth;
    const UserSession s = QCoro::waitFor(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;

    Bootstrap boot(nullptr);
    boot.setPemuatSesi([s]() -> QCoro::Task<std::optional<UserSession>> { co_return s; });
    QCoro::waitFor(boot._keAplikasi());
    Navigator *n = Navigator::instance();
    auto *home = qobject_cast<HomeController *>(n->di(0));
    QVERIFY(home);
    QVERIFY(tungguSampai([&] { return home->jabatanSelesai(); }));

    QPointer<Layar> layar;
    QCoro::Task<QVariant> terbuka;
    QSignalSpy ditolak(SesiStatus::instance(), &SesiStatus::ditolak);
    const QString nama = u"Budi Belum Tersimpan"_s;
    if (form) {
        auto *f = new PenjualanFormController(s, 2, {}, false, std::make_unique<PreferensiMemori>());
        layar = f;
        terbuka = n->buka(Navigator::halaman(u"PenjualanFormScreen"_s), f);
        QVERIFY(tungguSampai([&] { return !f->daftarProyek()->loading(); }));
        QVERIFY(f->daftarProyek()->count() > 0);
        const QString proyekId = f->daftarProyek()->proyek().first().id;
        f->items()[0]->nama()->setText(nama);
        m_sim.control("POST", u"sessions/expire"_s, QJsonDocument(QJsonObject{}));
        f->ctx()->pilihProyek(proyekId);
    } else {
        auto *b = new BookingListController(s);
        layar = b;
        terbuka = n->buka(Navigator::halaman(u"BookingListScreen"_s), b);
        m_sim.control("POST", u"sessions/expire"_s, QJsonDocument(QJsonObject{}));
        b->mulai();
    }

    // Every request was refused and its refusal came back to this thread.
    QVERIFY2(tungguSampai([&] { return ditolak.count() >= permintaan; }), qPrintable(QString::number(ditolak.count())));
    QVERIFY(tungguSampai([&] { return qobject_cast<LoginController *>(n->atas()) != nullptr; }));
    QVERIFY(tungguSampai([&] { return layar.isNull(); }));
    QCoreApplication::processEvents();
    QCOMPARE(ditolak.count(), permintaan);
    for (const QList<QVariant> &a : std::as_const(ditolak))
        QCOMPARE(a.at(0).value<UserSession>(), s);

    auto *login = qobject_cast<LoginController *>(n->atas());
    QCOMPARE(n->kedalaman(), 1);
    QCOMPARE(login->company(), u"QTN"_s);
    QCOMPARE(login->username(), u"kasir"_s);
    QCOMPARE(login->galat(), u"Sesi Anda telah berakhir. Silakan login kembali."_s);
    QVERIFY(!m_kunci.isi.contains(u"session"_s));
    QVERIFY(!boot.sesi());

    localstore::_antrian()->waitForDone();
    const QList<Draf> draf = tunggu(DraftStore(s).list());
    if (form) {
        QCOMPARE(draf.size(), 1);
        QCOMPARE(draf.first().nama(), nama);
    } else {
        QVERIFY(draf.isEmpty());
    }
}

// A refusal of a token the user has signed out of already (a slow request of the old session,
// answered after the user signed in again) leaves the new session where it is.
void TstNavigator::penolakanTokenLamaDiabaikan()
{
    m_kunci.isi.clear();
    const AuthService auth;
    UserSession lama = QCoro::waitFor(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    const UserSession baru = QCoro::waitFor(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
    QVERIFY(lama.token != baru.token);

    Bootstrap boot(nullptr);
    boot.setPemuatSesi([baru]() -> QCoro::Task<std::optional<UserSession>> { co_return baru; });
    QCoro::waitFor(boot._keAplikasi());
    Navigator *n = Navigator::instance();
    auto *home = qobject_cast<HomeController *>(n->atas());
    QVERIFY(home);
    Q_EMIT SesiStatus::instance()->ditolak(lama, u"Sesi Anda telah berakhir. Silakan login kembali."_s);
    QCoreApplication::processEvents();
    QCOMPARE(n->di(0), home);
    QVERIFY(boot.sesi());
    QVERIFY(m_kunci.isi.contains(u"session"_s));
}

// Any other failure of the position look-up leaves the user without a position, but says why once.
void TstNavigator::galatJabatanLainDitampilkan()
{
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    HomeController h;
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
    // it the exception would leave the call itself instead of travelling in the task to whoever
    // awaits it.
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> {
        throw ApiException(u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s);
        co_return std::nullopt;
    });
    UserSession s;
    s.username = u"kasir"_s;
    s.company = u"QTN"_s;
    h.buka(s);
    // The look-up counts as finished after a failure too; the dash then stands in for the
    // position, and access to sales stays off.
    QVERIFY(tungguSampai([&] { return h.jabatanSelesai(); }));
    QCOMPARE(h.jabatan(), u"-"_s);
    QVERIFY(!h.aksesPenjualan());
    QVERIFY(tungguSampai([&] { return !pesan.isEmpty(); }));
    QCOMPARE(pesan.count(), 1);
    QCOMPARE(pesan.first().first().toString(), u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s);
}

QTEST_MAIN(TstNavigator)
#include "tst_navigator.moc"
