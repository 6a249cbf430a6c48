/*
 * Exercises HomeController: how a signed-in session and a position (jabatan) looked up
 * asynchronously settle access to the sales card, and whether the opening prompt is raised. Some
 * tests log in to a simulated server started once for the run; the others swap the look-up for a
 * coroutine, which has to be set before buka starts it. The API address, credential store, data
 * directory and installed navigator are shared by the whole process, so a test that swaps one puts
 * it back in its last lines. Results that arrive through the event loop are awaited with the QTRY
 * macros.
 */
#include "auth_service.h"
#include "bantu.h"
#include "config.h"
#include "draft_store.h"
#include "format.h"
#include "home_controller.h"
#include "local_store.h"
#include "navigator.h"
#include "nexorasim.h"
#include "penjualan.h"
#include "pesan.h"

#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in declared order, between initTestCase and cleanupTestCase. A
// slot ending in _data fills the table for the test of the same name, which then runs once per
// row.
class TstHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aksesDanPrompt_data();
    void aksesDanPrompt();
    void administratorHurufApaSaja_data();
    void administratorHurufApaSaja();
    void memuat();
    void jabatanGagalApaPun_data();
    void jabatanGagalApaPun();
    void jawabanTersimpanRusak();
    void jabatanDicobaLagi();
    void promptHanyaDiBeranda_data();
    void promptHanyaDiBeranda();
    void tanggalMengikutiHari();
    void perusahaan_data();
    void perusahaan();
    void jawabPrompt_data();
    void jawabPrompt();
    void jumlahDraf();
    void logout();

private:
    UserSession masuk(const QString &user, const QString &sandi);

    NexoraSim m_sim;
    // Installed by pointer in initTestCase, so it has to live as long as the whole run; being a
    // member ensures that.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
};

void TstHome::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    // Asked for only after start has succeeded, as the address belongs to the running simulator.
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
}

void TstHome::cleanupTestCase()
{
    // Detached before this object, and the member the store points to, is destroyed.
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

UserSession TstHome::masuk(const QString &user, const QString &sandi)
{
    // waitFor runs an event loop until the login coroutine ends, so the caller gets a finished
    // session, and auth outlives the coroutine that uses it.
    const AuthService auth;
    return QCoro::waitFor(auth.login(u"QTN"_s, user, sandi)).session;
}

void TstHome::aksesDanPrompt_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sandi");
    QTest::addColumn<bool>("akses");
    QTest::addColumn<bool>("prompt");
    // Access and prompt are separate outcomes: the cashier gets both, the administrator only the
    // card, marketing neither.
    QTest::newRow("kasir: prompt langsung") << u"kasir"_s << u"kasir123"_s << true << true;
    QTest::newRow("administrator: kartu tanpa prompt") << u"admin"_s << u"admin123"_s << true << false;
    QTest::newRow("marketing: hanya booking") << u"marketing"_s << u"marketing123"_s << false << false;
}

void TstHome::aksesDanPrompt()
{
    QFETCH(QString, user);
    QFETCH(QString, sandi);
    QFETCH(bool, akses);
    QFETCH(bool, prompt);
    HomeController h;
    QSignalSpy minta(&h, &HomeController::mintaPrompt);
    h.buka(masuk(user, sandi));
    // Holds for each row, the administrator included: access stays closed until the look-up has
    // settled, and that needs the event loop to run.
    QVERIFY(!h.aksesPenjualan());
    QTRY_VERIFY(h.jabatanSelesai());
    QCOMPARE(h.aksesPenjualan(), akses);
    QCOMPARE(minta.size(), prompt ? 1 : 0);
    QVERIFY(h.jabatan() != u"Memuat…"_s);

    // The card opens the prompt only for users with access, and only one at a time.
    h.inputPenjualan();
    // For the cashier the opening prompt is still unanswered, so this request adds nothing and the
    // count stays 1. For the administrator it raises the first one, 0 to 1.
    QCOMPARE(minta.size(), akses ? 1 : 0);
    // Any answer, 0 included, ends the pending prompt. The next request is therefore counted
    // again, 1 to 2, while marketing stays at 0.
    h.jawabPrompt(0);
    h.inputPenjualan();
    QCOMPARE(minta.size(), akses ? 2 : 0);
}

void TstHome::administratorHurufApaSaja_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<std::optional<QString>>("jabatan");
    QTest::addColumn<bool>("akses");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<QString>("tampil");
    // An empty optional means the look-up worked but found no position; it is shown as a dash, and
    // the role still gives access.
    QTest::newRow("ADMINISTRATOR tanpa jabatan") << u"ADMINISTRATOR"_s << std::optional<QString>() << true << false
                                                 << u"-"_s;
    QTest::newRow("Administrator") << u"Administrator"_s << std::optional<QString>(u"Staf"_s) << true << false
                                   << u"Staf"_s;
    // Here the role gives nothing and the position alone decides, in capitals and followed by
    // other words. Access gained this way also brings the prompt.
    QTest::newRow("kasir dari jabatan") << u"user"_s << std::optional<QString>(u"KASIR Proyek Timur"_s) << true
                                        << true << u"KASIR Proyek Timur"_s;
    // The role "admin" is not enough: only the full word administrator counts, whatever its case.
    QTest::newRow("bukan keduanya") << u"admin"_s << std::optional<QString>(u"Marketing"_s) << false << false
                                    << u"Marketing"_s;
}

void TstHome::administratorHurufApaSaja()
{
    QFETCH(QString, role);
    QFETCH(std::optional<QString>, jabatan);
    QFETCH(bool, akses);
    QFETCH(bool, prompt);
    QFETCH(QString, tampil);
    HomeController h;
    // This coroutine never suspends, so it also covers a look-up that is finished as soon as it is
    // called.
    h.setFungsiJabatan([jabatan](UserSession) -> QCoro::Task<std::optional<QString>> { co_return jabatan; });
    QSignalSpy minta(&h, &HomeController::mintaPrompt);
    UserSession s;
    s.username = u"u"_s;
    s.company = u"QTN"_s;
    s.role = role;
    h.buka(s);
    QTRY_VERIFY(h.jabatanSelesai());
    QCOMPARE(h.aksesPenjualan(), akses);
    QCOMPARE(minta.size(), prompt ? 1 : 0);
    QCOMPARE(h.jabatan(), tampil);
}

void TstHome::memuat()
{
    HomeController h;
    // Shared between the test and the coroutine, which checks it every 5 ms; the look-up therefore
    // stays open until the test sets it to true.
    auto lepas = std::make_shared<bool>(false);
    h.setFungsiJabatan([lepas](UserSession) -> QCoro::Task<std::optional<QString>> {
        while (!*lepas)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return u"Kasir"_s;
    });
    UserSession s;
    s.username = u"u"_s;
    s.role = u"administrator"_s;
    h.buka(s);
    QCOMPARE(h.jabatan(), u"Memuat…"_s);
    // The role alone would be enough, yet access is withheld while the look-up is running.
    QVERIFY(!h.aksesPenjualan());
    *lepas = true;
    QTRY_VERIFY(h.aksesPenjualan());
}

void TstHome::jabatanGagalApaPun_data()
{
    QTest::addColumn<int>("jenis");
    QTest::newRow("ApiException") << 0;
    QTest::newRow("galat pustaka JSON") << 1;
    QTest::newRow("std::runtime_error") << 2;
}

void TstHome::jabatanGagalApaPun()
{
    QFETCH(int, jenis);
    HomeController h;
    h.setFungsiJabatan([jenis](UserSession) -> QCoro::Task<std::optional<QString>> {
        // Suspending first makes the exception surface later from the event loop, not while buka
        // is still on the stack.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Three unrelated exception types, so a handler that caught only ApiException would fail
        // the other two rows.
        if (jenis == 0)
            throw ApiException(u"Tidak dapat terhubung ke server."_s);
        if (jenis == 1)
            throw Json::parse_error::create(101, 1, "rusak", nullptr);
        throw std::runtime_error("x");
    });
    UserSession s;
    s.username = u"u"_s;
    s.role = u"administrator"_s;
    h.buka(s);
    // Any failure counts as no position: the row settles and the role alone decides.
    QTRY_VERIFY(h.jabatanSelesai());
    QCOMPARE(h.jabatan(), u"-"_s);
    QVERIFY(h.jabatanGagal());
    QVERIFY(h.aksesPenjualan());
}

void TstHome::jawabanTersimpanRusak()
{
    // The login needs the simulator, so it comes before the address is changed.
    const UserSession sesi = masuk(u"kasir"_s, u"kasir123"_s);
    // Offline, with a stored staff list that no longer reads.
    const QString kunci = localstore::ApiCache::kunci(u"QTN"_s, u"Karyawan/getAll"_s, {});
    // The JSON breaks off inside the first record, so parsing it must fail. The key has to be the
    // one the look-up uses for this company, otherwise the damaged text would never be read.
    tunggu(localstore::ApiCache::tulis(kunci, R"({"status":true,"list_data":[{"kry_id":)"));
    // Port 1 on the local machine normally has no listener, so the request is refused quickly and
    // only the stored reply is left.
    QVERIFY(config::setApiUrl(QUrl(u"http://127.0.0.1:1/api"_s)));
    HomeController h;
    h.buka(sesi);
    QTRY_VERIFY(h.jabatanSelesai());
    QCOMPARE(h.jabatan(), u"-"_s);
    QVERIFY(h.jabatanGagal());
    // The address and the stored file both outlast this test, so they are put back and removed for
    // the tests after it.
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    QFile::remove(localstore::_file(localstore::ApiCache::_nama(kunci)));
}

void TstHome::jabatanDicobaLagi()
{
    Navigator nav(nullptr);
    // Installed before the controller is created, so that the controller and the test deal with
    // the same navigator.
    Navigator::pasang(&nav);
    auto *h = new HomeController;
    auto kali = std::make_shared<int>(0);
    h->setFungsiJabatan([kali](UserSession) -> QCoro::Task<std::optional<QString>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Only the first call throws; the counter tells a retry apart from a value that was merely
        // kept.
        if (++*kali == 1)
            throw ApiException(u"Respon server tidak valid (HTTP 500)."_s);
        co_return u"Kasir Proyek"_s;
    });
    QSignalSpy minta(h, &HomeController::mintaPrompt);
    // The role stays empty, so access can come only from the position the second call returns.
    UserSession s;
    s.username = u"u"_s;
    nav.ganti(Navigator::halaman(u"HomeScreen"_s), h);
    h->buka(s);
    QTRY_VERIFY(h->jabatanSelesai());
    QVERIFY(h->jabatanGagal());
    QVERIFY(!h->aksesPenjualan());

    // Another screen opens and closes: the home screen is shown again and looks once more.
    auto *lain = new Layar;
    (void)nav.buka(Navigator::halaman(u"DraftScreen"_s), lain);
    // Long enough for the 1 ms look-up to show itself if covering the home screen had wrongly
    // started one.
    QTest::qWait(20);
    QCOMPARE(*kali, 1);
    lain->tutup();
    QTRY_COMPARE(h->jabatan(), u"Kasir Proyek"_s);
    QCOMPARE(*kali, 2);
    QVERIFY(!h->jabatanGagal());
    QVERIFY(h->aksesPenjualan());
    QCOMPARE(minta.size(), 0); // the prompt belongs to the screen's opening, not to a retry

    // Nothing to retry once it succeeded.
    h->cobaJabatanLagi();
    QTest::qWait(20);
    QCOMPARE(*kali, 2);
    Navigator::pasang(nullptr);
}

void TstHome::promptHanyaDiBeranda_data()
{
    QTest::addColumn<bool>("layarLain");
    QTest::newRow("beranda tampil") << false;
    QTest::newRow("data booking di atas") << true;
}

void TstHome::promptHanyaDiBeranda()
{
    QFETCH(bool, layarLain);
    Navigator nav(nullptr);
    Navigator::pasang(&nav);
    auto *h = new HomeController;
    auto lepas = std::make_shared<bool>(false);
    h->setFungsiJabatan([lepas](UserSession) -> QCoro::Task<std::optional<QString>> {
        while (!*lepas)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return u"Kasir Proyek"_s;
    });
    QSignalSpy minta(h, &HomeController::mintaPrompt);
    UserSession s;
    s.username = u"u"_s;
    nav.ganti(Navigator::halaman(u"HomeScreen"_s), h);
    h->buka(s);
    // The cashier moves on before the slow look-up ends.
    auto *lain = new Layar;
    // Opened before the look-up is released, so the home screen is already covered when access is
    // granted. Access is still given, but the prompt is dropped.
    if (layarLain)
        (void)nav.buka(Navigator::halaman(u"BookingListScreen"_s), lain);
    *lepas = true;
    QTRY_VERIFY(h->jabatanSelesai());
    QVERIFY(h->aksesPenjualan());
    QCOMPARE(minta.size(), layarLain ? 0 : 1);
    if (layarLain) {
        // Nor is it asked on the way back; the sales card is there.
        lain->tutup();
        QTRY_COMPARE(nav.atas(), h);
        // Delivers events still queued after the return, so that a late prompt would be counted.
        QCoreApplication::processEvents();
        QCOMPARE(minta.size(), 0);
        h->inputPenjualan();
        QCOMPARE(minta.size(), 1);
    } else {
        // In this row the screen was never handed to the navigator, so the test frees it.
        delete lain;
    }
    Navigator::pasang(nullptr);
}

void TstHome::tanggalMengikutiHari()
{
    Navigator nav(nullptr);
    Navigator::pasang(&nav);
    JamUji jam;
    // The controller reads the time through this object, so assigning kini moves its clock. It
    // starts 30 seconds before midnight.
    jam.kini = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 30));
    auto *h = new HomeController;
    h->setJam(jam.jam());
    h->setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    QSignalSpy berubah(h, &HomeController::tanggalChanged);
    UserSession s;
    s.username = u"u"_s;
    nav.ganti(Navigator::halaman(u"HomeScreen"_s), h);
    h->buka(s);
    QCOMPARE(h->tanggal(), format::tanggalPanjang(QDate(2026, 3, 9)));
    // Its timer is due by midnight, not a minute later.
    const QTimer *detak = h->findChild<QTimer *>();
    QVERIFY(detak && detak->isActive());
    // 30 seconds remain, and 31,000 ms leaves one second of slack; the usual 60,000 ms would show
    // the old date for up to half a minute.
    QVERIFY(detak->interval() <= 31'000);

    // Midnight passes while the screen stands open.
    jam.kini = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1));
    // Called directly, as the real timer would take half a minute to fire.
    h->_ikutiTanggal();
    QCOMPARE(h->tanggal(), format::tanggalPanjang(QDate(2026, 3, 10)));
    QCOMPARE(berubah.size(), 1);
    // The next midnight is now almost a day away, so the interval is back to a full minute.
    QVERIFY(detak->isActive() && detak->interval() == 60'000);
    // Same day as before: the signal is sent only when the date really changes.
    h->_ikutiTanggal();
    QCOMPARE(berubah.size(), 1);

    // And the next one while another screen is on top.
    auto *lain = new Layar;
    (void)nav.buka(Navigator::halaman(u"DraftScreen"_s), lain);
    // The timer has a minute to go, far longer than QTRY waits, so the new date can come only from
    // the home screen being shown again.
    jam.kini = QDateTime(QDate(2026, 3, 11), QTime(8, 0));
    lain->tutup();
    QTRY_COMPARE(h->tanggal(), format::tanggalPanjang(QDate(2026, 3, 11)));
    QCOMPARE(berubah.size(), 2);
    Navigator::pasang(nullptr);
}

void TstHome::perusahaan_data()
{
    QTest::addColumn<QString>("perusahaan");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("tampilPerusahaan");
    QTest::addColumn<QString>("tampilRole");
    // The company name and its code are joined with a middle dot. Without a name the code stands
    // alone, and an empty role becomes a dash.
    QTest::newRow("lengkap") << u"PT Contoh"_s << u"kasir"_s << u"PT Contoh · QTN"_s << u"kasir"_s;
    QTest::newRow("perusahaan kosong, role kosong") << QString() << QString() << u"QTN"_s << u"-"_s;
}

void TstHome::perusahaan()
{
    QFETCH(QString, perusahaan);
    QFETCH(QString, role);
    QFETCH(QString, tampilPerusahaan);
    QFETCH(QString, tampilRole);
    HomeController h;
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    UserSession s;
    s.username = u"budi"_s;
    s.namaKaryawan = u"Budi Santoso"_s;
    s.company = u"QTN"_s;
    s.perusahaan = perusahaan;
    s.role = role;
    h.buka(s);
    // Checked without waiting: these texts come from the session and are ready as soon as buka
    // returns.
    QCOMPARE(h.perusahaan(), tampilPerusahaan);
    QCOMPARE(h.role(), tampilRole);
    QCOMPARE(h.namaTampilan(), u"Budi Santoso"_s);
    QCOMPARE(h.username(), u"budi"_s);
}

void TstHome::jawabPrompt_data()
{
    QTest::addColumn<int>("jawab");
    QTest::addColumn<int>("pesan");
    QTest::newRow("tidak ada: tidak membuka apa pun") << 0 << 0;
    QTest::newRow("3 penjualan: formulir") << 3 << 0;
}

void TstHome::jawabPrompt()
{
    QFETCH(int, jawab);
    QFETCH(int, pesan);
    HomeController h;
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return u"Kasir"_s; });
    QSignalSpy minta(&h, &HomeController::mintaPrompt);
    QSignalSpy muncul(Pesan::instance(), &Pesan::muncul);
    UserSession s;
    s.username = u"kasir"_s;
    h.buka(s);
    QTRY_COMPARE(minta.size(), 1);
    // Compared as a difference, because this test uses the process-wide navigator, not one of its
    // own.
    const int sebelum = Navigator::instance()->kedalaman();
    h.jawabPrompt(jawab);
    QCOMPARE(muncul.size(), pesan);
    // A count opens the sales form on top.
    QCOMPARE(Navigator::instance()->kedalaman(), sebelum + (jawab > 0 ? 1 : 0));
    // That navigator outlives the test, so a form opened by the row with 3 is closed again here.
    Navigator::instance()->tutupSemua();
    if (pesan)
        QCOMPARE(muncul.first().first().toString(), HomeController::pesanBelumTersedia(u"Formulir penjualan"_s));
    // Dismissing leaves the home screen with its cards, ready for the card.
    QVERIFY(h.aksesPenjualan());
}

void TstHome::jumlahDraf()
{
    HomeController h;
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    UserSession s;
    s.username = u"draf"_s;
    s.company = u"QTN"_s;
    h.buka(s);
    QCOMPARE(h.jumlahDraf(), 0);
    QCOMPARE(h.subjudulDraf(), u"Tersimpan offline, kirim saat online"_s);

    PenjualanInput a(QDate(2026, 1, 5));
    PenjualanInput b(QDate(2026, 1, 5));
    a.nama()->setText(u"Ani"_s);
    b.nama()->setText(u"Budi"_s);
    // The controller is not told directly; it has to notice the save itself, hence the wait on the
    // count.
    tunggu(DraftStore(s).simpan({&a, &b}));
    QTRY_COMPARE(h.jumlahDraf(), 2);
    QCOMPARE(h.subjudulDraf(), u"2 penjualan belum terkirim"_s);

    // Another user's drafts do not count.
    UserSession lain = s;
    lain.username = u"lain"_s;
    PenjualanInput c(QDate(2026, 1, 5));
    c.nama()->setText(u"Citra"_s);
    // Taken before the save: once the revision has grown, the change has been announced, and a
    // count still at 2 shows that the other user's draft was left out, not that nothing had
    // happened yet.
    const int revisi = DraftStore::revisi();
    tunggu(DraftStore(lain).simpan({&c}));
    QTRY_VERIFY(DraftStore::revisi() > revisi);
    QTest::qWait(20);
    QCOMPARE(h.jumlahDraf(), 2);

    // Removes only this user's two drafts; the count reaches 0 although the other user's draft is
    // still stored.
    tunggu(DraftStore(s).hapus({a.draftId(), b.draftId()}));
    QTRY_COMPARE(h.jumlahDraf(), 0);
}

void TstHome::logout()
{
    HomeController h;
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    int dipanggil = 0;
    // Stands in for the real logout and counts its calls, so the test sees that it runs exactly
    // once before the check and that keluar follows.
    h.setFungsiLogout([&dipanggil]() -> QCoro::Task<> {
        ++dipanggil;
        co_return;
    });
    QSignalSpy keluar(&h, &HomeController::keluar);
    UserSession s;
    s.username = u"u"_s;
    h.buka(s);
    h.logout();
    QTRY_COMPARE(keluar.size(), 1);
    QCOMPARE(dipanggil, 1);
}

// Supplies main with an application object, which the timers and coroutines need for their event
// loop. The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstHome)
#include "tst_home.moc"
