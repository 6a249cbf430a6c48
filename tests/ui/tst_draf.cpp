/*
 * Exercises the drafts screen's controller and list model against a real draft store in a
 * temporary directory, without any window. A typical test saves sales through the store, builds
 * the controller, waits for its first load, then drives it and compares texts, rows and selection.
 * Saving, deleting and reloading are asynchronous, so expectations either pump the event loop or
 * retry until they hold. The form, a failing delete and the job title lookup are replaced by
 * injected functions. Ids from the shared setup are in list order, newest first, so an index into
 * them is also a row number.
 */
#include "draf_controller.h"
#include "draft_store.h"
#include "format.h"
#include "home_controller.h"
#include "local_store.h"
#include "navigator.h"
#include "penjualan.h"
#include "pesan.h"

#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The tests call this without an argument, so stores and controllers built separately get equal
// sessions and work on the same drafts.
UserSession sesi(const QString &user = u"kasir"_s)
{
    UserSession s;
    s.token = u"t"_s;
    s.username = user;
    s.company = u"QTN"_s;
    return s;
}

// Waits by running the event loop instead of blocking, because work that must continue on this
// thread would otherwise never get its turn. There is no deadline: a future that never finishes
// keeps the test here.
template<typename T>
T tunggu(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // One more pass delivers what was queued while the future was finishing.
    QCoreApplication::processEvents();
    // A void future has no result to fetch, but waitForFinished() still rethrows a stored
    // exception, just as result() does in the other branch.
    if constexpr (std::is_void_v<T>)
        f.waitForFinished();
    else
        return f.result();
}

CaraBayar caraBayar(const char *id)
{
    CaraBayar c;
    c.cons_id = QString::fromLatin1(id);
    return c;
}

// The id is "55" followed by the block, so block "A-1" gives "55A-1", the unit id that baris()
// writes into its mark of an unanswered send.
Unit unit(const QString &blok, qint64 harga)
{
    Unit u;
    u.sprop_id = u"55"_s + blok;
    u.prj_id = u"1"_s;
    u.sprop_blok = blok;
    u.sprop_cluster = u"Melati"_s;
    u.prop_hrg_std = harga;
    return u;
}

// A sale with every field the completeness rules ask for.
std::unique_ptr<PenjualanInput> lengkap(const QString &nama, const QString &blok = u"A-1"_s)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->gantiProyek(Proyek{"1", "Green Hill", 3});
    p->nama()->setText(nama);
    p->nik()->setText(u"3201"_s);
    p->hp()->setText(u"0812"_s);
    p->profesi()->setText(u"PNS"_s);
    p->pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    p->pilihUnit(unit(blok, 100000000));
    p->setCaraBayar(caraBayar("43"));
    return p;
}

// Just enough to tell rows apart by name; the rest of the sale stays unfilled.
std::unique_ptr<PenjualanInput> hanyaNama(const QString &nama)
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    p->nama()->setText(nama);
    return p;
}

// Keeps the order of the list, so comparing the result checks the sequence as well as the members.
QStringList idsOf(const QList<Draf> &l)
{
    QStringList out;
    for (const Draf &d : l)
        out << d.id;
    return out;
}

// Reads through data() and the role, the way a view does, rather than from the model's own row
// structures.
QStringList namaBaris(const DrafModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.data(m.index(i), DrafModel::NamaRole).toString();
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so no row sees drafts left by the one
// before.
class TstDraf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void toolbar_data();
    void toolbar();
    void centangSemua();
    void hapus_data();
    void hapus();
    void hapusGagal();
    void baris_data();
    void baris();
    void buka_data();
    void buka();
    void muatUlang();
    void ditutup();
    void dariBeranda();

private:
    // Three drafts saved one after the other: Citra is the newest, Ani the oldest.
    QStringList simpanTiga();
    // Returns the controller after its first load, so callers can compare rows at once.
    std::unique_ptr<DrafController> layar();

    std::unique_ptr<QTemporaryDir> m_data;
    // Keeps the saved sales alive after simpanTiga(), in saving order: muatUlang() edits the first
    // one and saves it again as the same draft.
    std::vector<std::unique_ptr<PenjualanInput>> m_sales;
};

void TstDraf::init()
{
    // Replacing the pointer also removes the directory of the previous run. The new path has to be
    // set before a test makes its first store.
    m_data = std::make_unique<QTemporaryDir>();
    localstore::setDirektoriData(m_data->path());
    m_sales.clear();
}

void TstDraf::cleanup()
{
    localstore::setDirektoriData(QString());
}

QStringList TstDraf::simpanTiga()
{
    const DraftStore store(sesi());
    QStringList ids;
    for (const QString &n : {u"Ani"_s, u"Budi"_s, u"Citra"_s}) {
        m_sales.push_back(hanyaNama(n));
        // Waiting for one save before starting the next fixes the order of the drafts.
        tunggu(store.simpan({m_sales.back().get()}));
        // The draft id is read after the save. Prepending turns the saving order Ani, Budi, Citra
        // into the list order Citra, Budi, Ani.
        ids.prepend(m_sales.back()->draftId());
    }
    return ids;
}

std::unique_ptr<DrafController> TstDraf::layar()
{
    auto c = std::make_unique<DrafController>(sesi());
    // Running out of time does not fail here; the controller is returned still loading and the
    // caller's comparisons fail instead.
    QDeadlineTimer batas(5000);
    while (c->model()->loading() && !batas.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return c;
}

// With no selection the texts speak of all drafts and deleting is off; with one, they speak of the
// chosen drafts.
void TstDraf::toolbar_data()
{
    QTest::addColumn<int>("pilih");
    QTest::addColumn<QString>("jumlah");
    QTest::addColumn<int>("centang");
    QTest::addColumn<QString>("lanjutkan");
    QTest::addColumn<QString>("kirim");
    QTest::addColumn<bool>("bisaHapus");
    QTest::newRow("tidak ada") << 0 << u"3 draf"_s << int(Qt::Unchecked) << u"Lanjutkan Semua"_s
                               << u"Kirim Semua"_s << false;
    QTest::newRow("satu") << 1 << u"1 dipilih"_s << int(Qt::PartiallyChecked) << u"Lanjutkan"_s << u"Kirim 1"_s
                          << true;
    // Choosing all three still reads "Lanjutkan", not "Lanjutkan Semua": the wording depends on
    // whether a selection exists, not on its size.
    QTest::newRow("semua") << 3 << u"3 dipilih"_s << int(Qt::Checked) << u"Lanjutkan"_s << u"Kirim 3"_s << true;
}

void TstDraf::toolbar()
{
    QFETCH(int, pilih);
    QFETCH(QString, jumlah);
    QFETCH(int, centang);
    QFETCH(QString, lanjutkan);
    QFETCH(QString, kirim);
    QFETCH(bool, bisaHapus);
    const QStringList ids = simpanTiga();
    auto c = layar();
    // Checks the model's signals and indexes while the test runs and reports an inconsistency as a
    // test failure.
    QAbstractItemModelTester tester(c->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(namaBaris(*c->model()), QStringList({u"Citra"_s, u"Budi"_s, u"Ani"_s}));
    for (int i = 0; i < pilih; ++i)
        c->setDipilih(ids.at(i), true);
    QCOMPARE(c->jumlahDipilih(), pilih);
    QCOMPARE(c->teksJumlah(), jumlah);
    QCOMPARE(int(c->centangSemua()), centang);
    QCOMPARE(c->teksLanjutkan(), lanjutkan);
    QCOMPARE(c->teksKirim(), kirim);
    QCOMPARE(c->bisaHapus(), bisaHapus);
    // The first rows were chosen, so with one chosen only row 0 (Citra) may be ticked.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(c->model()->data(c->model()->index(i), DrafModel::DipilihRole).toBool(), i < pilih);
}

void TstDraf::centangSemua()
{
    const QStringList ids = simpanTiga();
    auto c = layar();
    QSignalSpy berubah(c.get(), &DrafController::ringkasanChanged);

    // One of three is chosen, so the box starts half ticked. The clicks then go to all, to none,
    // and to all again.
    c->setDipilih(ids.at(1), true);
    QCOMPARE(c->centangSemua(), Qt::PartiallyChecked);
    c->klikCentangSemua();
    QCOMPARE(c->centangSemua(), Qt::Checked);
    QCOMPARE(idsOf(c->target()), ids);
    c->klikCentangSemua();
    QCOMPARE(c->centangSemua(), Qt::Unchecked);
    QCOMPARE(c->jumlahDipilih(), 0);
    c->klikCentangSemua();
    QCOMPARE(c->jumlahDipilih(), 3);
    // One selection and three clicks make four changes. The lower bound leaves room for a change
    // that signals more than once.
    QVERIFY(berubah.size() >= 4);
}

void TstDraf::hapus_data()
{
    QTest::addColumn<bool>("ya");
    QTest::newRow("Hapus") << true;
    QTest::newRow("Batal") << false;
}

void TstDraf::hapus()
{
    QFETCH(bool, ya);
    const QStringList ids = simpanTiga();
    auto c = layar();
    QSignalSpy minta(c.get(), &DrafController::mintaKonfirmasiHapus);

    c->hapus(); // nothing chosen: nothing to ask
    QCOMPARE(minta.size(), 0);

    c->setDipilih(ids.at(0), true);
    c->setDipilih(ids.at(2), true);
    c->hapus();
    QCOMPARE(minta.size(), 1);
    QCOMPARE(minta.first().first().toString(), u"Hapus 2 draf?"_s);
    // Stands for the user's answer in the dialog; the controller only asks through the signal.
    c->jawabHapus(ya);
    if (ya) {
        QTRY_COMPARE(c->jumlahDraf(), 1);
        QCOMPARE(namaBaris(*c->model()), QStringList({u"Budi"_s}));
        QCOMPARE(c->jumlahDipilih(), 0);
        // Counts with a store of its own, so the deletion is confirmed in storage and not just in
        // the model.
        QCOMPARE(tunggu(DraftStore(sesi()).list()).size(), 1);
    } else {
        // Comparing at once would pass even if a deletion had wrongly started; the pause gives it
        // time to show.
        QTest::qWait(100);
        QCOMPARE(c->jumlahDraf(), 3);
        QCOMPARE(c->jumlahDipilih(), 2);
        QCOMPARE(tunggu(DraftStore(sesi()).list()).size(), 3);
    }
    QVERIFY(!c->sibuk());
}

void TstDraf::hapusGagal()
{
    const QStringList ids = simpanTiga();
    auto c = layar();
    // The exception is thrown on a worker thread and travels in the returned future, so the
    // controller meets it when it takes the outcome.
    c->setFungsiHapus([](const DraftStore &, QStringList) {
        return QtConcurrent::run([] { throw std::runtime_error("No space left on device"); });
    });
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    c->setDipilih(ids.at(1), true);
    c->hapus();
    c->jawabHapus(true);
    QTRY_COMPARE(pesan.size(), 1);
    QVERIFY(pesan.first().first().toString().startsWith(u"Draf gagal dihapus."_s));
    // After the failure the controller is free again, and both the rows and the selection are as
    // before, so the user can simply repeat the action.
    QVERIFY(!c->sibuk());
    QCOMPARE(c->jumlahDraf(), 3);
    QCOMPARE(idsOf(c->model()->terpilih()), QStringList({ids.at(1)}));
    // Nothing stops a second try.
    c->setFungsiHapus([](const DraftStore &s, QStringList l) { return s.hapus(l); });
    c->hapus();
    c->jawabHapus(true);
    QTRY_COMPARE(c->jumlahDraf(), 2);
    QCOMPARE(c->jumlahDipilih(), 0);
}

void TstDraf::baris_data()
{
    // Tells baris() how to build the sale: 0 is complete, 1 complete with a failed send, 2 has
    // only a phone number, 3 is complete with a send that got no answer.
    QTest::addColumn<int>("jenis");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("inisial");
    QTest::addColumn<QString>("keteranganAwal"); // before "diubah …"
    QTest::addColumn<QString>("gagal");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("statusJenis");
    QTest::addColumn<QString>("catatan");

    const QString total = format::rupiah(100000000);
    const QString dicek = u"Pengiriman terakhir tidak mendapat jawaban: sebelum dikirim, penjualan ini dicek dulu di "
                          u"Nexora agar tidak tercatat dua kali."_s;
    QTest::newRow("lengkap") << 0 << u"Budi Santoso"_s << format::inisial(u"Budi Santoso"_s)
                             << u"A-1 · Melati  ·  Green Hill  ·  "_s << QString() << total << u"Siap kirim"_s
                             << int(DrafModel::StatusJenis::siap) << QString();
    // A failed send outranks completeness: the row shows the error and "Gagal kirim" although
    // nothing is left to fill in.
    QTest::newRow("gagal walau lengkap")
        << 1 << u"Budi Santoso"_s << format::inisial(u"Budi Santoso"_s) << u"A-1 · Melati  ·  Green Hill  ·  "_s
        << u"Unit A-1 sudah dibooking (GHR/2601/0001). Pilih unit lain."_s << total << u"Gagal kirim"_s
        << int(DrafModel::StatusJenis::gagal) << QString();
    QTest::newRow("tanpa unit dan proyek, total 0")
        << 2 << u"Tanpa nama konsumen"_s << u"?"_s << u"Belum pilih unit  ·  "_s << QString() << u"–"_s
        << u"9 belum diisi"_s << int(DrafModel::StatusJenis::belum) << QString();
    // The program ended while the create request was out: the draft holds its mark and no error.
    QTest::newRow("lengkap, jawaban kirim hilang")
        << 3 << u"Budi Santoso"_s << format::inisial(u"Budi Santoso"_s) << u"A-1 · Melati  ·  Green Hill  ·  "_s
        << QString() << total << u"Dicek dulu"_s << int(DrafModel::StatusJenis::periksa) << dicek;
}

void TstDraf::baris()
{
    QFETCH(int, jenis);
    QFETCH(QString, nama);
    QFETCH(QString, inisial);
    QFETCH(QString, keteranganAwal);
    QFETCH(QString, gagal);
    QFETCH(QString, total);
    QFETCH(QString, status);
    QFETCH(int, statusJenis);
    QFETCH(QString, catatan);

    std::unique_ptr<PenjualanInput> p;
    if (jenis == 2) {
        p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
        p->hp()->setText(u"0812"_s);
    } else {
        p = lengkap(nama);
    }
    if (jenis == 1) {
        // Makes sure the sale really is complete, so the expected "Gagal kirim" can only come from
        // the failed send.
        QVERIFY(p->lengkap());
        p->setStatus(KirimStatus::failed);
        p->setGagal(gagal);
    }
    if (jenis == 3) {
        // Project "1" and unit "55A-1" are the ones lengkap() chose, so the mark belongs to this
        // very sale.
        p->setKirimTakPasti(KirimTakPasti{u"GHR/2601/0001"_s, u"1"_s, QDate(2026, 1, 10), u"55A-1"_s, u"A-1"_s});
        p->setStatus(KirimStatus::sending);
    }
    tunggu(DraftStore(sesi()).simpan({p.get()}));
    auto c = layar();
    QCOMPARE(c->jumlahDraf(), 1);
    const DrafModel &m = *c->model();
    const QModelIndex i = m.index(0);
    // The time of saving isn't known beforehand, so it is taken from the loaded row and used to
    // build the expected description below.
    const Draf d = m.baris().at(0).draf;
    QCOMPARE(m.data(i, DrafModel::NamaRole).toString(), nama);
    QCOMPARE(m.data(i, DrafModel::InisialRole).toString(), inisial);
    QCOMPARE(m.data(i, DrafModel::KeteranganRole).toString(),
             keteranganAwal + u"diubah "_s + format::dmy(d.diubah) + u' ' + format::jam(d.diubah));
    QCOMPARE(m.data(i, DrafModel::GagalRole).toString(), gagal);
    QCOMPARE(m.data(i, DrafModel::TotalRole).toString(), total);
    QCOMPARE(m.data(i, DrafModel::StatusRole).toString(), status);
    QCOMPARE(m.data(i, DrafModel::StatusJenisRole).toInt(), statusJenis);
    QCOMPARE(m.data(i, DrafModel::CatatanRole).toString(), catatan);
}

void TstDraf::buka_data()
{
    QTest::addColumn<QString>("aksi");
    QTest::addColumn<QList<int>>("pilih");      // rows chosen before
    QTest::addColumn<QList<int>>("dibuka");     // rows handed to the form, in list order
    QTest::addColumn<bool>("kirim");
    // Opening a row by itself ignores the selection: rows 0 and 2 are chosen, yet only row 1
    // reaches the form.
    QTest::newRow("baris") << u"baris 1"_s << QList<int>{0, 2} << QList<int>{1} << false;
    QTest::newRow("Lanjutkan Semua") << u"lanjutkan"_s << QList<int>{} << QList<int>{0, 1, 2} << false;
    // Chosen as 2 then 0 but handed over as 0, 2: list order counts, not the order of choosing.
    QTest::newRow("Lanjutkan") << u"lanjutkan"_s << QList<int>{2, 0} << QList<int>{0, 2} << false;
    QTest::newRow("Kirim Semua") << u"kirim"_s << QList<int>{} << QList<int>{0, 1, 2} << true;
    QTest::newRow("Kirim 2") << u"kirim"_s << QList<int>{2, 1} << QList<int>{1, 2} << true;
}

// The form is stood in for by a function that sends the first draft it was given and waits
// for the test to close it: the screen shows the remaining drafts afterwards.
void TstDraf::buka()
{
    QFETCH(QString, aksi);
    QFETCH(QList<int>, pilih);
    QFETCH(QList<int>, dibuka);
    QFETCH(bool, kirim);
    const QStringList ids = simpanTiga();
    auto c = layar();

    QStringList diterima;
    std::optional<bool> kirimDiterima;
    bool tutup = false;
    // The session and drafts are taken by value because the coroutine outlives the call. The
    // captured locals must stay alive until it ends, which the wait for sibuk() to clear near the
    // end of the test ensures.
    c->setFungsiBuka([&](UserSession s, QList<Draf> drafts, bool k) -> QCoro::Task<> {
        diterima = idsOf(drafts);
        kirimDiterima = k;
        auto p = drafts.first().toInput();
        // Saving a sale with this status takes its draft out of the list, which is why the count
        // drops from 3 to 2 below.
        p->setStatus(KirimStatus::success);
        const DraftStore store(s);
        auto simpan = store.simpan({p.get()});
        co_await std::move(simpan);
        // Keeps the form "open" without blocking the event loop, so the list can reload meanwhile.
        while (!tutup) {
            auto jeda = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(jeda);
        }
    });
    for (int r : pilih)
        c->setDipilih(ids.at(r), true);
    if (aksi == u"baris 1"_s)
        c->bukaBaris(1);
    else if (aksi == u"lanjutkan"_s)
        c->lanjutkan();
    else
        c->kirim();

    QStringList harap;
    for (int r : dibuka)
        harap << ids.at(r);
    // Compared without waiting: a QCoro task runs at once up to its first suspension, so the
    // drafts are already recorded when the action returns.
    QCOMPARE(diterima, harap);
    QCOMPARE(kirimDiterima, std::optional<bool>(kirim));
    QVERIFY(c->sibuk());
    // In the "baris" case a second form would overwrite the record of row 1 with the chosen rows 0
    // and 2.
    c->lanjutkan(); // one form at a time
    QCOMPARE(diterima, harap);

    // While the form is open the list follows the store, the selection stays.
    QTRY_COMPARE(c->jumlahDraf(), 2);
    // The sent draft leaves the selection only if it was in it. "Kirim 2" chose rows 2 and 1 and
    // sent row 1, leaving 1; "baris" sent the unchosen row 1, leaving 2.
    QCOMPARE(c->jumlahDipilih(), int(pilih.size() - (pilih.contains(dibuka.first()) ? 1 : 0)));
    tutup = true;
    QTRY_VERIFY(!c->sibuk());
    // Closing the form, unlike a reload, clears the selection.
    QCOMPARE(c->jumlahDipilih(), 0);
    QVERIFY(!idsOf(c->model()->semua()).contains(harap.first()));
}

void TstDraf::muatUlang()
{
    const QStringList ids = simpanTiga();
    auto c = layar();
    QAbstractItemModelTester tester(c->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(c->model(), &QAbstractItemModel::modelReset);
    QSignalSpy masuk(c->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy pindah(c->model(), &QAbstractItemModel::rowsMoved);
    QSignalSpy ubah(c->model(), &QAbstractItemModel::dataChanged);
    c->setDipilih(ids.at(0), true);
    c->setDipilih(ids.at(2), true);
    // Choosing the two rows already emitted dataChanged; clearing leaves only what the reload
    // causes.
    ubah.clear();

    // A form elsewhere saves a new sale and edits the oldest: it moves to the top.
    const DraftStore store(sesi());
    auto dian = hanyaNama(u"Dian"_s);
    // m_sales is in saving order, so index 0 is Ani, whose id is ids.at(2).
    m_sales.at(0)->nama()->setText(u"Ani Lestari"_s);
    auto simpan = store.simpan({dian.get(), m_sales.at(0).get()});
    // The previous list stays until the new one is ready.
    QCOMPARE(c->jumlahDraf(), 3);
    tunggu(simpan);
    QTRY_COMPARE(c->jumlahDraf(), 4);
    // Of the two sales in one save, the one listed last ends up on top.
    QCOMPARE(namaBaris(*c->model()), QStringList({u"Ani Lestari"_s, u"Dian"_s, u"Citra"_s, u"Budi"_s}));
    // The reload must be applied as one insertion and one move; a reset would make attached views
    // discard their state.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(masuk.size(), 1);
    QCOMPARE(pindah.size(), 1);
    QVERIFY(!ubah.isEmpty());
    QCOMPARE(c->jumlahDipilih(), 2);
    // The selection follows the drafts, not the row numbers: Ani moved from row 2 to row 0 and now
    // comes before Citra.
    QCOMPARE(idsOf(c->model()->terpilih()), QStringList({ids.at(2), ids.at(0)}));

    // A chosen draft deleted elsewhere stops counting.
    tunggu(store.hapus({ids.at(0)}));
    QTRY_COMPARE(c->jumlahDraf(), 3);
    QCOMPARE(c->jumlahDipilih(), 1);
    QCOMPARE(c->teksKirim(), u"Kirim 1"_s);
    QCOMPARE(reset.size(), 0);
}

void TstDraf::ditutup()
{
    simpanTiga();
    auto c = layar();
    // From here on changes in the store must no longer reach this controller, so the deletion
    // below leaves its three rows alone.
    c->ditutup();
    tunggu(DraftStore(sesi()).hapus({c->model()->baris().at(0).draf.id}));
    // Gives a reload that should not happen the time to happen.
    QTest::qWait(100);
    QCOMPARE(c->jumlahDraf(), 3);
}

void TstDraf::dariBeranda()
{
    simpanTiga();
    auto *nav = new Navigator(nullptr);
    // Installed before the home controller is used, since bukaDraf() puts the drafts page on this
    // navigator.
    Navigator::pasang(nav);
    HomeController h;
    // Answers the job title at once, so the test does not depend on a server.
    h.setFungsiJabatan([](UserSession) -> QCoro::Task<std::optional<QString>> { co_return u"Kasir"_s; });
    h.buka(sesi());
    QTRY_COMPARE(h.jumlahDraf(), 3);
    h.bukaDraf();
    QCOMPARE(nav->kedalaman(), 1);
    QCOMPARE(nav->halamanDi(0), Navigator::halaman(u"DraftScreen"_s));
    // The navigator holds the page's controller, which shows that home passed on its own session.
    auto *c = qobject_cast<DrafController *>(nav->atas());
    QVERIFY(c);
    QCOMPARE(c->sesi().username, u"kasir"_s);
    QTRY_COMPARE(c->jumlahDraf(), 3);
    c->tutup();
    QCOMPARE(nav->kedalaman(), 0);
    delete nav;
}

// Needs only a QCoreApplication: controllers and models are tested here, and no window is opened.
QTEST_GUILESS_MAIN(TstDraf)
#include "tst_draf.moc"
