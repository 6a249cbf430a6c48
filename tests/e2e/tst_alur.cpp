// The daily loop through the controllers, against nexora-sim: sign in, enter a batch, send it,
// resume what failed from the drafts screen, and find the bookings in Nexora.
#include "../ui/bantu.h"
#include "auth_service.h"
#include "config.h"
#include "draf_controller.h"
#include "draft_store.h"
#include "home_controller.h"
#include "local_store.h"
#include "navigator.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "penjualan.h"
#include "penjualan_form_controller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>

using namespace Qt::StringLiterals;

// Leaving a form first writes its drafts to disk and syncs them; on a busy disk (or under Wine)
// that takes longer than QTRY's five seconds.
constexpr int batasSimpan = 30000;

namespace {

// Joins the messages of all open problems with a comma, so that a failed lengkap() check prints
// what the sale still lacks instead of a bare "false".
QString daftarMasalah(const PenjualanInput &p)
{
    QStringList l;
    const Masalah m = p.masalah();
    for (auto it = m.begin(); it != m.end(); ++it)
        l << it.value();
    return l.join(u", "_s);
}

} // namespace

// Each test runs on a new data folder, simulator and navigator made by init(). The folder for the
// simulator's state and the in-memory credential store last for the whole run. Tests go through
// the controllers alone: formAtas() fetches whatever form the navigator has on top, and the
// helpers fill and send it.
class TstAlur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void kirimGagalLaluDariDraf();
    void jaringanPutusSaatKirim();

private:
    UserSession masuk();
    PenjualanFormController *formAtas() const;
    // The project with the most available units, and its units.
    void pilihDataUji(PenjualanFormController *f);
    void isi(PenjualanFormController *f, int i, const Unit &u);
    void kirimDenganKonfirmasi(PenjualanFormController *f);
    void mulaiSim();

    QTemporaryDir m_simState;
    std::unique_ptr<NexoraSim> m_sim;
    KredensialMemori m_kunci;
    std::unique_ptr<QTemporaryDir> m_data;
    Navigator *m_nav = nullptr;
    std::optional<Proyek> m_proyek;
    QList<Unit> m_unit;
    MarketingItem m_marketing;
};

void TstAlur::initTestCase()
{
    // The store is handed over as a raw pointer to a member, so cleanupTestCase() has to detach it
    // before this object is destroyed.
    CredentialStore::setInstance(&m_kunci);
}

void TstAlur::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
}

void TstAlur::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    mulaiSim();
    localstore::setDirektoriData(m_data->path());
    m_nav = new Navigator(nullptr);
    Navigator::pasang(m_nav);
}

// Also called halfway through a test to bring a stopped simulator back. The API address is set
// again on each start because it may differ from the last one.
void TstAlur::mulaiSim()
{
    // Nexora keeps its bookings and its signing key across a restart, so sessions stay valid.
    m_sim = std::make_unique<NexoraSim>(QStringList{u"--state"_s, m_simState.filePath(u"nexora.json"_s)});
    QString galat;
    QVERIFY2(m_sim->start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim->apiUrl(QString())));
}

void TstAlur::cleanup()
{
    // The navigator goes first: its screens must be closed while the data folder setting and the
    // simulator they work with are still in place.
    delete m_nav;
    m_nav = nullptr;
    // Screens closed above hand their deletion to the event loop.
    QTest::qWait(600);
    localstore::setDirektoriData(QString());
    m_sim.reset();
    // Removed once the simulator is gone, so the next init() starts without these bookings and the
    // same units are free again.
    QFile::remove(m_simState.filePath(u"nexora.json"_s));
}

UserSession TstAlur::masuk()
{
    const AuthService auth;
    return tunggu(auth.login(u"QTN"_s, u"kasir"_s, u"kasir123"_s)).session;
}

// Gives null when the top screen is not a sales form, which is why callers check the result before
// using it.
PenjualanFormController *TstAlur::formAtas() const
{
    return qobject_cast<PenjualanFormController *>(m_nav->atas());
}

// Takes the first project, in list order, that has at least three units, a payment method and a
// marketing agent with a superior, then keeps all its units. With unit counts of 2, 5 and 9 the
// project with 5 is chosen if it meets the other conditions.
void TstAlur::pilihDataUji(PenjualanFormController *f)
{
    const QList<Unit> semua = tunggu(f->master()->unit());
    const QList<Proyek> proyek = tunggu(f->master()->proyek());
    QHash<QString, int> jumlah;
    for (const Unit &u : semua)
        ++jumlah[u.prj_id];
    m_proyek.reset();
    for (const Proyek &p : proyek) {
        // Three units because the resend test uses m_unit.at(0) to at(2). The count is tested
        // first, so a small project costs no payment method lookup.
        if (jumlah.value(p.id) < 3 || tunggu(f->master()->caraBayar(p.id)).isEmpty())
            continue;
        const QList<MarketingItem> mk = tunggu(f->master()->marketing(p.id));
        const auto ada = std::find_if(mk.begin(), mk.end(), [](const MarketingItem &m) {
            // Both an empty kry_atasan and "0" count as having no superior.
            return !m.kry_atasan.isEmpty() && m.kry_atasan != u"0"_s;
        });
        if (ada == mk.end())
            continue;
        m_proyek = p;
        m_marketing = *ada;
        break;
    }
    QVERIFY(m_proyek);
    m_unit.clear();
    for (const Unit &u : semua)
        if (u.prj_id == m_proyek->id)
            m_unit << u;
}

// Fills sale i until lengkap() holds. The index keeps the buyers apart: i = 0 gives "Konsumen Uji
// 1" and the 16-digit NIK 3201123456780001. Beyond i = 8 the NIK would grow to 17 digits.
// pilihDataUji() must have run before, as the project and agent come from it.
void TstAlur::isi(PenjualanFormController *f, int i, const Unit &u)
{
    PenjualanInput *p = f->items().at(i);
    if (!p->proyek())
        tunggu(f->_pilihProyek(p, *m_proyek));
    p->nama()->setText(u"Konsumen Uji "_s + QString::number(i + 1));
    p->nik()->setText(u"320112345678000"_s + QString::number(i + 1));
    p->hp()->setText(u"08123456780"_s + QString::number(i + 1));
    p->profesi()->setText(u"Karyawan Swasta"_s);
    p->pilihMarketing(m_marketing);
    tunggu(f->_pilihUnit(p, u));
    // Choosing a unit sets off loading of the price and the booking number. The down payment below
    // is worked out from a percentage, so it has to wait for the price.
    QTRY_VERIFY_WITH_TIMEOUT(p->caraBayar() && !p->hargaMuat() && !p->nomorMuat(), 10000);
    // A down payment of 20 %, as the cashier types it on the price tab.
    p->umPersen()->setText(u"20"_s);
    p->umDariPersen();
    QVERIFY2(p->lengkap(), qPrintable(daftarMasalah(*p)));
}

// Expects a send to be under way already, with the confirmation open or about to open. Returns
// once the run is over and each sale reads success or failed, leaving it to the caller to check
// which.
void TstAlur::kirimDenganKonfirmasi(PenjualanFormController *f)
{
    QTRY_VERIFY(f->konfirmasiTerbuka());
    // Sales reopened from drafts may already read "failed": wait for the run to start and end.
    QSignalSpy mengirim(f, &PenjualanFormController::mengirimChanged);
    f->jawabKonfirmasi(true);
    QTRY_VERIFY(!mengirim.isEmpty());
    // mengirim() is also false before a run begins, so this test means something only after the
    // spy has seen the run start.
    const auto selesai = [f] {
        return !f->mengirim() && std::all_of(f->items().begin(), f->items().end(), [](PenjualanInput *p) {
                   return p->status() == KirimStatus::success || p->status() == KirimStatus::failed;
               });
    };
    QTRY_VERIFY_WITH_TIMEOUT(selesai(), 20000);
}

// Three sales are sent, one is refused, and that one is repaired and resent from the drafts. Two
// booking numbers come from the first run and one from the second, and all three must be in the
// list fetched at the end.
void TstAlur::kirimGagalLaluDariDraf()
{
    const UserSession sesi = masuk();
    HomeController h;
    QSignalSpy minta(&h, &HomeController::mintaPrompt);
    h.buka(sesi);
    QTRY_COMPARE(minta.size(), 1);
    h.jawabPrompt(3);
    PenjualanFormController *f = formAtas();
    QVERIFY(f);
    QCOMPARE(f->jumlah(), 3);
    pilihDataUji(f);
    QVERIFY(m_unit.size() >= 3);

    // The second sale takes the first sale's unit: Nexora refuses it once the first is booked.
    isi(f, 0, m_unit.at(0));
    isi(f, 1, m_unit.at(0));
    // Leaves m_unit.at(2) unbooked, as the repair further down needs a free unit.
    isi(f, 2, m_unit.at(1));
    f->kirimSemua();
    kirimDenganKonfirmasi(f);
    QCOMPARE(f->items().at(0)->status(), KirimStatus::success);
    QCOMPARE(f->items().at(1)->status(), KirimStatus::failed);
    QCOMPARE(f->items().at(2)->status(), KirimStatus::success);
    QVERIFY2(f->items().at(1)->gagal().value_or(QString()).contains(u"sudah dibooking"_s),
             qPrintable(f->items().at(1)->gagal().value_or(QString())));
    // Read now, because the form holding these numbers is closed next.
    QStringList nomor = {f->items().at(0)->bookNo()->text(), f->items().at(2)->bookNo()->text()};

    f->kembali();
    // Depth 0 means the form has been left. With the drafts screen open, closing a form leads back
    // to depth 1 instead.
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->kedalaman(), 0, batasSimpan);
    // The two booked sales leave no draft behind; the refused one does.
    QTRY_COMPARE(h.jumlahDraf(), 1);

    h.bukaDraf();
    auto *d = qobject_cast<DrafController *>(m_nav->atas());
    QVERIFY(d);
    QTRY_COMPARE(d->jumlahDraf(), 1);
    const QModelIndex baris = d->model()->index(0);
    QCOMPARE(d->model()->data(baris, DrafModel::StatusRole).toString(), u"Gagal kirim"_s);

    // Fix it: another unit.
    d->bukaBaris(0);
    PenjualanFormController *f2 = formAtas();
    QVERIFY(f2);
    QCOMPARE(f2->jumlah(), 1);
    tunggu(f2->_pilihUnit(f2->items().at(0), m_unit.at(2)));
    QTRY_VERIFY_WITH_TIMEOUT(!f2->items().at(0)->hargaMuat(), 10000);
    QVERIFY(f2->items().at(0)->lengkap());
    f2->kembali();
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->kedalaman(), 1, batasSimpan);
    // The drafts screen reloads after the form closes, so the row is read only once it shows the
    // new unit.
    QTRY_VERIFY(!d->sibuk());
    QTRY_VERIFY(d->model()->data(d->model()->index(0), DrafModel::KeteranganRole).toString().startsWith(
        m_unit.at(2).sprop_blok));

    d->setDipilih(d->model()->baris().at(0).draf.id, true);
    // The label counts the ticked drafts. With none ticked it reads "Kirim Semua", as the other
    // test expects.
    QCOMPARE(d->teksKirim(), u"Kirim 1"_s);
    d->kirim();
    PenjualanFormController *f3 = formAtas();
    QVERIFY(f3);
    // Takes the place of kirimSemua() here: this form was opened by the drafts screen in order to
    // send, and its confirmation is awaited next.
    f3->siap();
    kirimDenganKonfirmasi(f3);
    QVERIFY2(f3->items().at(0)->status() == KirimStatus::success,
             qPrintable(f3->items().at(0)->gagal().value_or(QString())));
    nomor << f3->items().at(0)->bookNo()->text();
    QTRY_VERIFY(f3->selesaiTerbuka());
    f3->tutupSelesai();
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->kedalaman(), 1, batasSimpan);
    QTRY_COMPARE(d->jumlahDraf(), 0);
    QCOMPARE(d->jumlahDipilih(), 0);

    const NexoraApi api(sesi);
    const QList<BookingRingkas> daftar = tunggu(api.fetchBooking(QString()));
    for (const QString &n : nomor) {
        const bool ada = std::any_of(daftar.begin(), daftar.end(), [&](const BookingRingkas &b) { return b.nomor() == n; });
        QVERIFY2(ada, qPrintable(n));
    }
}

// Cuts the connection between the confirmation and the answer, expects both sales to fail and
// survive as drafts, then sends them again once the simulator is back.
void TstAlur::jaringanPutusSaatKirim()
{
    const UserSession sesi = masuk();
    HomeController h;
    // This coroutine answers at once without awaiting anything, and the prompt below is answered
    // straight after buka().
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return u"Kasir Proyek"_s; });
    h.buka(sesi);
    h.jawabPrompt(2);
    PenjualanFormController *f = formAtas();
    QVERIFY(f);
    pilihDataUji(f);
    isi(f, 0, m_unit.at(0));
    isi(f, 1, m_unit.at(1));

    f->kirimSemua();
    QTRY_VERIFY(f->konfirmasiTerbuka());
    // Stopped only when the confirmation is open, so that everything before it still ran online.
    QCOMPARE(m_sim->stop(), 0);
    f->jawabKonfirmasi(true);
    QTRY_VERIFY_WITH_TIMEOUT(!f->mengirim() && f->items().at(1)->status() == KirimStatus::failed, 30000);
    for (PenjualanInput *p : f->items()) {
        QCOMPARE(p->status(), KirimStatus::failed);
        // The preview number is in the field, so the create itself is what cannot reach Nexora.
        QCOMPARE(p->gagal().value_or(QString()), u"Tidak dapat terhubung ke server."_s);
    }
    f->kembali();
    QTRY_COMPARE_WITH_TIMEOUT(m_nav->kedalaman(), 0, batasSimpan);
    QTRY_COMPARE(h.jumlahDraf(), 2);

    // Back online, on another port.
    mulaiSim();

    h.bukaDraf();
    auto *d = qobject_cast<DrafController *>(m_nav->atas());
    QVERIFY(d);
    QTRY_COMPARE(d->jumlahDraf(), 2);
    QCOMPARE(d->teksKirim(), u"Kirim Semua"_s);
    d->kirim();
    PenjualanFormController *f2 = formAtas();
    QVERIFY(f2);
    f2->siap();
    kirimDenganKonfirmasi(f2);
    for (PenjualanInput *p : f2->items())
        QVERIFY2(p->status() == KirimStatus::success, qPrintable(p->gagal().value_or(QString())));
    QTRY_VERIFY(f2->selesaiTerbuka());
    f2->tutupSelesai();
    QTRY_COMPARE(d->jumlahDraf(), 0);
    // Counted on the simulator object started after the break: two requests for two drafts means
    // that neither was created twice.
    QCOMPARE(m_sim->requests(u"Booking/create"_s).size(), 2);
}

QTEST_MAIN(TstAlur)
#include "tst_alur.moc"
