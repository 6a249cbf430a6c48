/*
 * Runs the sales form controller against a simulated Nexora server and checks booking numbers,
 * prices, drafts, step navigation and sending. One login and one suitable project are prepared for
 * the whole run, while a new navigator and a new start mark in the simulator's request log are
 * made for each test. A test opens a form through the navigator, drives it through the controller,
 * then compares its state with the logged requests and the drafts on disk. The simulator is
 * started once and keeps its bookings from test to test, so the tests that expect a booking to
 * succeed take units at different indexes. Closing a form saves drafts through a file queue, so
 * that queue has to run empty before drafts are read or removed.
 */
#include "auth_service.h"
#include "bantu.h"
#include "config.h"
#include "draft_store.h"
#include "folder_kecil.h"
#include "format.h"
#include "home_controller.h"
#include "local_store.h"
#include "master_data.h"
#include "navigator.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "penjualan_form_controller.h"
#include "pesan.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

// A cache or draft write still running holds a file open for writing on the folder, and the
// kernel will not make it read-only under that write: the file queue is let finish first.
bool hanyaBacaSetelahAntrian(FolderKecil &folder)
{
    // A new write can start between the wait and the switch, so one attempt is not enough. The
    // pauses alone add up to 50 times 100 ms, five seconds, before the helper gives up with false
    // and the caller's QVERIFY fails.
    for (int i = 0; i < 50; ++i) {
        localstore::tungguAntrian(std::chrono::seconds(5));
        if (folder.setHanyaBaca(true))
            return true;
        // qWait keeps the event loop running, so coroutines that still have a save to finish can
        // do so before the next attempt.
        QTest::qWait(100);
    }
    return false;
}

// Puts the form on the current navigator and stores what it was closed with. The optional stays
// empty while the form is open, which lets a test tell "not closed yet" from "closed with an empty
// result". The pointer must outlive the form, so callers pass the fixture's member.
QCoro::Task<> buka(PenjualanFormController *c, std::optional<QVariant> *hasil)
{
    auto t = Navigator::instance()->buka(Navigator::halaman(u"PenjualanFormScreen"_s), c);
    QVariant v = co_await std::move(t);
    *hasil = v;
}

// Blocks a plain test function on a coroutine while the event loop goes on, so that network
// replies and file results can arrive. The task has to complete normally, because the flag that
// ends the loop is set after the await.
template<typename T>
T tungguTugas(QCoro::Task<T> &&t)
{
    bool selesai = false;
    std::optional<T> hasil;
    // The task and both pointers are passed as parameters instead of being captured: parameters
    // are kept in the coroutine frame, while the lambda object is a temporary that is gone at the
    // end of this statement, before the coroutine resumes.
    auto jalan = [](QCoro::Task<T> t, bool *selesai, std::optional<T> *hasil) -> QCoro::Task<> {
        T v = co_await std::move(t);
        *hasil = std::move(v);
        *selesai = true;
    }(std::move(t), &selesai, &hasil);
    while (!selesai)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // The value is stored before the flag is set, so the optional is filled by the time the loop
    // ends.
    return std::move(*hasil);
}

// The same wait for a task without a value; a void result cannot be kept in an optional, hence the
// overload.
void tungguTugas(QCoro::Task<> &&t)
{
    bool selesai = false;
    auto jalan = [](QCoro::Task<> t, bool *selesai) -> QCoro::Task<> {
        co_await std::move(t);
        *selesai = true;
    }(std::move(t), &selesai);
    while (!selesai)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

/// The sales form driven through its controller against nexora-sim.
class TstPenjualanForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test runs the slots in the order they are declared, and takes the rows for a test from
    // the slot with the same name plus "_data". Bookings made by an earlier test are still there
    // for a later one.
    void nomorDuaDrafSatuBulan();
    void proyekMenyebarKeSemua();
    void tanggalBulanBerikut();
    void nomorGagalLaluCobaLagi();
    void caraBayarAwalGagalDiabaikan();
    void hargaTerlambatDibuang();
    void hargaGagalMemakaiHargaStandar();
    void hargaGagalMelepasHargaSebelumnya_data();
    void hargaGagalMelepasHargaSebelumnya();
    void hargaTerlambatTidakMengubahYangTerkirim();
    void hargaMuatBerhentiSaatProyekDiganti();
    void simpanDrafKosong();
    void drafGagalDitulisDicobaLagi();
    void folderHanyaBacaTerlihatDanDitanyaSaatTutup();
    void kembaliMenyimpanDanMemberiPesan();
    void berandaMembukaForm();
    void navigasi_data();
    void navigasi();
    void sidebarDanSegmen();
    void sidebarPreferensi();
    void statusSimpanMengikutiOffline();
    void kirimBelumLengkap();
    void pesanBelumLengkapRingkas_data();
    void pesanBelumLengkapRingkas();
    void kirimSatuDariTigaDitolak();
    void kirimSemuaTerkirimLaluSelesai();
    void kirimSaatDibukaDariDraf();
    void kirimTanpaJaringan_data();
    void kirimTanpaJaringan();
    void kirimTakPastiTidakDobel_data();
    void kirimTakPastiTidakDobel();
    void tandaDiDiskSebelumDikirim();
    void tandaTidakTertulisTidakDikirim();
    void ditutupSaatMengirim();

private:
    PenjualanFormController *bukaForm(int n, QList<Draf> draf = {}, bool kirim = false,
                                      PreferensiMemori *pref = nullptr);
    /// A sale that is complete apart from its project choice being made through the controller.
    void lengkapi(PenjualanFormController *c, PenjualanInput *p, const Unit &u);
    [[nodiscard]] QList<Unit> unitProyek(const QString &prj, int n) const;
    // Counts only requests logged after the mark that init sets, so a test does not count the
    // requests of the tests before it.
    [[nodiscard]] int jumlahPermintaan(const QString &route) { return int(m_sim.requests(route, m_sejak).size()); }
    [[nodiscard]] QList<Draf> drafTersimpan();
    void jawab(PenjualanFormController *c, bool ya);

    NexoraSim m_sim;
    // Installed by pointer as the credential store, so it has to stay alive until cleanupTestCase
    // takes it out again.
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
    // Loaded once and not refreshed, so an index into a project's units means the same unit in
    // every test, also after that unit has been booked.
    QList<Unit> m_unit;
    QList<MarketingItem> m_marketing;
    Proyek m_proyek;
    Proyek m_proyekLain;
    CaraBayar m_kpr;
    // What the last opened form was closed with; empty while it is still open.
    std::optional<QVariant> m_hasil;
    // Sequence number of the last request logged before the current test.
    qint64 m_sejak = 0;
    // Owned by the fixture: made in init and deleted in cleanup, which also closes the forms still
    // on it.
    Navigator *m_nav = nullptr;
};

// Order matters here: the simulator must run before its address is known, and the address,
// credential store and data directory must be set before the login, which sends a request and
// stores its session.
void TstPenjualanForm::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    const AuthService auth;
    m_sesi = tungguTugas(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;

    // A project with a KPR method, enough priced units and a marketing with a coordinator.
    MasterData master{NexoraApi(m_sesi)};
    m_unit = tunggu(master.unit());
    const QList<Proyek> proyek = tunggu(master.proyek());
    const NexoraApi api(m_sesi);
    for (const Proyek &p : proyek) {
        const QList<CaraBayar> cara = tunggu(master.caraBayar(p.id));
        // The method with id 42 is the one the form preselects after a project is chosen, as
        // proyekMenyebarKeSemua checks.
        const auto kpr = std::find_if(cara.begin(), cara.end(), [](const CaraBayar &c) { return c.cons_id == u"42"; });
        // The limit of 1000 stands for "as many as there are". Projects with fewer than eight
        // priced units are passed over, since the sending tests use up units.
        if (kpr == cara.end() || unitProyek(p.id, 1000).size() < 8)
            continue;
        const QList<MarketingItem> mkt = tunggu(master.marketing(p.id));
        QList<MarketingItem> berKoordinator;
        // An empty superior and "0" both count as having no coordinator.
        for (const MarketingItem &m : mkt)
            if (!m.kry_atasan.isEmpty() && m.kry_atasan != u"0")
                berKoordinator << m;
        if (berKoordinator.isEmpty())
            continue;
        m_proyek = p;
        m_kpr = *kpr;
        m_marketing = berKoordinator;
        break;
    }
    QVERIFY(!m_proyek.id.isEmpty());
    // There is no break, so the last project that differs from the chosen one is kept; the tests
    // need just a different project.
    for (const Proyek &p : proyek)
        if (p.id != m_proyek.id)
            m_proyekLain = p;
    QVERIFY(!m_proyekLain.id.isEmpty());
}

void TstPenjualanForm::init()
{
    m_sim.clearFaults();
    // Moves the mark to the newest logged request. When nothing was logged since the last test,
    // the old mark is still right and stays.
    const QJsonArray semua = m_sim.requests(QString(), m_sejak);
    if (!semua.isEmpty())
        m_sejak = semua.last().toObject().value(u"seq"_s).toInteger();
    m_hasil.reset();
    // kirimTanpaJaringan points the address at a closed port and does not set it back, so it is
    // restored before each test.
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    m_nav = new Navigator(nullptr);
    Navigator::pasang(m_nav);
}

void TstPenjualanForm::cleanup()
{
    delete m_nav; // closes what is still open, with its closing save
    m_nav = nullptr;
    // Deleting the navigator may have queued closing saves. They must be written before the file
    // is removed, or a late write would bring drafts of this test into the next one.
    localstore::_antrian()->waitForDone();
    QCoreApplication::processEvents();
    QFile::remove(localstore::_file(u"drafts.json"_s));
    // The offline status is a shared instance; a test that set it to stored data would otherwise
    // change the status line of the next form.
    OfflineStatus::instance()->daring();
}

void TstPenjualanForm::cleanupTestCase()
{
    // The store points at a member of this object, so it is withdrawn before the object goes away.
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

// Opens a form with n blank sales, or with the sales of the given drafts when n is 0. The
// controller is on the navigator when this returns, because a QCoro task runs at once up to its
// first suspension; it goes on waiting for the close although the returned task is dropped. The
// pointer is valid until the form is closed.
PenjualanFormController *TstPenjualanForm::bukaForm(int n, QList<Draf> draf, bool kirim, PreferensiMemori *pref)
{
    auto prefUnik = std::make_unique<PreferensiMemori>();
    // The controller owns its preferences, so the contents are copied; what the form changes does
    // not reach the caller's object.
    if (pref)
        prefUnik->isi = pref->isi;
    auto *c = new PenjualanFormController(m_sesi, n, std::move(draf), kirim, std::move(prefUnik));
    buka(c, &m_hasil);
    return c;
}

// Returns at most n units of the project, in the order of the loaded list. Units without a
// positive standard price are skipped, since the price tests fall back on that price.
QList<Unit> TstPenjualanForm::unitProyek(const QString &prj, int n) const
{
    QList<Unit> out;
    for (const Unit &u : m_unit)
        if (u.prj_id == prj && u.prop_hrg_std > 0 && out.size() < n)
            out << u;
    return out;
}

// Fills what a sale still needs before it can be sent. The sale must already have its project, and
// the unit must belong to it. Unit and payment method are awaited, so their price is settled when
// this returns.
void TstPenjualanForm::lengkapi(PenjualanFormController *c, PenjualanInput *p, const Unit &u)
{
    p->nama()->setText(u"Konsumen "_s + u.sprop_blok);
    p->nik()->setText(u"3201010101010001"_s);
    p->hp()->setText(u"081234567890"_s);
    p->profesi()->setText(u"Karyawan Swasta"_s);
    p->pilihMarketing(m_marketing.first());
    tungguTugas(c->_pilihUnit(p, u));
    // Choosing the project normally preselects a method. KPR is chosen here only when that did not
    // happen, which avoids a second price request.
    if (!p->caraBayar())
        tungguTugas(c->_pilihCaraBayar(p, m_kpr));
    // Ten percent down payment, set last because the total depends on the unit, the method and the
    // price. A total of 400,000,000 gives 40,000,000.
    p->uangMuka()->setText(format::ribuan(p->totalHargaJual() / 10));
}

// Reads the drafts back from disk instead of asking the form, after waiting for writes still
// queued.
QList<Draf> TstPenjualanForm::drafTersimpan()
{
    localstore::_antrian()->waitForDone();
    return tunggu(DraftStore(m_sesi).list());
}

// Answers the send dialog once it is open. After a yes it also waits to see the run going, so a
// test whose run may end at once calls jawabKonfirmasi itself.
void TstPenjualanForm::jawab(PenjualanFormController *c, bool ya)
{
    QTRY_VERIFY(c->konfirmasiTerbuka());
    c->jawabKonfirmasi(ya);
    if (ya)
        QTRY_VERIFY(c->mengirim()); // the answer reaches the send run on the next turn of the loop
}

// Two drafts of one project and month share one number request: the first takes the base number,
// the second the base plus one.
void TstPenjualanForm::nomorDuaDrafSatuBulan()
{
    QList<Draf> draf;
    for (int i = 0; i < 2; ++i) {
        PenjualanInput p(QDate::currentDate());
        p.gantiProyek(m_proyek);
        p.nama()->setText(u"Draf %1"_s.arg(i));
        // The drafts are built in memory from the JSON of real inputs and handed to the form,
        // without going through the draft file.
        draf << Draf{p.draftId(), QDateTime::currentDateTime(), QDateTime::currentDateTime(), p.toJson()};
    }
    auto *c = bukaForm(0, draf);
    QCOMPARE(c->jumlah(), 2);
    // The last sale is awaited; once it has its number, the shared base has arrived and been
    // spread.
    QTRY_VERIFY(!c->items()[1]->bookNo()->text().isEmpty());
    // The key stands for the group of sales that count on from the same base number, so both sales
    // must lead to this entry.
    const QString dasar = c->nomorDasar().value(PenjualanFormController::_kunci(*c->items()[0]));
    QVERIFY(!dasar.isEmpty());
    QCOMPARE(c->items()[0]->bookNo()->text(), dasar);
    QCOMPARE(c->items()[1]->bookNo()->text(), format::tambahNomor(dasar, 1));
    QCOMPARE(jumlahPermintaan(u"Booking/getBooking_nomor"_s), 1);
    QVERIFY(!c->items()[0]->nomorMuat());
}

// A project chosen in the current sale is taken over by the blank ones too. Three sales then get
// the base number, base plus one and base plus two from a single request.
void TstPenjualanForm::proyekMenyebarKeSemua()
{
    auto *c = bukaForm(3);
    QTRY_VERIFY(c->daftarProyek()->count() > 0);
    QVERIFY(c->daftarProyek()->indeksDari(m_proyek.id) >= 0);
    c->ctx()->pilihProyek(m_proyek.id);
    // The project is copied at once and needs no waiting; the payment methods below come from the
    // server and do.
    for (PenjualanInput *p : c->items())
        QCOMPARE(p->proyek()->id, m_proyek.id);
    for (PenjualanInput *p : c->items()) {
        QTRY_VERIFY(p->caraBayar().has_value());
        QCOMPARE(p->caraBayar()->cons_id, u"42"_s);
    }
    QTRY_VERIFY(!c->items()[2]->bookNo()->text().isEmpty());
    const QString dasar = c->items()[0]->bookNo()->text();
    QCOMPARE(c->items()[1]->bookNo()->text(), format::tambahNomor(dasar, 1));
    QCOMPARE(c->items()[2]->bookNo()->text(), format::tambahNomor(dasar, 2));
    QCOMPARE(jumlahPermintaan(u"Booking/getBooking_nomor"_s), 1);
    QCOMPARE(c->ctx()->proyekIndeks(), c->daftarProyek()->indeksDari(m_proyek.id));
    QCOMPARE(c->ctx()->nomorHelper(), u"Otomatis dari Nexora"_s);
}

// Moving the middle sale to the next month renumbers both months. Before: base, base+1, base+2.
// After: base, the new month's own base, base+1.
void TstPenjualanForm::tanggalBulanBerikut()
{
    auto *c = bukaForm(3);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    const QString dasar = c->items()[0]->bookNo()->text();
    QVERIFY(!dasar.isEmpty());
    const int sebelum = jumlahPermintaan(u"Booking/getBooking_nomor"_s);

    const QDate bulanDepan = format::tambahBulan(QDate::currentDate());
    // The form context acts on the current sale, so the second one has to be selected before its
    // date is changed.
    c->pilihPenjualan(1);
    c->ctx()->pilihTanggal(bulanDepan);
    QTRY_VERIFY(!c->items()[1]->nomorMuat());
    QCOMPARE(jumlahPermintaan(u"Booking/getBooking_nomor"_s), sebelum + 1);
    const QJsonArray minta = m_sim.requests(u"Booking/getBooking_nomor"_s, m_sejak);
    // Checks that the extra request really asked for the new date, not just that one more request
    // went out.
    QVERIFY(QJsonDocument(minta.last().toObject()).toJson().contains(format::ymd(bulanDepan).toUtf8()));

    const QString baru = c->nomorDasar().value(PenjualanFormController::_kunci(*c->items()[1]));
    QVERIFY(!baru.isEmpty() && baru != dasar);
    QCOMPARE(c->items()[1]->bookNo()->text(), baru);
    QCOMPARE(c->items()[0]->bookNo()->text(), dasar);
    // The third sale is now the second of its month.
    QCOMPARE(c->items()[2]->bookNo()->text(), format::tambahNomor(dasar, 1));
    // The due date must follow the sale date; left at the old month it would lie before the sale
    // itself.
    QVERIFY(c->items()[1]->jatuhTempo() >= bulanDepan);
}

// When the number request is refused, the user may type a number or ask again. After a successful
// retry the field is automatic again and no longer typeable.
void TstPenjualanForm::nomorGagalLaluCobaLagi()
{
    QVERIFY(m_sim.addFault({{"path", "Booking/getBooking_nomor"}, {"kind", "refuse"}}));
    auto *c = bukaForm(1);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    FormCtx *x = c->ctx();
    QCOMPARE(c->items()[0]->nomorGagal(), u"Nomor otomatis gagal dimuat — isi manual atau coba lagi"_s);
    QVERIFY(x->nomorBisaDiketik());
    QVERIFY(x->nomorHelperBahaya());
    QVERIFY(x->bisaAmbilUlangNomor());
    // The count of running number requests must return to zero on failure as well, or the form
    // would seem to be loading for good.
    QCOMPARE(c->nomorJalan(), 0);

    m_sim.clearFaults();
    x->ambilUlangNomor();
    QVERIFY(x->nomorMuat());
    QCOMPARE(x->nomorHelper(), u"Mengambil nomor dari server…"_s);
    QTRY_VERIFY(!x->nomorMuat());
    QVERIFY(!x->nomorBisaDiketik());
    QVERIFY(!c->items()[0]->bookNo()->text().isEmpty());
}

// The preselected payment method is a convenience: when its list comes back as an HTML page, the
// sale stays without a method, the number still arrives and no warning is shown.
void TstPenjualanForm::caraBayarAwalGagalDiabaikan()
{
    QVERIFY(m_sim.addFault({{"path", "Ctrl_237_set_cara_pembayaran/get_list_setting"}, {"kind", "html"}}));
    auto *c = bukaForm(1);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    QVERIFY(!c->items()[0]->caraBayar());
    QVERIFY(!c->items()[0]->bookNo()->text().isEmpty());
    QVERIFY(c->peringatan().isEmpty());
}

void TstPenjualanForm::hargaTerlambatDibuang()
{
    const QList<Unit> u = unitProyek(m_proyek.id, 2);
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    // The preselected method starts a price request of its own. It must be over before the fault
    // is set, or it would use up the single delayed answer.
    QTRY_VERIFY(p->caraBayar().has_value() && !p->hargaMuat());
    QVERIFY(m_sim.addFault({{"path", "Ctrl_11000_master/hargaunit"}, {"kind", "delay"}, {"delay_ms", 700}, {"count", 1}}));
    c->ctx()->pilihUnit(u[0]);
    // Gives the first request time to reach the simulator and take the delay, so the request for
    // the second unit is answered without it.
    QTest::qWait(100);
    tungguTugas(c->_pilihUnit(p, u[1]));
    const std::optional<HargaUnit> h = p->hargaUnit();
    QVERIFY(h.has_value());
    // The first answer is held for 700 ms and 100 ms have already passed, so it arrives well
    // within this wait.
    QTest::qWait(900); // the late answer of the first unit arrives and is dropped
    QCOMPARE(p->unit()->sprop_id, u[1].sprop_id);
    QCOMPARE(p->hargaUnit(), h);
    QVERIFY(!p->hargaMuat());
    // Fetches the second unit's price separately, to show that the price kept is the right one and
    // not merely an unchanged one.
    const HargaUnit benar = tungguTugas(NexoraApi(m_sesi).fetchHargaUnit(m_kpr.cons_id, m_proyek.id, u[1].sprop_id));
    QCOMPARE(*h, benar);
}

// A refused price leaves the server's message as the reason and puts the unit's standard price in
// the field, so the sale can go on.
void TstPenjualanForm::hargaGagalMemakaiHargaStandar()
{
    const Unit u = unitProyek(m_proyek.id, 1).first();
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    QTRY_VERIFY(p->caraBayar().has_value() && !p->hargaMuat());
    QVERIFY(m_sim.addFault({{"path", "Ctrl_11000_master/hargaunit"}, {"kind", "status_false"}, {"message", "Harga terkunci"}}));
    tungguTugas(c->_pilihUnit(p, u));
    QCOMPARE(p->hargaGagal(), u"Harga terkunci"_s);
    QCOMPARE(p->hargaStandar()->text(), format::ribuan(u.prop_hrg_std));
    QVERIFY(!p->hargaMuat());
}

// Two ways to lose a price: a method without a price for the same unit, and another unit whose
// price is refused.
void TstPenjualanForm::hargaGagalMelepasHargaSebelumnya_data()
{
    QTest::addColumn<bool>("gantiUnit");
    QTest::newRow("cara-bayar-tanpa-harga") << false;
    QTest::newRow("unit-lain-harga-ditolak") << true;
}

void TstPenjualanForm::hargaGagalMelepasHargaSebelumnya()
{
    QFETCH(bool, gantiUnit);
    // Graha Sentosa's E-12 of the demo data: "Tunai Bertahap" has a price of its own with an
    // additional cost, a booking fee and 24 instalments; "Cash Keras" has none for it.
    MasterData master{NexoraApi(m_sesi)};
    const QList<Proyek> proyek = tunggu(master.proyek());
    const auto graha
        = std::find_if(proyek.begin(), proyek.end(), [](const Proyek &p) { return p.nama == u"Graha Sentosa"; });
    QVERIFY(graha != proyek.end());
    const QList<Unit> unit = unitProyek(graha->id, 1000);
    const auto e12 = std::find_if(unit.begin(), unit.end(), [](const Unit &u) { return u.sprop_blok == u"E-12"; });
    QVERIFY(e12 != unit.end());
    QCOMPARE(e12->prop_hrg_std, qint64(425'000'000));
    // The other unit needs a different standard price; with an equal one, a price left over from
    // E-12 would go unnoticed.
    const auto lain
        = std::find_if(unit.begin(), unit.end(), [&](const Unit &u) { return u.prop_hrg_std != e12->prop_hrg_std; });
    QVERIFY(lain != unit.end());
    const QList<CaraBayar> cara = tunggu(master.caraBayar(graha->id));
    const auto dengan = [&](const char *id) {
        return std::find_if(cara.begin(), cara.end(),
                            [id](const CaraBayar &c) { return c.cons_id == QLatin1String(id); });
    };
    QVERIFY(dengan("6") != cara.end() && dengan("43") != cara.end());

    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, *graha));
    QTRY_VERIFY(p->caraBayar().has_value() && !p->hargaMuat());
    tungguTugas(c->_pilihUnit(p, *e12));
    tungguTugas(c->_pilihCaraBayar(p, *dengan("6")));
    // First proves that the extras of "Tunai Bertahap" are in the form, so that finding them gone
    // later means something.
    QCOMPARE(p->hargaStandar()->text(), u"446.300.000"_s);
    QCOMPARE(p->tambahan()->text(), u"25.000.000"_s);
    QCOMPARE(p->bookingFee()->text(), u"5.000.000"_s);
    QCOMPARE(p->terminAngsuran(), 24);
    QVERIFY(p->ppnAktif());

    // The unit whose standard price is expected at the end: E-12 when only the method changes, the
    // other unit when that is swapped.
    Unit dijual = *e12;
    if (gantiUnit) {
        QVERIFY(m_sim.addFault(
            {{"path", "Ctrl_11000_master/hargaunit"}, {"kind", "status_false"}, {"message", "Harga terkunci"}}));
        dijual = *lain;
        tungguTugas(c->_pilihUnit(p, dijual));
    } else {
        tungguTugas(c->_pilihCaraBayar(p, *dengan("43")));
    }
    QVERIFY(p->hargaGagal().has_value());
    QVERIFY(!p->hargaUnit());
    QCOMPARE(p->hargaStandar()->text(), format::ribuan(dijual.prop_hrg_std));
    // Additional cost, booking fee and instalment count came with the earlier price and must go
    // with it, or the buyer would be charged for terms that no longer apply.
    QCOMPARE(p->tambahan()->text(), QString());
    QCOMPARE(p->bookingFee()->text(), QString());
    QCOMPARE(p->terminAngsuran(), 1);
    QVERIFY(p->ppnAktif()); // the project's VAT is not the method's to take away

    // VAT is 11 percent of the standard price alone. For E-12 that is 46,750,000 on 425,000,000, a
    // total of 471,750,000.
    const qint64 ppn = std::llround(double(dijual.prop_hrg_std) * 0.11);
    QCOMPARE(p->totalHargaJual(), dijual.prop_hrg_std + ppn);
    // Checks the fields as they would be sent, since a leftover could be gone from the screen and
    // still be in the request. The emptied amounts go out as "0".
    QHash<QString, QString> kirim;
    for (const auto &[k, v] : p->toBookingFields(m_sesi.company))
        kirim.insert(k, v);
    QCOMPARE(kirim.value(u"book_nom_jual"_s), QString::number(dijual.prop_hrg_std));
    QCOMPARE(kirim.value(u"book_nom_tb"_s), u"0"_s);
    QCOMPARE(kirim.value(u"book_nom"_s), u"0"_s);
    QCOMPARE(kirim.value(u"book_ppn"_s), QString::number(ppn));
    const QJsonDocument termin = QJsonDocument::fromJson(kirim.value(u"booking_termin_cicilan"_s).toUtf8());
    QCOMPARE(termin.array().size(), 1); // the whole rest in one instalment, not 24
}

void TstPenjualanForm::hargaTerlambatTidakMengubahYangTerkirim()
{
    const Unit u = unitProyek(m_proyek.id, 6)[5];
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    lengkapi(c, p, u);
    const HargaUnit nexora = *p->hargaUnit();
    // The price is asked again and its answer held back; meanwhile the cashier settles on
    // another price and sends the sale.
    QVERIFY(m_sim.addFault({{"path", "Ctrl_11000_master/hargaunit"}, {"kind", "delay"}, {"delay_ms", 8000}, {"count", 1}}));
    // Asks for the price again while the sale is complete; the answer is held for eight seconds,
    // long enough to confirm and send in between.
    c->ctx()->muatHarga();
    QVERIFY(p->hargaMuat());
    // One million above Nexora's price, so a late answer that overwrote the field would show in
    // both the text and the total.
    p->hargaStandar()->setText(format::ribuan(nexora.harga + 1'000'000));
    const qint64 total = p->totalHargaJual();
    c->kirimSemua();
    jawab(c, true);
    QTRY_VERIFY_WITH_TIMEOUT(c->selesaiTerbuka(), 20000);
    QCOMPARE(p->status(), KirimStatus::success);
    QVERIFY2(p->hargaMuat(), "the price answer came before the sale was sent: the delay is too short");
    // The wait is longer than the delay, so the checks below run after the late answer has come
    // in.
    QTRY_VERIFY_WITH_TIMEOUT(!p->hargaMuat(), 15000);
    QCOMPARE(p->hargaStandar()->text(), format::ribuan(nexora.harga + 1'000'000));
    QCOMPARE(p->totalHargaJual(), total);
    QCOMPARE(p->status(), KirimStatus::success);
    QVERIFY(!p->hargaGagal());
}

// Changing the project while a price is on its way ends the loading state at once, and the answer
// must not bring the old unit or its price back.
void TstPenjualanForm::hargaMuatBerhentiSaatProyekDiganti()
{
    const Unit u = unitProyek(m_proyek.id, 1).first();
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    QTRY_VERIFY(p->caraBayar().has_value() && !p->hargaMuat());
    QVERIFY(m_sim.addFault({{"path", "Ctrl_11000_master/hargaunit"}, {"kind", "delay"}, {"delay_ms", 600}, {"count", 1}}));
    // The other project must be in the loaded list before it can be chosen by id. This wait comes
    // before the price request, so that it does not eat into the 600 ms delay.
    QTRY_VERIFY(c->daftarProyek()->indeksDari(m_proyekLain.id) >= 0);
    c->ctx()->pilihUnit(u);
    QVERIFY(p->hargaMuat());
    // The unit and its price request belong to the old project: nothing is loading any more.
    c->ctx()->pilihProyek(m_proyekLain.id);
    QCOMPARE(p->proyek()->id, m_proyekLain.id);
    QVERIFY(!p->hargaMuat());
    // The dropped answer arrives.
    const auto dijawab = [&] {
        // A non-zero status on the last logged price request is taken as the sign that the
        // simulator has answered it.
        const QJsonArray r = m_sim.requests(u"Ctrl_11000_master/hargaunit"_s, m_sejak);
        return !r.isEmpty() && r.last().toObject().value(u"status"_s).toInt() != 0;
    };
    QTRY_VERIFY(dijawab());
    // Time for the answer to travel from the simulator to the form, so that the checks see its
    // effect, if it has one.
    QTest::qWait(200);
    QVERIFY(!p->hargaMuat());
    QVERIFY(!p->unit());
    QVERIFY(!p->hargaUnit());
}

// A manual save skips sales without data: two blank ones give the message that there is nothing to
// save, and after a name is typed in the second, one of the two is saved.
void TstPenjualanForm::simpanDrafKosong()
{
    auto *c = bukaForm(2);
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    c->simpanManual();
    QTRY_COMPARE(pesan.size(), 1);
    QCOMPARE(pesan.first().first().toString(), u"Belum ada data untuk disimpan."_s);

    c->items()[1]->nama()->setText(u"Ani"_s);
    c->simpanManual();
    QTRY_COMPARE(pesan.size(), 2);
    QCOMPARE(pesan.last().first().toString(), u"1 penjualan disimpan sebagai draf."_s);
    QVERIFY(c->terakhirDisimpan().isValid());
    QVERIFY(c->statusSimpanTeks().startsWith(u"Draf tersimpan "_s));
}

void TstPenjualanForm::drafGagalDitulisDicobaLagi()
{
    auto *c = bukaForm(1);
    c->items()[0]->nama()->setText(u"Ani"_s);
    // A data directory below a plain file cannot be created: every write fails.
    QFile penghalang(m_data.filePath(u"bukan-folder"_s));
    QVERIFY(penghalang.open(QIODevice::WriteOnly));
    penghalang.close();
    localstore::setDirektoriData(penghalang.fileName() + u"/data"_s);
    // The result is the number of drafts written, so 0 here means the write failed.
    QCOMPARE(tungguTugas(c->_simpanDraf()), 0);
    QVERIFY(!c->terakhirDisimpan().isValid());
    QCOMPARE(c->statusSimpanTeks(), u"Draf gagal disimpan"_s);
    QCOMPARE(c->statusSimpanWarna(), u"danger"_s);
    QCOMPARE(c->statusSimpanIkon(), u"gagal"_s);

    // Nothing changed since, yet the next tick writes; the line then says so.
    localstore::setDirektoriData(m_data.path());
    // A failed save must not count the sale as saved. The text is the same as before, and still
    // this call writes one draft.
    QCOMPARE(tungguTugas(c->_simpanDraf()), 1);
    QVERIFY(c->terakhirDisimpan().isValid());
    QVERIFY(c->statusSimpanTeks().startsWith(u"Draf tersimpan "_s));
    QCOMPARE(c->statusSimpanWarna(), u"textTertiary"_s);
    // Now the content on disk matches the form, so the same call writes nothing.
    QCOMPARE(tungguTugas(c->_simpanDraf()), 0);
    QCOMPARE(drafTersimpan().size(), 1);
}

void TstPenjualanForm::folderHanyaBacaTerlihatDanDitanyaSaatTutup()
{
    FolderKecil folder(256);
    if (!folder.siap())
        QSKIP(folder.alasan());
    localstore::setDirektoriData(folder.path() + u"/data"_s);
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    p->nama()->setText(u"Ani"_s);
    // Saves once while the folder is writable, so that the close check below starts with nothing
    // unsaved.
    QCOMPARE(tungguTugas(c->_simpanDraf()), 1);
    QSignalSpy tanya(m_nav, &Navigator::tanyaKeluar);
    // Nothing new to lose: the window closes without a question.
    QVERIFY(tungguTugas(c->amanDitutup()));

    QVERIFY(hanyaBacaSetelahAntrian(folder));
    p->hp()->setText(u"0812"_s);
    QCOMPARE(tungguTugas(c->_simpanDraf()), 0);
    QCOMPARE(c->statusSimpanTeks(), u"Draf gagal disimpan"_s);
    QCOMPARE(c->statusSimpanWarna(), u"danger"_s);
    // Closing the window now would lose the edit: the user is asked, the window stays.
    m_nav->mintaKeluar();
    // The spy counts the questions. A "no" must leave the navigator refusing to quit, just as
    // before the answer.
    QTRY_COMPARE(tanya.size(), 1);
    QVERIFY(!m_nav->bolehKeluar());
    m_nav->jawabKeluar(false);
    QVERIFY(!m_nav->bolehKeluar());

    // Once writing works again, closing saves on the way and asks nothing.
    QVERIFY(folder.setHanyaBaca(false));
    p->hp()->setText(u"0813"_s);
    m_nav->mintaKeluar();
    QTRY_VERIFY(m_nav->bolehKeluar());
    // Still the one question from the failed attempt: this time the save worked and nothing had to
    // be asked.
    QCOMPARE(tanya.size(), 1);
    QVERIFY(c->statusSimpanTeks().startsWith(u"Draf tersimpan "_s));
    // The earlier draft was updated in place: one entry, holding the last phone number typed.
    const QList<Draf> draf = drafTersimpan();
    QCOMPARE(draf.size(), 1);
    QCOMPARE(nilai::_s(draf.first().data, "hp"), u"0813"_s);
    // The form is still open, and cleanup closes it with a save; that save and the removal of the
    // draft file must use the shared data directory again.
    localstore::setDirektoriData(m_data.path());
}

// Sales one and three have data and the middle one is blank, so leaving the form keeps two drafts.
// The message is handed to whoever opened the form.
void TstPenjualanForm::kembaliMenyimpanDanMemberiPesan()
{
    auto *c = bukaForm(3);
    c->items()[0]->nama()->setText(u"Ani"_s);
    c->items()[2]->hp()->setText(u"0812"_s);
    QCOMPARE(m_nav->kedalaman(), 1);
    c->kembali();
    QTRY_VERIFY(m_hasil.has_value());
    QCOMPARE(m_hasil->toString(), u"2 penjualan tersimpan di Draf."_s);
    QCOMPARE(m_nav->kedalaman(), 0);
    QCOMPARE(drafTersimpan().size(), 2);
}

// The home screen opens the form itself and passes the closing message on to the user, so this
// checks the same message as kembali but through the message channel.
void TstPenjualanForm::berandaMembukaForm()
{
    HomeController h;
    h.buka(m_sesi);
    h.bukaFormPenjualan(2);
    QCOMPARE(m_nav->kedalaman(), 1);
    auto *c = qobject_cast<PenjualanFormController *>(m_nav->atas());
    QVERIFY(c);
    QCOMPARE(c->jumlah(), 2);
    QCOMPARE(m_nav->halamanDi(0), Navigator::halaman(u"PenjualanFormScreen"_s));
    c->items()[0]->nama()->setText(u"Ani"_s);
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    c->kembali();
    QTRY_COMPARE(pesan.size(), 1);
    QCOMPARE(pesan.first().first().toString(), u"1 penjualan tersimpan di Draf."_s);
}

void TstPenjualanForm::navigasi_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("idx");
    QTest::addColumn<int>("tab");
    // Sale and step are counted from 1 in the text and from 0 in idx and tab: idx 1 with tab 2
    // reads "Penjualan 2 dari 3", "Langkah 3 dari 3", and the next step is "Penjualan 3".
    QTest::addColumn<QString>("langkah");
    QTest::addColumn<QString>("lanjut");
    QTest::addColumn<QString>("lanjutPendek");
    QTest::addColumn<bool>("sebelumnya");
    QTest::addColumn<bool>("terakhir");
    QTest::newRow("satu, tab pertama") << 1 << 0 << 0 << u"Penjualan 1 dari 1  ·  Langkah 1 dari 3"_s
                                       << u"Lanjut: Penjualan"_s << u"Lanjut"_s << false << false;
    QTest::newRow("satu, jadwal") << 1 << 0 << 2 << u"Penjualan 1 dari 1  ·  Langkah 3 dari 3"_s
                                  << u"Periksa & Kirim"_s << u"Kirim"_s << true << true;
    QTest::newRow("2 dari 3, jadwal") << 3 << 1 << 2 << u"Penjualan 2 dari 3  ·  Langkah 3 dari 3"_s
                                      << u"Penjualan 3"_s << u"Penjualan 3"_s << true << false;
    QTest::newRow("2 dari 3, penjualan") << 3 << 1 << 1 << u"Penjualan 2 dari 3  ·  Langkah 2 dari 3"_s
                                         << u"Lanjut: Jadwal Bayar"_s << u"Lanjut"_s << true << false;
}

void TstPenjualanForm::navigasi()
{
    QFETCH(int, n);
    QFETCH(int, idx);
    QFETCH(int, tab);
    QFETCH(QString, langkah);
    QFETCH(QString, lanjut);
    QFETCH(QString, lanjutPendek);
    QFETCH(bool, sebelumnya);
    QFETCH(bool, terakhir);
    auto *c = bukaForm(n);
    c->pilihPenjualan(idx);
    c->pilihTab(tab);
    QCOMPARE(c->teksLangkah(), langkah);
    QCOMPARE(c->labelLanjut(), lanjut);
    QCOMPARE(c->labelLanjutPendek(), lanjutPendek);
    QCOMPARE(c->sebelumnyaAktif(), sebelumnya);
    QCOMPARE(c->langkahTerakhir(), terakhir);
    QVERIFY(c->lanjutAktif() && c->simpanAktif() && c->kembaliAda() && c->kirimAktif());

    // Next and previous walk the tabs, then the sales; back again lands where it started.
    const int langkahKe = idx * 3 + tab;
    // On the very last step, going on means checking and sending, so there is no step to walk to
    // and back.
    if (!terakhir) {
        c->berikutnya();
        QCOMPARE(c->idx() * 3 + int(c->cur()->tab()), langkahKe + 1);
        c->sebelumnya();
    }
    QCOMPARE(c->idx(), idx);
    QCOMPARE(int(c->cur()->tab()), tab);
}

void TstPenjualanForm::sidebarDanSegmen()
{
    auto *c = bukaForm(2);
    PenjualanSidebarModel *s = c->sidebar();
    const QModelIndex i0 = s->index(0);
    QCOMPARE(s->data(i0, PenjualanSidebarModel::JudulRole).toString(), u"Penjualan 1"_s);
    QCOMPARE(s->data(i0, PenjualanSidebarModel::SubjudulRole).toString(), u"Belum pilih unit"_s);
    QCOMPARE(s->data(i0, PenjualanSidebarModel::LabelRole).toString(), u"Draft"_s);
    QVERIFY(s->data(i0, PenjualanSidebarModel::SekarangRole).toBool());
    QCOMPARE(s->teksSiap(), u"0 dari 2 siap"_s);
    QVERIFY(s->teksTerkirim().isEmpty());

    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    const Unit u = unitProyek(m_proyek.id, 1).first();
    p->pilihUnit(u);
    // Without a price the subtitle falls back to block and cluster; once a price is typed, the
    // subtotal takes the cluster's place.
    p->hargaStandar()->setText(QString());
    QCOMPARE(s->data(i0, PenjualanSidebarModel::SubjudulRole).toString(), u.sprop_blok + u" · "_s + u.sprop_cluster);
    p->hargaStandar()->setText(u"100.000.000"_s);
    // The sidebar uses a non-breaking space after "Rp", so the currency sign and the amount are
    // not split over two lines.
    QCOMPARE(s->data(i0, PenjualanSidebarModel::SubjudulRole).toString(),
             u.sprop_blok + u" · "_s + format::rupiah(p->subtotal()).replace(u"Rp "_s, u"Rp\u00A0"_s));
    QCOMPARE(s->total(), p->subtotal());
    // The spaces around the name are on purpose: title and subheading show it trimmed.
    p->nama()->setText(u"  Ani  "_s);
    QCOMPARE(s->data(i0, PenjualanSidebarModel::JudulRole).toString(), u"Ani"_s);
    QCOMPARE(c->ctx()->subjudul(), u"dari 2  ·  "_s + u.sprop_blok + u" · "_s + u.sprop_cluster + u"  ·  Ani"_s);

    // Badges: with problems shown, a tab with missing fields counts them in the danger colour.
    p->hp()->setText(QString());
    p->nik()->setText(QString());
    QVariantMap konsumen = c->ctx()->segmen().at(0).toMap();
    // Fields are already missing here, but the tab is marked as the current one until a send
    // attempt turns on the display of problems.
    QCOMPARE(konsumen.value(u"badge"_s).toString(), u"sekarang"_s);
    c->kirimSemua();
    QVERIFY(c->tampilMasalah());
    konsumen = c->ctx()->segmen().at(0).toMap();
    // The count is read from the model and compared with the other texts, so a new required field
    // does not break this test.
    const int n = konsumen.value(u"jumlahMasalah"_s).toInt();
    QCOMPARE(konsumen.value(u"badge"_s).toString(), u"masalah"_s);
    QCOMPARE(konsumen.value(u"statusTeks"_s).toString(), u"%1 belum diisi"_s.arg(n));
    QCOMPARE(c->ctx()->masalahTab(), p->masalah().value(TabForm::konsumen));
    QVERIFY(c->ctx()->tampilDaftarMasalah());
    QVERIFY(konsumen.value(u"aksesLabel"_s).toString().startsWith(u"Langkah 1: Data Konsumen, "_s));
}

// A stored preference opens the sidebar collapsed. The second form gets empty preferences, so it
// starts expanded whatever the first one toggled.
void TstPenjualanForm::sidebarPreferensi()
{
    PreferensiMemori pref;
    pref.isi.insert(u"ui.sidebarCollapsed"_s, true);
    auto *c = bukaForm(1, {}, false, &pref);
    QVERIFY(c->sidebarCiut());
    c->toggleSidebar();
    QVERIFY(!c->sidebarCiut());
    auto *d = bukaForm(1);
    QVERIFY(!d->sidebarCiut());
}

void TstPenjualanForm::statusSimpanMengikutiOffline()
{
    auto *c = bukaForm(1);
    QSignalSpy ubah(c, &PenjualanFormController::statusSimpanChanged);
    QCOMPARE(c->statusSimpanIkon(), u"simpan"_s);
    // A fixed time makes the text predictable: 4 March 2026, 9:05 is shown as 04/03/2026 09:05.
    const QDateTime t(QDate(2026, 3, 4), QTime(9, 5));
    OfflineStatus::instance()->pakaiTersimpan(t);
    QCOMPARE(c->statusSimpanTeks(), u"Offline · data 04/03/2026 09:05"_s);
    QCOMPARE(c->statusSimpanWarna(), u"warning"_s);
    QVERIFY(ubah.size() >= 1);
    OfflineStatus::instance()->daring();
    QCOMPARE(c->statusSimpanTeks(), u"Tersimpan otomatis sebagai draf"_s);
}

// One incomplete sale stops the whole run before the dialog opens. The form then goes to that sale
// and to the tab where something is missing.
void TstPenjualanForm::kirimBelumLengkap()
{
    const QList<Unit> u = unitProyek(m_proyek.id, 3);
    auto *c = bukaForm(3);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    lengkapi(c, c->items()[0], u[0]);
    lengkapi(c, c->items()[2], u[2]);
    PenjualanInput *p = c->items()[1];
    p->nama()->setText(u"Ani"_s);
    // A single digit is enough for these fields to count as filled. The first tab is therefore
    // done, and the missing unit leads to the second tab.
    p->nik()->setText(u"1"_s);
    p->hp()->setText(u"1"_s);
    p->profesi()->setText(u"Guru"_s);
    p->pilihMarketing(m_marketing.first());
    QVERIFY(c->items()[0]->lengkap());
    QVERIFY(!p->lengkap());
    QSignalSpy peringatan(c, &PenjualanFormController::peringatanMuncul);
    c->kirimSemua();
    QCOMPARE(peringatan.size(), 1);
    QCOMPARE(c->peringatan(), u"Penjualan 2 belum lengkap."_s);
    QCOMPARE(c->idx(), 1);
    QCOMPARE(p->tab(), TabForm::penjualan);
    QVERIFY(!c->konfirmasiTerbuka());
    QVERIFY(c->tampilMasalah());
}

// Up to six incomplete sales are named one by one; from seven on, five are named and the rest
// counted. Seven give "1, 2, 3, 4, 5 dan 2 lainnya" and fifty end in "45 lainnya". The last column
// is the zero-based sale the form jumps to.
void TstPenjualanForm::pesanBelumLengkapRingkas_data()
{
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<QList<int>>("lengkap");
    QTest::addColumn<QString>("pesan");
    QTest::addColumn<int>("pertama");
    QTest::newRow("satu") << 1 << QList<int> {} << u"Penjualan 1 belum lengkap."_s << 0;
    QTest::newRow("dua dari tiga") << 3 << QList<int> {1} << u"Penjualan 1, 3 belum lengkap."_s << 0;
    QTest::newRow("enam, semua disebut") << 6 << QList<int> {} << u"Penjualan 1, 2, 3, 4, 5, 6 belum lengkap."_s << 0;
    QTest::newRow("tujuh, sisanya dihitung")
        << 7 << QList<int> {} << u"Penjualan 1, 2, 3, 4, 5 dan 2 lainnya belum lengkap."_s << 0;
    QTest::newRow("yang lengkap dilewati")
        << 8 << QList<int> {0} << u"Penjualan 2, 3, 4, 5, 6 dan 2 lainnya belum lengkap."_s << 1;
    QTest::newRow("lima puluh") << 50 << QList<int> {} << u"Penjualan 1, 2, 3, 4, 5 dan 45 lainnya belum lengkap."_s
                                << 0;
}

void TstPenjualanForm::pesanBelumLengkapRingkas()
{
    QFETCH(int, jumlah);
    QFETCH(QList<int>, lengkap);
    QFETCH(QString, pesan);
    QFETCH(int, pertama);
    const QList<Unit> u = unitProyek(m_proyek.id, 3);
    auto *c = bukaForm(jumlah);
    // Rows without a complete sale need no project, which spares them the requests. A project
    // spreads to the other sales too, but does not make them complete.
    if (!lengkap.isEmpty())
        tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    for (int i : std::as_const(lengkap)) {
        lengkapi(c, c->items()[i], u[i]);
        QVERIFY(c->items()[i]->lengkap());
    }
    c->kirimSemua();
    QCOMPARE(c->peringatan(), pesan);
    QCOMPARE(c->idx(), pertama);
    QVERIFY(!c->konfirmasiTerbuka());
}

void TstPenjualanForm::kirimSatuDariTigaDitolak()
{
    const QList<Unit> u = unitProyek(m_proyek.id, 3);
    auto *c = bukaForm(3);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    // The second sale takes the first one's unit: Nexora refuses it once the first is booked.
    lengkapi(c, c->items()[0], u[0]);
    lengkapi(c, c->items()[1], u[0]);
    lengkapi(c, c->items()[2], u[2]);
    // The form counts how many of its sales use a unit; the duplicate shows as 2 but does not
    // block sending.
    QCOMPARE(c->ctx()->unitDipakai().value(u[0].sprop_id).toInt(), 2);

    c->kirimSemua();
    QTRY_VERIFY(c->konfirmasiTerbuka());
    QCOMPARE(c->ringkasKonfirmasi()->count(), 3);
    QCOMPARE(c->konfirmasiTeks(),
             u"3 penjualan akan disimpan sebagai booking. Nomor booking final diambil ulang dari server saat dikirim."_s);
    QCOMPARE(c->ringkasKonfirmasi()->total(), c->sidebar()->total());
    jawab(c, true);
    // While the run is going, the sales must not be saved, left, sent again or stepped through.
    QVERIFY(!c->simpanAktif() && !c->kembaliAda() && !c->kirimAktif() && !c->lanjutAktif());
    QCOMPARE(c->labelKirim(), u"Mengirim…"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!c->mengirim(), 20000);

    QCOMPARE(c->items()[0]->status(), KirimStatus::success);
    QCOMPARE(c->items()[1]->status(), KirimStatus::failed);
    QCOMPARE(c->items()[2]->status(), KirimStatus::success);
    QVERIFY(c->items()[1]->gagal()->contains(u"sudah dibooking"_s));
    // The refusal is Nexora's own answer, so it is certain that nothing was stored and the sale
    // needs no look-up before a resend.
    QVERIFY(!c->items()[1]->kirimTakPasti());
    QTRY_COMPARE(c->peringatan(), u"1 penjualan gagal dikirim."_s);
    QCOMPARE(c->idx(), 1);
    QVERIFY(c->ctx()->adaBanner());
    QVERIFY(c->ctx()->bannerTeks().startsWith(u"Gagal dikirim: "_s));
    QCOMPARE(c->sidebar()->teksTerkirim(), u"2 terkirim"_s);
    const QList<Draf> draf = drafTersimpan();
    // Sent sales lose their draft. The refused one keeps its own, along with the reason, so it can
    // be corrected later.
    QCOMPARE(draf.size(), 1);
    QCOMPARE(draf.first().id, c->items()[1]->draftId());
    QCOMPARE(draf.first().gagal(), c->items()[1]->gagal());
    QVERIFY(!c->selesaiTerbuka());
}

void TstPenjualanForm::kirimSemuaTerkirimLaluSelesai()
{
    const QList<Unit> u = unitProyek(m_proyek.id, 4);
    auto *c = bukaForm(1);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    lengkapi(c, c->items()[0], u[3]);
    // Goes to the last tab of the only sale, where the next button starts the send run.
    c->pilihTab(2);
    QVERIFY(c->langkahTerakhir());
    c->berikutnya(); // "Periksa & Kirim"
    jawab(c, true);
    QTRY_VERIFY_WITH_TIMEOUT(c->selesaiTerbuka(), 20000);
    QCOMPARE(c->ringkasSelesai()->count(), 1);
    QCOMPARE(c->items()[0]->status(), KirimStatus::success);
    QVERIFY(c->ctx()->bannerSukses());
    QVERIFY(c->ctx()->bannerTeks().startsWith(u"Terkirim sebagai "_s + c->items()[0]->bookNo()->text()));
    QVERIFY(!c->lanjutAktif() && !c->kirimAktif());
    // Everything is sent: another run only shows the problems.
    c->kirimSemua();
    QVERIFY(!c->konfirmasiTerbuka());
    QVERIFY(drafTersimpan().isEmpty());
    // Closing the summary closes the form as well, as nothing is left to do in it.
    c->tutupSelesai();
    QTRY_COMPARE(m_nav->kedalaman(), 0);
    QCOMPARE(jumlahPermintaan(u"Booking/create"_s), 1);
}

void TstPenjualanForm::kirimSaatDibukaDariDraf()
{
    PenjualanInput p(QDate::currentDate());
    p.gantiProyek(m_proyek);
    p.nama()->setText(u"Draf"_s);
    const Draf d{p.draftId(), QDateTime::currentDateTime(), QDateTime::currentDateTime(), p.toJson()};

    // Incomplete: the message instead of the dialog.
    auto *c = bukaForm(0, {d}, true);
    QVERIFY(!c->konfirmasiTerbuka());
    // A form opened for sending does not start on its own: it waits for this call, which tells it
    // that the screen is ready.
    c->siap();
    QCOMPARE(c->peringatan(), u"Penjualan 1 belum lengkap."_s);
    m_nav->tutupSemua();

    auto *e = bukaForm(0, {d}, true);
    tungguTugas(e->_pilihProyek(e->items()[0], m_proyek)); // same project: nothing changes
    lengkapi(e, e->items()[0], unitProyek(m_proyek.id, 5)[4]);
    e->siap();
    QVERIFY(e->konfirmasiTerbuka());
    // Declining the dialog must leave no trace: no run and no booking request.
    e->jawabKonfirmasi(false);
    QVERIFY(!e->konfirmasiTerbuka());
    QVERIFY(!e->mengirim());
    QCOMPARE(jumlahPermintaan(u"Booking/create"_s), 0);
}

void TstPenjualanForm::kirimTanpaJaringan_data()
{
    QTest::addColumn<bool>("adaNomor");
    QTest::addColumn<QString>("pesan");
    QTest::newRow("nomor pratinjau di kolom") << true << u"Tidak dapat terhubung ke server."_s;
    QTest::newRow("tanpa nomor")
        << false << u"Nomor booking tidak bisa diambil — periksa koneksi internet. Data tetap tersimpan di Draf."_s;
}

void TstPenjualanForm::kirimTanpaJaringan()
{
    QFETCH(bool, adaNomor);
    QFETCH(QString, pesan);
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    lengkapi(c, p, unitProyek(m_proyek.id, 6)[5]);
    // With a number in the field the run gets as far as the booking request; with none it fails
    // earlier, while fetching one, and gives a different message.
    if (!adaNomor)
        p->bookNo()->setText(QString());
    // A port nobody listens on: the connection is refused, nothing reached a server.
    QVERIFY(config::setApiUrl(QUrl(u"http://127.0.0.1:1/api"_s)));
    c->kirimSemua();
    // A refused connection fails at once: the run may be over before a poll could see it going.
    QTRY_VERIFY(c->konfirmasiTerbuka());
    c->jawabKonfirmasi(true);
    QTRY_VERIFY_WITH_TIMEOUT(p->status() == KirimStatus::failed && !c->mengirim(), 20000);
    QCOMPARE(p->gagal(), pesan);
    // The connection was refused, so the outcome is known and the sale must not be marked as
    // uncertain.
    QVERIFY(!p->kirimTakPasti());
    const QList<Draf> draf = drafTersimpan();
    QCOMPARE(draf.size(), 1);
    QCOMPARE(draf.first().gagal(), pesan);
}

// The first column says whether the simulator stores the booking before spoiling the answer, the
// second whether the resend comes from a form reopened from the draft.
void TstPenjualanForm::kirimTakPastiTidakDobel_data()
{
    QTest::addColumn<bool>("tersimpan");
    QTest::addColumn<bool>("dariDraf");
    QTest::addColumn<QJsonObject>("fault");
    // Whatever the answer is, unless it is Nexora's own: lost, an error page, empty, a warning in front.
    const QJsonObject hilang{{"kind", "drop"}};
    QTest::newRow("tersimpan, kirim ulang di layar") << true << false << hilang;
    QTest::newRow("tersimpan, dibuka lagi dari draf") << true << true << hilang;
    QTest::newRow("tidak tersimpan, dikirim ulang") << false << false << hilang;
    QTest::newRow("tersimpan, halaman HTML 500") << true << false << QJsonObject{{"kind", "html"}};
    QTest::newRow("tidak tersimpan, halaman HTML 500") << false << false << QJsonObject{{"kind", "html"}};
    QTest::newRow("tersimpan, 502 kosong") << true << true << QJsonObject{{"kind", "empty"}};
    QTest::newRow("tersimpan, peringatan PHP di depan") << true << false << QJsonObject{{"kind", "not_json"}};
}

void TstPenjualanForm::kirimTakPastiTidakDobel()
{
    QFETCH(bool, tersimpan);
    QFETCH(bool, dariDraf);
    QFETCH(QJsonObject, fault);
    // Each row takes a unit of its own, because a stored booking blocks its unit for the next row.
    // The seven rows use indexes 6 to 12.
    static int pakai = 0;
    const int ke = 6 + pakai++;
    const Unit u = unitProyek(m_proyek.id, ke + 1)[ke];
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    lengkapi(c, p, u);
    // The answer is lost after the request arrived whole; with commit the booking was stored.
    fault.insert(u"path"_s, u"Booking/create"_s);
    fault.insert(u"commit"_s, tersimpan);
    // The fault strikes once, so the resend gets a proper answer.
    fault.insert(u"count"_s, 1);
    QVERIFY(m_sim.addFault(fault));
    c->kirimSemua();
    jawab(c, true);
    QTRY_VERIFY_WITH_TIMEOUT(!c->mengirim(), 20000);
    QCOMPARE(p->status(), KirimStatus::failed);
    QVERIFY(p->kirimTakPasti().has_value());
    QVERIFY(p->gagal()->contains(u"tidak diketahui"_s));
    // Kept for the comparison below: if the booking was stored, the sale must end up with this
    // number and not with a new one.
    const QString nomorTerkirim = p->kirimTakPasti()->bookNo;
    const QList<Draf> draf = drafTersimpan();
    QCOMPARE(draf.size(), 1);
    QVERIFY(draf.first().data.contains("kirimTakPasti"));

    PenjualanFormController *k = c;
    if (dariDraf) {
        // Closes the first form before its draft is opened again; its controller must not be used
        // after this.
        m_nav->tutupSemua();
        k = bukaForm(0, draf);
        QVERIFY(k->items()[0]->kirimTakPasti().has_value());
    }
    PenjualanInput *q = k->items()[0];
    // A reopened form may still be loading its number; sending waits until that has settled.
    QTRY_VERIFY(!q->nomorMuat());
    k->kirimSemua();
    jawab(k, true);
    QTRY_VERIFY_WITH_TIMEOUT(k->selesaiTerbuka(), 20000);
    QCOMPARE(q->status(), KirimStatus::success);
    QVERIFY(!q->kirimTakPasti());
    // If the first request was stored, the resend finds the booking and sends no second one, so
    // the count stays at 1. If not, the sale is sent again and the count is 2.
    QCOMPARE(jumlahPermintaan(u"Booking/create"_s), tersimpan ? 1 : 2);
    if (tersimpan)
        QCOMPARE(q->bookNo()->text(), nomorTerkirim);
    // Asks the server itself: whichever way it went, exactly one booking exists under this number.
    const QList<BookingRingkas> ada =
        tungguTugas(NexoraApi(m_sesi).cariBooking(m_proyek.id, q->tanggal(), q->bookNo()->text()));
    QCOMPARE(ada.size(), 1);
    QVERIFY(drafTersimpan().isEmpty());
}

void TstPenjualanForm::tandaDiDiskSebelumDikirim()
{
    const Unit u = unitProyek(m_proyek.id, 20)[19];
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    lengkapi(c, p, u);
    // Holds the answer back long enough to read the draft file while the request is still open.
    QVERIFY(m_sim.addFault({{"path", "Booking/create"}, {"kind", "delay"}, {"delay_ms", 1500}, {"count", 1}}));
    c->kirimSemua();
    jawab(c, true);
    QTRY_COMPARE(jumlahPermintaan(u"Booking/create"_s), 1);
    // As the request arrives, the file already says that it went out, and with what: a kill now
    // leads to a look-up in Nexora at the next send, never to a second booking.
    const Json semua = DraftStore::_bacaSemua();
    const Json &milik = nilai::anggota(semua, "QTN|kasir");
    const Json &draf = nilai::anggota(milik, p->draftId().toStdString());
    const Json &tanda = nilai::anggota(nilai::anggota(draf, "data"), "kirimTakPasti");
    QVERIFY(tanda.is_object());
    QString nomorDikirim;
    // The simulator logs the form fields as name and value pairs, so the number actually sent is
    // searched for by its name.
    for (const QJsonValue &f : m_sim.requests(u"Booking/create"_s, m_sejak).last().toObject()[u"fields"_s].toArray())
        if (f.toArray().at(0).toString() == u"book_no"_s)
            nomorDikirim = f.toArray().at(1).toString();
    QVERIFY(!nomorDikirim.isEmpty());
    QCOMPARE(nilai::_s(tanda, "bookNo"), nomorDikirim);
    QCOMPARE(nilai::_s(tanda, "sprop_id"), u.sprop_id);
    QTRY_VERIFY_WITH_TIMEOUT(c->selesaiTerbuka(), 20000);
    // Once the booking is confirmed, both the mark and the draft are gone.
    QVERIFY(!p->kirimTakPasti());
    QVERIFY(drafTersimpan().isEmpty());
}

void TstPenjualanForm::tandaTidakTertulisTidakDikirim()
{
    FolderKecil folder(256);
    if (!folder.siap())
        QSKIP(folder.alasan());
    localstore::setDirektoriData(folder.path() + u"/data"_s);
    const Unit u = unitProyek(m_proyek.id, 21)[20];
    auto *c = bukaForm(1);
    PenjualanInput *p = c->items()[0];
    tungguTugas(c->_pilihProyek(p, m_proyek));
    lengkapi(c, p, u);
    // The draft itself is on disk before the folder is locked, so the write that fails is one made
    // for sending.
    QCOMPARE(tungguTugas(c->_simpanDraf()), 1);
    QVERIFY(hanyaBacaSetelahAntrian(folder));
    c->kirimSemua();
    // Refused at once: the run may be over before a poll could see it going.
    QTRY_VERIFY(c->konfirmasiTerbuka());
    c->jawabKonfirmasi(true);
    QTRY_VERIFY_WITH_TIMEOUT(p->status() == KirimStatus::failed && !c->mengirim(), 20000);
    QCOMPARE(p->status(), KirimStatus::failed);
    QVERIFY(p->gagal()->contains(u"tidak dikirim"_s));
    QVERIFY(!p->kirimTakPasti());
    // A mark that cannot be written stops the sale before the request: without it, a crash could
    // lead to the same sale being booked twice.
    QCOMPARE(jumlahPermintaan(u"Booking/create"_s), 0);
    QVERIFY(folder.setHanyaBaca(false));
    localstore::setDirektoriData(m_data.path());
}

// Closing the form in the middle of a run ends the run: the second sale is not sent any more, and
// both are kept as drafts.
void TstPenjualanForm::ditutupSaatMengirim()
{
    const QList<Unit> u = unitProyek(m_proyek.id, 12);
    auto *c = bukaForm(2);
    tungguTugas(c->_pilihProyek(c->items()[0], m_proyek));
    lengkapi(c, c->items()[0], u[10]);
    lengkapi(c, c->items()[1], u[11]);
    QVERIFY(m_sim.addFault({{"path", "Booking/create"}, {"kind", "delay"}, {"delay_ms", 800}, {"count", 1}}));
    c->kirimSemua();
    jawab(c, true);
    // Waits until the first request has reached the simulator, so that the form is closed while
    // its outcome is open.
    QTRY_COMPARE(jumlahPermintaan(u"Booking/create"_s), 1);
    QCOMPARE(c->items()[0]->status(), KirimStatus::sending);
    m_nav->tutupSemua();
    // Longer than the 800 ms delay, so a run that carried on after the close would have sent the
    // second sale by now. The controller is not touched again after closing.
    QTest::qWait(1200);
    QCOMPARE(jumlahPermintaan(u"Booking/create"_s), 1);
    // Both sales are kept; the one in flight carries the mark, so it is looked up before a resend.
    const QList<Draf> draf = drafTersimpan();
    QCOMPARE(draf.size(), 2);
    int bertanda = 0;
    for (const Draf &d : draf)
        bertanda += d.data.contains("kirimTakPasti") ? 1 : 0;
    QCOMPARE(bertanda, 1);
}

// Runs with a QCoreApplication only: the tests need an event loop but no window, as they work on
// controllers and not on QML.
QTEST_GUILESS_MAIN(TstPenjualanForm)
#include "tst_penjualan_form.moc"
