// The booking list and its detail drawer through their controllers, against nexora-sim.
#include "pesan.h"
#include "auth_service.h"
#include "booking_detail_controller.h"
#include "booking_list_controller.h"
#include "config.h"
#include "errors.h"
#include "home_controller.h"
#include "local_store.h"
#include "navigator.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "bantu.h"
#include "cermin_model.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using daftarBooking::Kolom;

namespace {

// The tests' fixed today, the same day the simulator gets through --today, so the expected dates
// hold on whatever day the tests run. Changing one of the two without the other shifts the periods
// away from the demo data.
const QDate hariIni(2025, 3, 10);

BookingRingkas ringkas(const char *json)
{
    return BookingRingkas::fromJson(Json::parse(json));
}

// The list a test controls exactly, instead of the generated demo data.
BookingListController::FungsiMuat daftarTetap(QList<BookingRingkas> l)
{
    // The three arguments go unused, so every load gives the same rows whatever period or project
    // is chosen. The body has no co_await and a QCoro task starts running at once, so the captured
    // list is read while the lambda is still there.
    return [l](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        co_return l;
    };
}

// One answer per load, in turn; a missing list stands for a failed load.
BookingListController::FungsiMuat berurutan(QList<std::optional<QList<BookingRingkas>>> jawaban)
{
    // Held through a shared pointer because a lambda's call operator is const and could not take
    // from a list captured by value; copies of the lambda also draw on the same remaining answers.
    auto sisa = std::make_shared<QList<std::optional<QList<BookingRingkas>>>>(std::move(jawaban));
    return [sisa](QString, std::optional<QDate>, std::optional<QDate>) -> QCoro::Task<QList<BookingRingkas>> {
        // Taken before the check below, so a failed load uses up its turn too. takeFirst() needs a
        // non-empty list: a test must supply an answer for every load it causes.
        const auto j = sisa->takeFirst();
        if (!j)
            throw ApiException(u"Respon server tidak valid (HTTP 500)."_s);
        co_return *j;
    };
}

// `n` bookings of the list named `nama`; every other customer is a Budi, the methods go round.
QList<BookingRingkas> bernama(const QString &nama, int n, const QStringList &cara = {u"KPR"_s})
{
    // With the name "x" and the methods KPR and Cash, i = 3 gives id "x-3", number "BK-x-3", date
    // 2025-03-04, customer "Ani 3", method Cash and total 103.
    QList<BookingRingkas> l;
    for (int i = 0; i < n; ++i) {
        Json j;
        j["book_id"] = (nama + u'-' + QString::number(i)).toStdString();
        j["book_no"] = (u"BK-"_s + nama + u'-' + QString::number(i)).toStdString();
        // The dates run from 1 to 9 March and then repeat, so a list of more than nine rows has
        // ties on the date. Tests that compare rows sorted by date must allow for that.
        j["book_tgl"] = QDate(2025, 3, 1).addDays(i % 9).toString(Qt::ISODate).toStdString();
        // Even indexes are Budi, so an even `n` has exactly n / 2 of them; muatGagalLaluDaftarLain
        // counts on this.
        j["cus_nm"] = ((i % 2 ? u"Ani "_s : u"Budi "_s) + QString::number(i)).toStdString();
        // `cara` must not be empty, or the modulo divides by zero. With two methods, every Budi
        // gets the first and every Ani the second.
        j["crbyr_nama"] = cara[i % cara.size()].toStdString();
        j["nom_jual_total"] = std::to_string(100 + i);
        j["book_cancel"] = "0";
        j["status_label"] = "Booking";
        l.append(BookingRingkas::fromJson(j));
    }
    return l;
}

// Four rows, with the edge cases spread over them: BK-1 is cancelled, BK-3 has no date, and BK-4
// has a total of 0 beside a "book_nom_jual" of 400 and a status code, 9, that no status chip
// counts. BK-1 and BK-2 share a customer, BK-1 and BK-3 a block. Many expected values below are
// worked out from these rows, so a change here reaches several tests.
QList<BookingRingkas> contoh()
{
    return {
        ringkas(R"({"book_id":"1","book_no":"BK-1","book_tgl":"2025-03-01","cus_nm":"Budi","sprop_blok":"A1",
                   "crbyr_nama":"KPR","nom_jual_total":"300","book_cancel":"1","status_label":"Batal"})"),
        ringkas(R"({"book_id":"2","book_no":"BK-2","book_tgl":"2025-03-05","cus_nm":"Budi","sprop_blok":"B2",
                   "crbyr_nama":"Cash","nom_jual_total":"100","book_cancel":"0","status_label":"Booking"})"),
        ringkas(R"({"book_id":"3","book_no":"BK-3","cus_nm":"Ani","sprop_blok":"A1",
                   "crbyr_nama":"KPR","nom_jual_total":"200","book_cancel":"2","status_label":"Kontrak"})"),
        ringkas(R"({"book_id":"4","book_no":"BK-4","book_tgl":"2025-02-01","cus_nm":"Citra","sprop_blok":"C3",
                   "crbyr_nama":"KPR","nom_jual_total":"0","book_nom_jual":"400","book_cancel":"9","status_label":"?"})"),
    };
}

// Reads through the model's role, as a view would, so the result reflects the search, the chosen
// chips and the sort order.
QStringList nomorTampil(BookingListController &c)
{
    QStringList n;
    for (int i = 0; i < c.model()->rowCount(); ++i)
        n.append(c.model()->data(c.model()->index(i), BookingListModel::NomorRole).toString());
    return n;
}

// The first count is that of "Semua", the others follow in chip order. The way through double is
// exact for whole numbers up to 2^53.
QList<qint64> jumlahChip(BookingListController &c)
{
    QList<qint64> n;
    for (const QVariant &v : c.statusChips())
        n.append(qint64(v.toMap().value(u"jumlah"_s).toDouble()));
    return n;
}

// Turns one request of the simulator's log, whose "fields" is an array of [name, value] pairs,
// into a map. A name sent twice keeps its last value, and a field that was not sent reads as an
// empty string, just like one sent empty.
QMap<QString, QString> medan(const QJsonValue &permintaan)
{
    QMap<QString, QString> m;
    for (const QJsonValue &p : permintaan.toObject().value(u"fields"_s).toArray())
        m.insert(p.toArray().at(0).toString(), p.toArray().at(1).toString());
    return m;
}

// Flattens the detail into one text line per row, so a whole drawer can be compared as a list. The
// prefix "# " marks a section heading and an instalment has exactly three " | ", as in "1 | UM |
// 01/04/2025 | Rp 10"; detailDariSim finds its rows by both. Rows of other kinds are left out.
QStringList barisDetail(const BookingDetailModel *m)
{
    QStringList l;
    for (const BookingDetailModel::Baris &b : m->semua()) {
        if (b.jenis == u"kop")
            l.append(u"# "_s + b.judul);
        else if (b.jenis == u"baris")
            l.append(b.label + u": "_s + b.nilai);
        else if (b.jenis == u"termin")
            l.append(b.nomor + u" | "_s + b.teks + u" | "_s + b.tanggal + u" | "_s + b.jumlah);
        else if (b.jenis == u"dokumen")
            l.append((b.ada ? u"[x] "_s : u"[ ] "_s) + b.teks + (b.wajib ? u" (wajib)"_s : QString()));
        else if (b.jenis == u"hadiah")
            l.append(u"hadiah: "_s + b.nilai);
    }
    return l;
}

} // namespace

// Drives the controllers without any QML. Tests of filtering, sorting and counting put in a loader
// with a fixed list; those of requests, errors and offline use go through the simulator.
// Simulator, credential store, data folder and session are shared by all tests, so a test that
// adds a fault or changes the API address relies on init() to undo it before the next one.
class TstBookingLayar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void marginSisi_data();
    void marginSisi();
    void periodeDiminta_data();
    void periodeDiminta();
    void rentangKustom();
    void hitunganDanCari();
    void barisDiberitahukan();
    void caraBayarDuaOpsi();
    void urutan();
    void tanpaTanggal();
    void daftarLamaTetapSaatMuatUlang();
    void daftarLamaLepasSaatJawabanTiba();
    void gagalLaluCobaLagi();
    void muatGagalLaluDaftarLain_data();
    void muatGagalLaluDaftarLain();
    void caraBayarSetelahMuatUlang_data();
    void caraBayarSetelahMuatUlang();
    void offlineDariJawabanTersimpan();
    void eksporCsv();
    void bukaDariBeranda();
    void detailDariSim();
    void isiDetail();
    void salinNomor();

private:
    // Without `f` the controller keeps its own loader, which asks the simulator; with it, the list
    // comes from the test.
    std::unique_ptr<BookingListController> buat(BookingListController::FungsiMuat f = {});

    NexoraSim m_sim{{u"--today"_s, u"2025-03-10"_s}};
    KredensialMemori m_kunci;
    QTemporaryDir m_data;
    UserSession m_sesi;
};

// The order counts: the address is known once the simulator runs, and the credential store and
// data folder are replaced before the login, which is the first call to use the session services.
void TstBookingLayar::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    localstore::setDirektoriData(m_data.path());
    m_sesi = tunggu(AuthService().login(u"QTN"_s, u"admin"_s, u"admin123"_s)).session;
}

// The instance is a plain pointer to a member of this object, so it is taken back before the
// object goes and the pointer would dangle.
void TstBookingLayar::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
    localstore::setDirektoriData(QString());
}

// Runs before every test function and every data row. A test that fails returns early and may
// leave a fault or an unreachable address behind; both are reset here rather than at the end of
// each test.
void TstBookingLayar::init()
{
    m_sim.clearFaults();
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
}

std::unique_ptr<BookingListController> TstBookingLayar::buat(BookingListController::FungsiMuat f)
{
    auto c = std::make_unique<BookingListController>(m_sesi);
    // Set before the caller runs mulai(), because the first load already works out its period from
    // today.
    c->setHariIni([] { return hariIni; });
    if (f)
        c->setFungsiMuat(std::move(f));
    return c;
}

// At 1600 a margin of 152 on both sides leaves 1296 for the content, the same as 1360 with margins
// of 32. So 1360 is the last width that still has the smallest margin, and 1200 shows that it does
// not shrink below 32.
void TstBookingLayar::marginSisi_data()
{
    QTest::addColumn<double>("lebar");
    QTest::addColumn<double>("sisi");
    QTest::newRow("1600") << 1600.0 << 152.0;
    QTest::newRow("1360 belum") << 1360.0 << 32.0;
    QTest::newRow("1200") << 1200.0 << 32.0;
}

void TstBookingLayar::marginSisi()
{
    QFETCH(double, lebar);
    QFETCH(double, sisi);
    QCOMPARE(BookingListController::marginSisi(lebar), sisi);
}

// Both end days count: seven days up to 10 March begin on 4 March, and thirty begin on 9 February,
// with 20 days in February and 10 in March.
void TstBookingLayar::periodeDiminta_data()
{
    QTest::addColumn<int>("periode");
    QTest::addColumn<QString>("isPeriode");
    QTest::addColumn<QString>("awal");
    QTest::addColumn<QString>("akhir");
    QTest::newRow("7 hari") << int(Periode::hari7) << u"1"_s << u"2025-03-04"_s << u"2025-03-10"_s;
    QTest::newRow("30 hari") << int(Periode::hari30) << u"1"_s << u"2025-02-09"_s << u"2025-03-10"_s;
    QTest::newRow("bulan ini") << int(Periode::bulanIni) << u"1"_s << u"2025-03-01"_s << u"2025-03-10"_s;
    QTest::newRow("tahun ini") << int(Periode::tahunIni) << u"1"_s << u"2025-01-01"_s << u"2025-03-10"_s;
    // Without a period the flag is "0" and both dates go out empty.
    QTest::newRow("semua") << int(Periode::semua) << u"0"_s << QString() << QString();
}

void TstBookingLayar::periodeDiminta()
{
    QFETCH(int, periode);
    QFETCH(QString, isPeriode);
    QFETCH(QString, awal);
    QFETCH(QString, akhir);
    auto c = buat();
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    // Counted after the first load has ended, so the comparison below sees just the request the
    // chip makes. The log belongs to the shared simulator and also holds requests of earlier
    // tests.
    const qsizetype sebelum = m_sim.requests(u"Booking/getAll"_s).size();
    c->pilihPeriode(periode);
    QTRY_VERIFY(!c->memuat());
    const QJsonArray log = m_sim.requests(u"Booking/getAll"_s);
    QCOMPARE(log.size(), sebelum + 1);
    const auto f = medan(log.last());
    QCOMPARE(f.value(u"is_periode"_s), isPeriode);
    QCOMPARE(f.value(u"tanggal_awal"_s), awal);
    QCOMPARE(f.value(u"tanggal_akhir"_s), akhir);
    QCOMPARE(f.value(u"prj_id"_s), QString());
    QVERIFY(c->adaDaftar());
    QVERIFY(c->galat().isEmpty());
    // The same chip again loads again.
    c->pilihPeriode(periode);
    QTRY_VERIFY(!c->memuat());
    QCOMPARE(m_sim.requests(u"Booking/getAll"_s).size(), sebelum + 2);
}

void TstBookingLayar::rentangKustom()
{
    auto c = buat(daftarTetap(contoh()));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    // Both spies are made after the first load, so they record just what follows; an empty `muat`
    // then proves that asking for a range started no load.
    QSignalSpy minta(c.get(), &BookingListController::mintaRentang);
    QSignalSpy muat(c.get(), &BookingListController::memuatChanged);

    // Asking opens the picker with the last 30 days; cancelling sends nothing back: nothing changes.
    c->pilihPeriode(int(Periode::kustom));
    QCOMPARE(minta.size(), 1);
    // Thirty days back from 10 March is 8 February, one day earlier than the 9 February that the
    // 30-day chip sends.
    QCOMPARE(minta[0][0].toDate(), QDate(2025, 2, 8));
    QCOMPARE(minta[0][1].toDate(), hariIni);
    QCOMPARE(minta[0][2].toDate(), QDate(2018, 1, 1));
    QCOMPARE(minta[0][3].toDate(), QDate(2026, 1, 1));
    QCOMPARE(c->periode(), Periode::hari30);
    QCOMPARE(muat.size(), 0);
    QCOMPARE(c->periodeChips().last().toMap().value(u"label"_s).toString(), u"Pilih Tanggal"_s);

    // The dates are passed in reverse on purpose: the label below shows them in order, so the
    // controller has to swap them.
    c->terapkanRentang(QDate(2025, 3, 31), QDate(2025, 3, 1));
    QCOMPARE(c->periode(), Periode::kustom);
    QTRY_VERIFY(!c->memuat());
    QCOMPARE(c->periodeChips().last().toMap().value(u"label"_s).toString(), u"01/03/2025 – 31/03/2025"_s);
    QVERIFY(c->periodeChips().last().toMap().value(u"dipilih"_s).toBool());

    // The next ask starts from the chosen range.
    c->pilihPeriode(int(Periode::kustom));
    QCOMPARE(minta.last()[0].toDate(), QDate(2025, 3, 1));
    QCOMPARE(minta.last()[1].toDate(), QDate(2025, 3, 31));
}

void TstBookingLayar::hitunganDanCari()
{
    auto c = buat(daftarTetap(contoh()));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    // "Semua" counts 4 but the status chips add up to 3, because the code of BK-4 belongs to none
    // of them.
    QCOMPARE(jumlahChip(*c), (QList<qint64>{4, 1, 1, 1, 0}));
    QCOMPARE(c->jumlahBooking(), 4.0);
    // 300 + 100 + 200 + 400 = 1000; the cancelled BK-1 counts towards the sum as well.
    QCOMPARE(c->totalNilai(), 1000.0); // "book_nom_jual" stands in for a total of 0

    // The query budi a1 keeps Budi in A1 and drops Budi in B2.
    c->setCari(u"  budi a1 "_s);
    QCOMPARE(c->cari(), u"  budi a1 "_s); // the field keeps what was typed
    // Each word may match a different field, here the customer and the block, and neither letter
    // case nor the spaces around the query matter.
    QCOMPARE(nomorTampil(*c), QStringList{u"BK-1"_s});

    // Status Batal with a search: "Semua" counts the search's rows, each status its own among them.
    c->setCari(u"budi"_s);
    c->pilihStatus(int(StatusBooking::batal));
    // "budi" finds BK-1, cancelled, and BK-2, booked, so the chips still show 2 in all although
    // the status leaves one row. Chips are counted before the status is applied.
    QCOMPARE(jumlahChip(*c), (QList<qint64>{2, 1, 1, 0, 0}));
    QCOMPARE(nomorTampil(*c), QStringList{u"BK-1"_s});
    // The summary, unlike the chips, is counted after the status is applied: the one row left is
    // cancelled, so there is no active booking.
    QCOMPARE(c->jumlahBooking(), 1.0);
    QCOMPARE(c->bookingAktif(), 0.0);

    // An unknown status code shows under "Semua" only and disappears when a status is chosen.
    c->setCari(QString());
    c->pilihStatus(int(StatusBooking::batal)); // the same chip again clears it
    QVERIFY(!c->status());
    QVERIFY(nomorTampil(*c).contains(u"BK-4"_s));
    c->pilihStatus(int(StatusBooking::kontrak));
    QCOMPARE(nomorTampil(*c), QStringList{u"BK-3"_s});
    QCOMPARE(c->jumlahKontrak(), 1.0);

    c->setCari(u"tidak ada"_s);
    QCOMPARE(c->model()->rowCount(), 0);
    // daftarKosong() is about the loaded list, which still has four rows, and not about a search
    // that finds nothing. The export goes by the rows shown and is therefore off.
    QVERIFY(!c->daftarKosong());
    QVERIFY(!c->bisaEkspor());
}

// Typing, deleting, a chip and a column click on a list whose matches are scattered: the rows a
// view refreshes from the model's signals alone show the rows the model holds.
void TstBookingLayar::barisDiberitahukan()
{
    // Three hundred rows with Budi on every second one, so a search takes out or puts back many
    // separate ranges. Wrong row numbers in the signals would show up here, where one block of
    // matches could hide them.
    QList<BookingRingkas> l = bernama(u"x"_s, 300, {u"KPR"_s, u"Cash"_s});
    auto c = buat(daftarTetap(l));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    // Made after the load, as it copies the rows it finds at that moment. Its connections last as
    // long as the model and point back at the mirror, so the model must not change once the mirror
    // is gone.
    CerminModel cermin(c->model(), BookingListModel::NomorRole);
    // Compares after every single step, since a later model reset would refill the mirror and
    // cover up an earlier mistake. A failed check returns from this lambda alone, so the steps go
    // on and each failure names its own.
    const auto sama = [&](const QString &langkah) {
        QVERIFY2(cermin.isi == cermin.model(), qPrintable(langkah));
    };
    // The queries narrow and widen in turn. Going from "budi 2" to "2" drops the front of the
    // text, and the empty query at the end brings all rows back.
    for (const QString &q : {u"b"_s, u"bu"_s, u"budi"_s, u"budi 1"_s, u"budi 12"_s, u"budi 1"_s, u"budi"_s, u"budi 2"_s,
                             u"budi 28"_s, u"budi 2"_s, u"2"_s, u""_s}) {
        c->setCari(q);
        sama(q);
    }
    c->setCari(u"1"_s);
    c->pilihStatus(int(StatusBooking::booking));
    sama(u"status"_s);
    c->pilihCaraBayar(u"Cash"_s);
    sama(u"cara bayar"_s);
    // The total is clicked twice to reverse its direction, so the rows move without any being
    // added or removed.
    for (const Kolom k : {Kolom::konsumen, Kolom::total, Kolom::total, Kolom::tanggal}) {
        c->klikKolom(int(k));
        sama(u"kolom "_s + QString::number(int(k)));
    }
    c->pilihCaraBayar(QString());
    c->setCari(u"ani 1"_s);
    sama(u"ani 1"_s);
}

void TstBookingLayar::caraBayarDuaOpsi()
{
    // Both rows are paid by KPR. With a single method there is nothing to choose between, so no
    // options are offered.
    QList<BookingRingkas> satu{contoh()[0], contoh()[2]};
    auto c = buat(daftarTetap(satu));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    QVERIFY(c->caraBayarOpsi().isEmpty());

    auto d = buat(daftarTetap(contoh()));
    d->mulai();
    QTRY_VERIFY(d->adaDaftar());
    // Each method is listed once and in alphabetical order, although KPR comes first in the list
    // and appears three times.
    QCOMPARE(d->caraBayarOpsi(), (QStringList{u"Cash"_s, u"KPR"_s}));
    d->pilihCaraBayar(u"Cash"_s);
    QCOMPARE(nomorTampil(*d), QStringList{u"BK-2"_s});
    // The search and status chips still count within the chosen method.
    QCOMPARE(jumlahChip(*d).first(), qint64(1));
    // Choosing the same method again clears it, so all four rows return.
    d->pilihCaraBayar(u"Cash"_s);
    QCOMPARE(d->model()->rowCount(), 4);
}

void TstBookingLayar::urutan()
{
    auto c = buat(daftarTetap(contoh()));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    // Before any click the newest date comes first: 5 March, 1 March, 1 February, then the row
    // without a date.
    QCOMPARE(nomorTampil(*c), (QStringList{u"BK-2"_s, u"BK-1"_s, u"BK-4"_s, u"BK-3"_s}));

    c->klikKolom(int(Kolom::total));
    QCOMPARE(c->kolom(), int(Kolom::total));
    QVERIFY(c->turun());
    // The totals in order are 400, 300, 200 and 100; BK-4 leads because it sorts by the amount
    // that replaces its 0.
    QCOMPARE(nomorTampil(*c), (QStringList{u"BK-4"_s, u"BK-1"_s, u"BK-3"_s, u"BK-2"_s}));
    c->klikKolom(int(Kolom::total));
    QVERIFY(!c->turun());
    QCOMPARE(nomorTampil(*c), (QStringList{u"BK-2"_s, u"BK-3"_s, u"BK-1"_s, u"BK-4"_s}));
    // A first click on the customer sorts ascending, whereas a first click on the total sorts
    // descending: each column has its own starting direction.
    c->klikKolom(int(Kolom::konsumen));
    QVERIFY(!c->turun());
    // Just the two ends are checked, as BK-1 and BK-2 have the same customer and their order is
    // not what this test is about.
    QCOMPARE(nomorTampil(*c).first(), u"BK-3"_s); // Ani
    QCOMPARE(nomorTampil(*c).last(), u"BK-4"_s);  // Citra
}

// A missing date sorts as older than every real one: last while the newest come first, and first
// once a click on the date column turns the order round.
void TstBookingLayar::tanpaTanggal()
{
    auto c = buat(daftarTetap(contoh()));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    QCOMPARE(nomorTampil(*c).last(), u"BK-3"_s);
    c->klikKolom(int(Kolom::tanggal));
    QCOMPARE(nomorTampil(*c).first(), u"BK-3"_s);
}

void TstBookingLayar::daftarLamaTetapSaatMuatUlang()
{
    auto c = buat();
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    const int baris = c->model()->rowCount();
    QVERIFY(baris > 0);
    QVERIFY(c->statusBaris().contains(u"diperbarui "_s));
    // Holds back a single answer by 500 ms, so the reload lasts long enough to look at the list
    // meanwhile. With a count of 1, later requests are not delayed.
    QVERIFY(m_sim.addFault(QJsonObject{{u"path"_s, u"Booking/getAll"_s}, {u"kind"_s, u"delay"_s},
                                        {u"delay_ms"_s, 500}, {u"count"_s, 1}}));
    c->segarkan();
    QVERIFY(c->memuat());
    // 150 ms lies well within the delay of 500 ms. The check right after it proves the answer is
    // still awaited, which the checks on the old list depend on.
    QTest::qWait(150);
    QVERIFY(c->memuat());
    QVERIFY(c->adaDaftar());
    QCOMPARE(c->model()->rowCount(), baris);
    QVERIFY(!c->statusBaris().contains(u"diperbarui"_s));
    QTRY_VERIFY(!c->memuat());
    QCOMPARE(c->model()->rowCount(), baris);
}

// The old list stays through the wait, and goes once the answer is here, before the new one is
// read: a reload never holds both big lists at once.
void TstBookingLayar::daftarLamaLepasSaatJawabanTiba()
{
    auto c = buat();
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(c->adaDaftar());
    const int baris = c->model()->rowCount();
    QList<std::pair<bool, int>> keadaan; // adaDaftar and the rows shown at each change, while loading
    bool diThreadLain = false;
    // A direct connection runs the lambda in the thread that emits and at that very moment. A
    // queued one would run later on the UI thread, so it would miss the state in between and could
    // not reveal a change made from another thread.
    connect(
        c.get(), &BookingListController::daftarChanged, c.get(),
        [&] {
            diThreadLain |= QThread::currentThread() != c->thread();
            if (c->memuat())
                keadaan.append({c->adaDaftar(), c->model()->rowCount()});
        },
        Qt::DirectConnection);
    c->segarkan();
    QTRY_VERIFY(!c->memuat());
    // Exactly one change while loading, with no list and no rows. Had the new list been shown
    // before loading ended, a second entry with its rows would be here.
    QCOMPARE(keadaan, (QList<std::pair<bool, int>>{{false, 0}}));
    // The model is the view's: it changes on the UI thread only.
    QVERIFY(!diThreadLain);
    QCOMPARE(c->model()->rowCount(), baris);
}

void TstBookingLayar::gagalLaluCobaLagi()
{
    // Added before the controller starts, so the first load gets an HTML page with status 500. The
    // fault is used up by then, and the retry below gets a real answer.
    QVERIFY(m_sim.addFault(QJsonObject{{u"path"_s, u"Booking/getAll"_s}, {u"kind"_s, u"html"_s},
                                        {u"status"_s, 500}, {u"count"_s, 1}}));
    auto c = buat();
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(!c->adaDaftar());
    QCOMPARE(c->galat(), u"Respon server tidak valid (HTTP 500)."_s);
    QVERIFY(!c->diperbarui());
    QVERIFY(!c->bisaEkspor());
    c->segarkan();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(c->adaDaftar());
    QVERIFY(c->galat().isEmpty());
    QVERIFY(c->diperbarui());
}

// Both directions matter: anything kept from the old list would point past the end of a smaller
// new one, or leave part of a larger one out.
void TstBookingLayar::muatGagalLaluDaftarLain_data()
{
    QTest::addColumn<int>("pertama");
    QTest::addColumn<int>("kedua");
    QTest::newRow("lebih kecil") << 6000 << 300;
    QTest::newRow("lebih besar") << 300 << 6000;
}

void TstBookingLayar::muatGagalLaluDaftarLain()
{
    QFETCH(int, pertama);
    QFETCH(int, kedua);
    const QList<BookingRingkas> baru = bernama(u"B"_s, kedua);
    // Three answers for three loads: the first list, a failure, then the new list under other
    // names, so a row left over from the first would be noticed.
    auto c = buat(berurutan({bernama(u"A"_s, pertama), std::nullopt, baru}));
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    c->setCari(u"budi"_s);
    // Every second customer is a Budi, which makes 3000 of 6000 or 150 of 300. The search stays
    // set through both reloads.
    QCOMPARE(c->model()->rowCount(), pertama / 2);
    c->segarkan();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(!c->adaDaftar());
    c->segarkan();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(c->adaDaftar());

    // What is shown, searched and counted comes from the new list alone.
    for (const QString &cari : {u"budi"_s, u"budi 1"_s, u"budi 12"_s, u"budi"_s, QString()}) {
        c->setCari(cari);
        // The expected rows are computed from the new list on its own, with no status or method
        // and the newest date first, which is how this controller stands after loading.
        const daftarBooking::Tampilan t =
            daftarBooking::tampilan(baru, daftarBooking::FilterBooking{cari, {}, {}}, Kolom::tanggal, true);
        QStringList diharap;
        for (const BookingRingkas &b : t.baris)
            diharap.append(b.nomor());
        QStringList tampil = nomorTampil(*c);
        QCOMPARE(tampil.size(), diharap.size());
        // Both sides are sorted because dates repeat every nine rows; the test compares which rows
        // are shown, not how ties are ordered.
        tampil.sort();
        diharap.sort();
        QCOMPARE(tampil, diharap);
        QCOMPARE(jumlahChip(*c).first(), t.chip.semua);
        QCOMPARE(c->totalNilai(), double(t.ringkasan.totalNilai));
    }
}

void TstBookingLayar::caraBayarSetelahMuatUlang_data()
{
    QTest::addColumn<QStringList>("caraBaru");
    QTest::addColumn<QString>("tetapDipilih");
    QTest::newRow("masih ada") << QStringList{u"KPR"_s, u"Cash"_s} << u"Cash"_s;
    // "Cash Bertahap" begins with the chosen "Cash", so this row also shows that the choice is
    // matched whole and not by its beginning.
    QTest::newRow("tidak ada lagi") << QStringList{u"KPR"_s, u"Cash Bertahap"_s} << QString();
    // One method alone gets no chip, so nothing could clear the choice.
    QTest::newRow("tinggal satu") << QStringList{u"Cash"_s} << QString();
}

void TstBookingLayar::caraBayarSetelahMuatUlang()
{
    QFETCH(QStringList, caraBaru);
    QFETCH(QString, tetapDipilih);
    const QList<BookingRingkas> baru = bernama(u"B"_s, 12, caraBaru);
    auto c = buat(berurutan({bernama(u"A"_s, 12, {u"KPR"_s, u"Cash"_s}), baru}));
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    c->pilihCaraBayar(u"Cash"_s);
    // The two methods alternate over 12 rows, so 6 are Cash.
    QCOMPARE(c->model()->rowCount(), 6);
    c->segarkan();
    QTRY_VERIFY(!c->memuat());
    QCOMPARE(c->caraBayarDipilih(), tetapDipilih);
    // With the choice kept, the 6 Cash rows of the new list match; with it dropped, all 12 do. The
    // last check rules out an empty list caused by a filter the user can no longer see.
    int cocok = 0;
    for (const BookingRingkas &b : baru)
        cocok += tetapDipilih.isEmpty() || b.caraBayar() == tetapDipilih;
    QCOMPARE(c->model()->rowCount(), cocok);
    QVERIFY(c->model()->rowCount() > 0);
}

void TstBookingLayar::offlineDariJawabanTersimpan()
{
    // The project filter makes a request of its own, with its own stored answer.
    {
        auto c = buat();
        c->mulai();
        QTRY_VERIFY(!c->memuat());
        // The project names arrive separately from the bookings, and index 1 is valid only once
        // there are at least two.
        QTRY_VERIFY(c->proyekNama().size() > 1);
        c->pilihProyek(1);
        QTRY_VERIFY(!c->memuat());
        QVERIFY(c->adaDaftar());
        QVERIFY(!c->statusOffline());
    }
    // Waits for an empty job sent through the local store, so that the answer received above has
    // been written before the tests below read it back.
    tunggu(localstore::_serial([] {}));

    QVERIFY(config::setApiUrl(QUrl(u"http://127.0.0.1:9/api"_s)));
    auto c = buat();
    c->setHariIni([] { return QDate(2020, 1, 1); }); // a period never asked for: nothing stored
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    // Nothing stored for all projects: the failure block with the request layer's message.
    QVERIFY(!c->adaDaftar());
    QVERIFY(c->galat().startsWith(u"Tidak dapat terhubung ke server."_s));

    // Starts online, since it needs the project names, and loses the connection just before
    // choosing the project. Its request then has the same project and dates as the one in the
    // first block, so the answer stored there can be used.
    auto d = buat();
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    d->mulai();
    QTRY_VERIFY(!d->memuat());
    QTRY_VERIFY(d->proyekNama().size() > 1);
    QVERIFY(config::setApiUrl(QUrl(u"http://127.0.0.1:9/api"_s)));
    d->pilihProyek(1);
    QTRY_VERIFY(!d->memuat());
    QVERIFY(d->adaDaftar());
    QVERIFY(d->statusOffline());
    QVERIFY2(d->statusBaris().contains(u"  ·  offline, data "_s), qPrintable(d->statusBaris()));
    QVERIFY(!d->statusBaris().contains(u"diperbarui"_s));

    // Back online, the line says when the list was loaded.
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    d->segarkan();
    QTRY_VERIFY(!d->memuat());
    QVERIFY(!d->statusOffline());
    QVERIFY(d->statusBaris().contains(u"  ·  diperbarui "_s));
}

void TstBookingLayar::eksporCsv()
{
    auto c = buat(daftarTetap(contoh()));
    c->mulai();
    QTRY_VERIFY(c->adaDaftar());
    c->setCari(u"budi"_s);
    QTemporaryDir dir;
    // Given without an extension; the file is then opened with ".csv", which the export has to
    // add.
    const QString path = dir.filePath(u"ekspor"_s);
    QVERIFY(tunggu(c->_ekspor(path)));
    QFile f(path + u".csv"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray isi = f.readAll();
    QCOMPARE(isi, daftarBooking::csv(c->susunan()->daftar(), c->hasil().baris, c->hasil().ringkasan));
    // Eight line ends in all, of which the 2 are the rows the search leaves, BK-1 and BK-2.
    QCOMPARE(isi.count("\r\n"), 1 + 2 + 1 + 4);

    // A failure says what to do about it, in Indonesian, and nothing is reported as written.
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    QVERIFY(!tunggu(c->_ekspor(dir.filePath(u"tidak/ada/folder.csv"_s))));
    // The message names the missing folder, not the file that was asked for.
    QCOMPARE(pesan.last().at(0).toString(),
             u"Gagal menyimpan file: folder "_s + dir.filePath(u"tidak/ada"_s) + u" tidak ada."_s);
    QDir(dir.path()).mkdir(u"terkunci"_s);
    // The owner may read and enter the folder but not write to it, so the export fails for a
    // different reason than above and gets a message of its own.
    QFile::setPermissions(dir.filePath(u"terkunci"_s), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.filePath(u"terkunci"_s)).isWritable())
        return; // root writes anywhere
    QVERIFY(!tunggu(c->_ekspor(dir.filePath(u"terkunci/booking.csv"_s))));
    QCOMPARE(pesan.last().at(0).toString(), u"Gagal menyimpan file: tidak ada izin menulis di folder itu. Pilih folder lain."_s);
}

void TstBookingLayar::bukaDariBeranda()
{
    // A new navigator starts with no pages, so the depths below do not depend on what other tests
    // opened.
    Navigator::pasang(new Navigator(nullptr));
    HomeController h;
    h.buka(m_sesi);
    h.bukaBooking();
    QCOMPARE(Navigator::instance()->kedalaman(), 1);
    QCOMPARE(Navigator::instance()->halamanDi(0), Navigator::halaman(u"BookingListScreen"_s));
    // The cast gives null for a controller of any other class, so the check below also proves
    // which page was opened.
    auto *c = qobject_cast<BookingListController *>(Navigator::instance()->atas());
    QVERIFY(c);
    QVERIFY(c->memuat());
    QTRY_VERIFY(!c->memuat());
    c->tutup();
    QCOMPARE(Navigator::instance()->kedalaman(), 0);
}

void TstBookingLayar::detailDariSim()
{
    auto c = buat();
    c->mulai();
    QTRY_VERIFY(!c->memuat());
    QVERIFY(c->model()->rowCount() >= 2);
    QSignalSpy drawer(c.get(), &BookingListController::mintaDrawer);
    BookingDetailController *d = c->detail();
    // The count before the first opening; every check below adds the requests made since, which
    // tells a kept detail from one that was asked for again.
    const qsizetype sebelum = m_sim.requests(u"Booking/getById"_s).size();

    c->buka(0);
    QCOMPARE(drawer.size(), 1);
    // The header is there at once, from the row.
    QCOMPARE(d->nomor(), c->model()->data(c->model()->index(0), BookingListModel::NomorRole).toString());
    QCOMPARE(d->keadaan(), int(BookingDetailController::Memuat));
    QTRY_COMPARE(d->keadaan(), int(BookingDetailController::Siap));
    QCOMPARE(d->model()->semua().first().judul, u"Konsumen"_s);
    // The drawer goes on past "Marketing": the schedule with one row per instalment.
    const QStringList baris = barisDetail(d->model());
    const auto kop = std::find_if(baris.begin(), baris.end(),
                                  [](const QString &b) { return b.startsWith(u"# Jadwal Pembayaran · "_s); });
    QVERIFY2(kop != baris.end(), qPrintable(baris.join(u'\n')));
    // From "# Jadwal Pembayaran · 3 termin" the first section() leaves "3 termin" and the second
    // "3". A text that is no number gives 0 and fails the next check.
    const int termin = kop->section(u"· "_s, 1).section(u' ', 0, 0).toInt();
    QVERIFY(termin > 0);
    // The schedule ends at the next heading or, if it comes last, at the end of the list. The rows
    // strictly between are then akhir - kop - 1, which must equal the number in the heading.
    const auto akhir = std::find_if(kop + 1, baris.end(), [](const QString &b) { return b.startsWith(u"# "_s); });
    QCOMPARE(int(akhir - kop - 1), termin);
    QVERIFY(std::all_of(kop + 1, akhir, [](const QString &b) { return b.count(u" | "_s) == 3; }));

    // The same booking keeps its detail; another one asks again.
    c->buka(0);
    QCOMPARE(d->keadaan(), int(BookingDetailController::Siap));
    QCOMPARE(m_sim.requests(u"Booking/getById"_s).size(), sebelum + 1);
    c->buka(1);
    QCOMPARE(d->keadaan(), int(BookingDetailController::Memuat));
    QTRY_COMPARE(d->keadaan(), int(BookingDetailController::Siap));
    QCOMPARE(m_sim.requests(u"Booking/getById"_s).size(), sebelum + 2);

    // Not found, then "Coba lagi" asks again.
    d->tampilkan(ringkas(R"({"book_id":"tidak-ada","book_no":"X"})"));
    QTRY_COMPARE(d->keadaan(), int(BookingDetailController::Gagal));
    QCOMPARE(d->galat(), u"Booking tidak ditemukan."_s);
    d->cobaLagi();
    QCOMPARE(d->keadaan(), int(BookingDetailController::Memuat));
    QTRY_COMPARE(d->keadaan(), int(BookingDetailController::Gagal));
    // Two more than before: the unknown booking was asked for once when shown and once more on the
    // retry.
    QCOMPARE(m_sim.requests(u"Booking/getById"_s).size(), sebelum + 4);
}

void TstBookingLayar::isiDetail()
{
    // The row brings the dates, the unit and the status colour, the detail below the rest. Its
    // category is "-", which counts as missing, so the drawer shows the tag "Hook" instead.
    const BookingRingkas b = ringkas(R"({"book_id":"77","book_no":"BK-0012","book_tgl":"2025-03-04",
        "book_jthtempo":"2025-03-11","sprop_blok":"A1","sprop_cluster":"Anggrek","tp_nm":"Tipe 36",
        "subkategori_nama":"-","tags_title":"Hook","status_label":"Booking","status_warna":"#2E7D32"})");
    // Holds the awkward cases: an empty mobile number that gives way to the telephone "022", an
    // instalment whose amount of 0 gives way to the key spelled "bookd_subTotal", instalments out
    // of order, a line break inside a name and a note of blanks only.
    const Json j = Json::parse(R"({"cus_nm":"Budi","cus_hp":"","cus_telp":"022","prj_nm":"Green Hill",
        "crbyr_nama":"KPR","cr_byr":"42","book_nom_jual":"0","book_disc":"0","book_ppn":"1000","nom_jual_total":"5000",
        "book_nom":"2000000","book_exclude_status":"Include","mrk_nm":"Sari","mrk_group":"","book_ket":"",
        "jadwal_pembayaran_cicilan":[{"bookd_termin":"3","bookd_jns":"Angsuran","bookd_subtotal":"0","bookd_subTotal":"1500000"},
            {"bookd_termin":"1","bookd_jns":"UM","bookd_tgl_Tempo":"2025-04-01","bookd_subtotal":"10"},
            {"bookd_termin":"2","bookd_jns":"UM","bookd_subtotal":"20"}],
        "jadwal_pembayaran_titipan":[{"bookd3_ttp_termin":"2","link_nama":"Titip\n  kedua","bookd3_ttp_nom":"5"},
            {"bookd3_ttp_termin":"1","link_nama":"pertama","bookd3_ttp_nom":"6"}],
        "kelengkapan_dokumen_konsumen":[{"dok_nama":"KTP","is_mandatory":"1","is_ada":"1"},
            {"dok_nama":"NPWP","is_mandatory":"0","is_ada":"1"},{"dok_nama":"KK","is_mandatory":"1","is_ada":"0"}],
        "list_hadiah":[{"book_id":"77","nama":"Kulkas","ket":"  "}]})");
    BookingDetailController d(m_sesi);
    d.setFungsiDetail([j](QString) -> QCoro::Task<BookingDetail> { co_return BookingDetail::fromJson(j); });
    d.tampilkan(b);
    QTRY_COMPARE(d.keadaan(), int(BookingDetailController::Siap));
    QCOMPARE(d.barisTanggal(), u"Booking Selasa, 4 Maret 2025  ·  jatuh tempo 11/03/2025"_s);
    QCOMPARE(d.warnaStatus().value<QColor>(), QColor(0x2E, 0x7D, 0x32));
    // Instalments are sorted by number, 3, 1, 2 becoming 1, 2, 3, while the deposits keep the
    // order they came in, 2 before 1. The document heading counts what is present, required or
    // not, hence 2/3. Empty or zero values show a dash, but a discount of 0 gets no row at all.
    const QStringList diharap{
        u"# Konsumen"_s, u"Nama: Budi"_s, u"Kode: –"_s, u"No. Identitas: –"_s, u"No. HP: 022"_s, u"Profesi: –"_s,
        u"Alamat: –"_s,
        u"# Unit"_s, u"Proyek: Green Hill"_s, u"Blok: A1 · Anggrek"_s, u"Tipe: Tipe 36"_s, u"Kategori: Hook"_s,
        u"# Harga & Pembayaran"_s, u"Cara bayar: KPR"_s, u"Harga jual: –"_s, u"PPN: Rp 1.000"_s,
        u"Total harga jual: Rp 5.000"_s, u"Uang muka: –"_s, u"Plafon KPR: –"_s, u"Booking fee: Rp 2.000.000  (include)"_s,
        u"# Marketing"_s, u"Marketing: Sari"_s, u"Koordinator: –"_s, u"Diinput oleh: –"_s,
        u"# Jadwal Pembayaran · 3 termin"_s, u"1 | UM | 01/04/2025 | Rp 10"_s, u"2 | UM |  | Rp 20"_s,
        u"3 | Angsuran |  | Rp 1.500.000"_s,
        u"# Uang Titipan"_s, u"2 | Titip kedua |  | Rp 5"_s, u"1 | pertama |  | Rp 6"_s,
        u"# Kelengkapan Dokumen · 2/3"_s, u"[x] KTP (wajib)"_s, u"[x] NPWP"_s, u"[ ] KK (wajib)"_s,
        u"# Hadiah"_s, u"hadiah: Kulkas"_s,
    };
    QCOMPARE(barisDetail(d.model()), diharap);

    // Another payment code reads "Angsuran"; an empty fee status shows "()".
    Json k = j;
    k["cr_byr"] = "43";
    k["book_exclude_status"] = "";
    // Without the schedule the whole section goes, heading included, instead of showing 0
    // instalments.
    k.erase("jadwal_pembayaran_cicilan");
    d.setFungsiDetail([k](QString) -> QCoro::Task<BookingDetail> { co_return BookingDetail::fromJson(k); });
    // Uses another id because a booking that is already shown keeps its detail, and the new
    // function would not be called.
    d.tampilkan(ringkas(R"({"book_id":"78"})"));
    QTRY_COMPARE(d.keadaan(), int(BookingDetailController::Siap));
    const QStringList l = barisDetail(d.model());
    QVERIFY(l.contains(u"Angsuran: –"_s));
    QVERIFY(l.contains(u"Booking fee: Rp 2.000.000  ()"_s));
    QVERIFY(!l.join(u'\n').contains(u"Jadwal Pembayaran"_s));
    // This row carries no colour, so the value is null and not some default colour.
    QVERIFY(d.warnaStatus().isNull());
}

void TstBookingLayar::salinNomor()
{
    BookingDetailController d(m_sesi);
    d.setFungsiDetail([](QString) -> QCoro::Task<BookingDetail> { co_return BookingDetail(); });
    // Copies without waiting for the detail, as the number already comes from the row.
    d.tampilkan(ringkas(R"({"book_id":"1","book_no":"BK-0012"})"));
    d.salin();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"BK-0012"_s);
    QCOMPARE(d.pesanSalin(), u"BK-0012 disalin."_s);
    // The message must still be there after 1.5 seconds and be gone within another 1.5, so its
    // time on screen may be anything between about 1.5 and 3 seconds.
    QTest::qWait(1500);
    QCOMPARE(d.pesanSalin(), u"BK-0012 disalin."_s);
    QTRY_VERIFY_WITH_TIMEOUT(d.pesanSalin().isEmpty(), 1500);
}

// Creates the application object the clipboard and the event loop need. The generated file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstBookingLayar)
#include "tst_booking_layar.moc"
