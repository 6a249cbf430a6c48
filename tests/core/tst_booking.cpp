/*
 * Feeds JSON text to the booking parsers and compares what comes out with fixed expectations:
 * first single summary fields, then the search, sort, count and period rules over lists, then the
 * detail record and its display texts. Small helpers turn bytes into BookingRingkas or
 * BookingDetail objects, and two fixture lists supply the rows whose ids the list tests expect
 * back. Nearly all cases are table driven: a slot ending in _data fills rows, and its namesake
 * fetches the cells by column name and runs once per row. No state passes from one test to
 * another, so new cases can be added in any order.
 */
#include "booking.h"

#include <QTest>

#include <limits>

using namespace daftarBooking;

// Table columns hold their cells by metatype, so these enums are registered before addColumn and
// QFETCH use them. The macro specialises a template and must stay at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(Kolom)
Q_DECLARE_METATYPE(Periode)
Q_DECLARE_METATYPE(StatusBooking)

namespace {

// The text must be well-formed JSON. The cases built on this helper probe missing keys and wrong
// value types, not syntax errors.
BookingRingkas buat(const QByteArray &json)
{
    return BookingRingkas::fromJson(Json::parse(json.toStdString()));
}

BookingDetail detail(const QByteArray &json)
{
    return BookingDetail::fromJson(Json::parse(json.toStdString()));
}

// Reduces rows to their ids in list order, so one comparison checks both which rows came back and
// how they are sorted, and a failure names the differing id.
QStringList ids(const QList<BookingRingkas> &list)
{
    QStringList out;
    for (const BookingRingkas &b : list)
        out.append(b.id());
    return out;
}

// -1 stands for "no status" in data tables.
std::optional<StatusBooking> statusDari(int v)
{
    // A table cell must be -1 or the integer of a real enumerator, because the cast itself does no
    // range check.
    return v < 0 ? std::nullopt : std::optional(StatusBooking(v));
}

// Lets one table drive many text accessors: the row names the field and the test body calls it
// through a member pointer.
QString bidang(const BookingRingkas &b, const QString &nama)
{
    using Getter = const QString &(BookingRingkas::*)() const;
    // The pointer type fits const accessors that return a QString by const reference; one that
    // returns by value would not compile in this map.
    static const QHash<QString, Getter> getter{
        {QStringLiteral("nomor"), &BookingRingkas::nomor},
        {QStringLiteral("tipe"), &BookingRingkas::tipe},
        {QStringLiteral("kategori"), &BookingRingkas::kategori},
        {QStringLiteral("tag"), &BookingRingkas::tag},
        {QStringLiteral("konsumen"), &BookingRingkas::konsumen},
        {QStringLiteral("hp"), &BookingRingkas::hp},
        {QStringLiteral("caraBayar"), &BookingRingkas::caraBayar},
        {QStringLiteral("statusLabel"), &BookingRingkas::statusLabel},
    };
    // A name used in a table has to be a key above. For a missing key value() gives a null member
    // pointer, which must not be called.
    return (b.*getter.value(nama))();
}

// Four bookings for the search and filter cases: two Budis in different blocks, one row
// whose marketing is Budi, and one row whose status code is unknown.
QList<BookingRingkas> contohCari()
{
    // The expected id lists of the search tests depend on these exact values. Row 1 alone has a
    // phone number, rows 2 and 3 carry status code 1, rows 1 and 3 share both block A1 and KPR,
    // and row 4 has no payment method. Changing a field here means rechecking each expected list.
    return {
        buat(R"({"book_id":"1","book_no":"BK-001","cus_nm":"Budi Santoso","cus_hp":"0812111","sprop_blok":"A1",
                 "sprop_cluster":"Mawar","crbyr_nama":"KPR","book_cancel":"0"})"),
        buat(R"({"book_id":"2","book_no":"BK-002","cus_nm":"Budi Hartono","sprop_blok":"B2","sprop_cluster":"Melati",
                 "crbyr_nama":"Tunai","book_cancel":"1","status_label":"Batal"})"),
        buat(R"({"book_id":"3","book_no":"BK-003","cus_nm":"Siti Aminah","sprop_blok":"A1","sprop_cluster":"Melati",
                 "mrk_nm":"Andi","crbyr_nama":"KPR","book_cancel":"1"})"),
        buat(R"({"book_id":"4","book_no":"BK-004","cus_nm":"Ani","sprop_blok":"C3","sprop_cluster":"Anggrek",
                 "mrk_nm":"Budi","book_cancel":"9"})"),
    };
}

// Every column has distinct keys here, so each sort order is fully determined.
QList<BookingRingkas> contohUrut()
{
    // The keys are picked so that a wrong comparison changes the order. "budi" and "Budi" differ
    // in case alone, the totals 900 and 10000 would swap if compared as text, and A and B swap if
    // cluster and block are compared separately instead of as "A Z" and "A B 1". C has no date,
    // and D has neither cluster nor total.
    return {
        buat(R"({"book_id":"A","book_tgl":"2025-03-10","cus_nm":"budi","sprop_cluster":"A","sprop_blok":"Z",
                 "mrk_nm":"Rina","crbyr_nama":"Tunai","nom_jual_total":900,"status_label":"Kontrak"})"),
        buat(R"({"book_id":"B","book_tgl":"2025-03-12 08:00:00","cus_nm":"Budi","sprop_cluster":"A B",
                 "sprop_blok":"1","mrk_nm":"andi","crbyr_nama":"KPR","nom_jual_total":10000,
                 "status_label":"Booking"})"),
        buat(R"({"book_id":"C","cus_nm":"Andi","sprop_cluster":"Mawar","sprop_blok":"A1","mrk_nm":"Zaki",
                 "crbyr_nama":"Cash","nom_jual_total":15000,"status_label":"Batal"})"),
        buat(R"({"book_id":"D","book_tgl":"2025-01-01","cus_nm":"Ziko","sprop_blok":"Z9","mrk_nm":"Budi",
                 "crbyr_nama":"KPR Syariah","status_label":"batal"})"),
    };
}

} // namespace

/// @brief Tests of the booking summary, the list rules and the booking detail.
class TstBooking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringkasanLengkap();
    // Qt Test does not run a slot with the _data suffix as a test of its own. It calls it before
    // the slot of the same name without the suffix, so the two names must stay in step.
    void ringkasanTeks_data();
    void ringkasanTeks();
    void ringkasanTotal_data();
    void ringkasanTotal();
    void ringkasanStatus_data();
    void ringkasanStatus();
    void ringkasanTakTerbaca_data();
    void ringkasanTakTerbaca();
    void statusKode_data();
    void statusKode();
    void statusBukanKode_data();
    void statusBukanKode();
    void teksCari();
    void teksCariHurufLain_data();
    void teksCariHurufLain();

    void saring_data();
    void saring();
    void tampilanStatusDanCari();
    void opsiCaraBayar_data();
    void opsiCaraBayar();
    void klikKolom_data();
    void klikKolom();
    void klikKolomBerurutan();
    void urutkan_data();
    void urutkan();
    void bandingTakRefleksif();
    void ringkasan();
    void ringkasanJenuh();
    void rentang_data();
    void rentang();
    void labelChip_data();
    void labelChip();

    void terminDanTitipan();
    void subtotal_data();
    void subtotal();
    void detailRusak_data();
    void detailRusak();
    void dokumen_data();
    void dokumen();
    void judul();
    void rp_data();
    void rp();
    void labelAngsuran_data();
    void labelAngsuran();
    void bookingFee_data();
    void bookingFee();
    void barisHadiah_data();
    void barisHadiah();
};

// One record with every summary key filled, to catch an accessor that reads the wrong key. Some
// values also need converting: the numeric id 77 becomes text, the name loses its outer spaces and
// the quoted total becomes an integer.
void TstBooking::ringkasanLengkap()
{
    const BookingRingkas b = buat(R"({
        "book_id": 77, "book_no": "BK-0012", "book_tgl": "2025-03-14 09:30:00", "book_jthtempo": "2025-03-21",
        "sprop_blok": "A1", "sprop_cluster": "Mawar", "tp_nm": "Tipe 36", "subkategori_nama": "Rumah",
        "tags_title": "Hook", "cus_nm": " Budi Santoso ", "cus_kd": "K-01", "cus_hp": "0812", "mrk_nm": "Rina",
        "comrk_nm": "Joko", "crbyr_nama": "KPR", "nom_jual_total": "512000000", "book_cancel": "2",
        "status_label": "Kontrak", "status_warna": "#2E7D32"})");
    QCOMPARE(b.id(), u"77");
    QCOMPARE(b.nomor(), u"BK-0012");
    // Checked before the dereference on the next line: QVERIFY leaves the test on failure, so an
    // empty optional is never read.
    QVERIFY(b.tanggal());
    QCOMPARE(*b.tanggal(), QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
    QVERIFY(b.jatuhTempo());
    QCOMPARE(b.jatuhTempo()->date(), QDate(2025, 3, 21));
    QCOMPARE(b.blok(), u"A1");
    QCOMPARE(b.cluster(), u"Mawar");
    QCOMPARE(b.tipe(), u"Tipe 36");
    QCOMPARE(b.kategori(), u"Rumah");
    QCOMPARE(b.tag(), u"Hook");
    QCOMPARE(b.konsumen(), u"Budi Santoso");
    QCOMPARE(b.kodeKonsumen(), u"K-01");
    QCOMPARE(b.hp(), u"0812");
    QCOMPARE(b.marketing(), u"Rina");
    QCOMPARE(b.koordinator(), u"Joko");
    QCOMPARE(b.caraBayar(), u"KPR");
    QCOMPARE(b.total(), 512000000);
    QCOMPARE(b.status(), StatusBooking::kontrak);
    QCOMPARE(b.statusLabel(), u"Kontrak");
    QCOMPARE(b.statusWarna(), u"#2E7D32");
}

// Covers the fallback keys, the dash placeholder and the conversion of values to trimmed text.
// Each row names the accessor to call, which must be known to bidang().
void TstBooking::ringkasanTeks_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("hasil");

    QTest::newRow("tipe dari tp_nm") << QByteArray(R"({"tp_nm":"Tipe 36","sprop_type":"T36"})") << "tipe" << "Tipe 36";
    QTest::newRow("tp_nm kosong") << QByteArray(R"({"tp_nm":"","sprop_type":"T36"})") << "tipe" << "T36";
    // Blankness is judged after trimming, so two spaces count as empty and the type comes from
    // sprop_type, as it does for "" and for a missing key.
    QTest::newRow("tp_nm spasi") << QByteArray(R"({"tp_nm":"  ","sprop_type":"T36"})") << "tipe" << "T36";
    QTest::newRow("tp_nm tidak ada") << QByteArray(R"({"sprop_type":"T36"})") << "tipe" << "T36";
    // A lone dash means "no value" for category and tag, also with spaces around it. The match is
    // on the whole trimmed text: "Ruko - Hook" and "--" are kept unchanged.
    QTest::newRow("kategori strip") << QByteArray(R"({"subkategori_nama":"-"})") << "kategori" << "";
    QTest::newRow("kategori strip berspasi") << QByteArray(R"({"subkategori_nama":" - "})") << "kategori" << "";
    QTest::newRow("kategori dengan strip") << QByteArray(R"({"subkategori_nama":"Ruko - Hook"})") << "kategori"
                                          << "Ruko - Hook";
    QTest::newRow("kategori dua strip") << QByteArray(R"({"subkategori_nama":"--"})") << "kategori" << "--";
    QTest::newRow("tag strip") << QByteArray(R"({"tags_title":" -"})") << "tag" << "";
    QTest::newRow("hp") << QByteArray(R"({"cus_hp":"0812","cus_telp":"021"})") << "hp" << "0812";
    QTest::newRow("hp kosong pakai telp") << QByteArray(R"({"cus_hp":"","cus_telp":"021"})") << "hp" << "021";
    QTest::newRow("cara bayar") << QByteArray(R"({"crbyr_nama":"","cara_bayar":"KPR"})") << "caraBayar" << "KPR";
    QTest::newRow("label dari book_status") << QByteArray(R"({"book_status":"Aktif"})") << "statusLabel" << "Aktif";
    QTest::newRow("label diutamakan") << QByteArray(R"({"status_label":"Batal","book_status":"Aktif"})")
                                     << "statusLabel" << "Batal";
    // Numbers are accepted where text is expected: 1200 reads as "1200", with no decimals or
    // grouping.
    QTest::newRow("angka jadi teks") << QByteArray(R"({"book_no":1200})") << "nomor" << "1200";
    QTest::newRow("dipangkas") << QByteArray(R"({"cus_nm":"\n Budi \t"})") << "konsumen" << "Budi";
    QTest::newRow("null") << QByteArray(R"({"cus_nm":null})") << "konsumen" << "";
}

void TstBooking::ringkasanTeks()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, nama);
    QFETCH(QString, hasil);
    QCOMPARE(bidang(buat(json), nama), hasil);
}

// The sale total comes from nom_jual_total when that is above zero, otherwise from book_nom_jual.
// So 0, -1, "abc" and a missing key all fall through to the second key, while 1, the smallest
// positive amount, is kept over 7.
void TstBooking::ringkasanTotal_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("total");

    QTest::newRow("total jual") << QByteArray(R"({"nom_jual_total":500,"book_nom_jual":400})") << qint64(500);
    QTest::newRow("total nol") << QByteArray(R"({"nom_jual_total":0,"book_nom_jual":450000000})")
                               << qint64(450000000);
    QTest::newRow("total tidak ada") << QByteArray(R"({"book_nom_jual":"450000000"})") << qint64(450000000);
    QTest::newRow("total bukan angka") << QByteArray(R"({"nom_jual_total":"abc","book_nom_jual":7})") << qint64(7);
    QTest::newRow("total negatif") << QByteArray(R"({"nom_jual_total":-1,"book_nom_jual":7})") << qint64(7);
    QTest::newRow("total satu") << QByteArray(R"({"nom_jual_total":1,"book_nom_jual":7})") << qint64(1);
    // Amounts are whole numbers after parsing, and a half rounds up: "1500000.5" gives 1500001.
    QTest::newRow("pecahan dibulatkan") << QByteArray(R"({"nom_jual_total":"1500000.5"})") << qint64(1500001);
    QTest::newRow("keduanya tidak ada") << QByteArray("{}") << qint64(0);
}

void TstBooking::ringkasanTotal()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, total);
    QCOMPARE(buat(json).total(), total);
}

// The column is a plain int so that -1 can express "no status"; statusDari() turns it into the
// optional the accessor returns.
void TstBooking::ringkasanStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("status");

    QTest::newRow("0") << QByteArray(R"({"book_cancel":"0"})") << int(StatusBooking::booking);
    QTest::newRow("1 angka") << QByteArray(R"({"book_cancel":1})") << int(StatusBooking::batal);
    QTest::newRow("2") << QByteArray(R"({"book_cancel":"2"})") << int(StatusBooking::kontrak);
    QTest::newRow("3") << QByteArray(R"({"book_cancel":"3"})") << int(StatusBooking::peralihan);
    // The summary trims the code before looking it up, so " 2 " is a contract. Leading zeros are
    // not removed, which is why "02" yields no status.
    QTest::newRow("berspasi") << QByteArray(R"({"book_cancel":" 2 "})") << int(StatusBooking::kontrak);
    QTest::newRow("kosong") << QByteArray(R"({"book_cancel":""})") << -1;
    QTest::newRow("4") << QByteArray(R"({"book_cancel":"4"})") << -1;
    QTest::newRow("02") << QByteArray(R"({"book_cancel":"02"})") << -1;
    QTest::newRow("teks") << QByteArray(R"({"book_cancel":"batal"})") << -1;
    QTest::newRow("tidak ada") << QByteArray("{}") << -1;
}

void TstBooking::ringkasanStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(int, status);
    QCOMPARE(buat(json).status(), statusDari(status));
}

// Input of the wrong shape must give an empty summary instead of an exception. Three rows are not
// objects at all; the last is an object whose values have unusable types, including 30 February, a
// date that does not exist.
void TstBooking::ringkasanTakTerbaca_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("array") << QByteArray("[1,2]");
    QTest::newRow("teks") << QByteArray(R"("BK-1")");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("nilai salah jenis")
        << QByteArray(R"({"book_tgl":"2025-02-30","book_jthtempo":[1],"nom_jual_total":{"a":1},"book_cancel":true})");
}

void TstBooking::ringkasanTakTerbaca()
{
    QFETCH(QByteArray, json);
    const BookingRingkas b = buat(json);
    QVERIFY(b.id().isEmpty());
    QVERIFY(!b.tanggal());
    QVERIFY(!b.jatuhTempo());
    QCOMPARE(b.total(), 0);
    QVERIFY(!b.status());
}

// Ties each status to its code and label in both directions, so a renumbered enumerator or a
// swapped label shows up here.
void TstBooking::statusKode_data()
{
    QTest::addColumn<StatusBooking>("status");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("label");

    QTest::newRow("booking") << StatusBooking::booking << "0" << "Booking";
    QTest::newRow("batal") << StatusBooking::batal << "1" << "Batal";
    QTest::newRow("kontrak") << StatusBooking::kontrak << "2" << "Kontrak";
    QTest::newRow("peralihan") << StatusBooking::peralihan << "3" << "Peralihan";
}

void TstBooking::statusKode()
{
    QFETCH(StatusBooking, status);
    QFETCH(QString, kode);
    QFETCH(QString, label);
    QCOMPARE(kodeStatus(status), kode);
    QCOMPARE(labelStatus(status), label);
    QCOMPARE(statusDariKode(kode), status);
    // The bare lookup is strict about spaces, unlike the summary parser, which accepts " 2 ".
    // Trimming is thus the caller's part.
    QCOMPARE(statusDariKode(u' ' + kode), std::nullopt);
}

// Everything here must be refused by the strict lookup, whose valid codes are "0" to "3".
void TstBooking::statusBukanKode_data()
{
    QTest::addColumn<QString>("kode");
    QTest::newRow("kosong") << "";
    QTest::newRow("di luar") << "4";
    QTest::newRow("nol di depan") << "01";
    // "/" and ":" are the characters just before "0" and just after "9". Subtracting "0" from them
    // gives -1 and 10, so a conversion that checks just one bound lets one of them through.
    QTest::newRow("tanda sebelum nol") << "/";
    QTest::newRow("tanda sesudah sembilan") << ":";
    QTest::newRow("negatif") << "-1";
    // The full-width zero is a digit to Unicode-aware functions, with value 0, yet it is not the
    // code "0".
    QTest::newRow("angka lebar") << "\uFF10";
}

void TstBooking::statusBukanKode()
{
    QFETCH(QString, kode);
    QCOMPARE(statusDariKode(kode), std::nullopt);
}

void TstBooking::teksCariHurufLain_data()
{
    QTest::addColumn<QString>("nama");
    QTest::newRow("latin beraksen") << QStringLiteral("ÉLODIE Ñoño");
    QTest::newRow("i bertitik") << QStringLiteral("İBRAHİM");
    QTest::newRow("yunani") << QStringLiteral("ΣΟΦΙΑ");
    QTest::newRow("di luar BMP") << QStringLiteral("\U0001D400 Ani");
}

// Names in other scripts are searched lower-cased as the full case mapping does it.
void TstBooking::teksCariHurufLain()
{
    QFETCH(QString, nama);
    Json j = Json::object();
    j["book_no"] = "BK-1";
    j["cus_nm"] = nama.toStdString();
    const BookingRingkas b = BookingRingkas::fromJson(j);
    // Nine fields are joined by single spaces and empty ones keep their separator. With just the
    // number and the name present, the seven empty fields leave seven trailing spaces in the
    // expected text.
    QCOMPARE(b.teksCari(), (QStringLiteral("BK-1 ") + nama + QStringLiteral("       ")).toLower());
}

// Fixes which fields are searchable and their order. Payment method, status label, category, tag
// and total are filled in here but absent from the result, and the type falls back to T36 because
// tp_nm is empty.
void TstBooking::teksCari()
{
    const BookingRingkas b = buat(R"({
        "book_no": "BK-001", "cus_nm": "Budi Santoso", "cus_kd": "K-01", "cus_hp": "0812", "sprop_blok": "A1",
        "sprop_cluster": "Mawar", "tp_nm": "", "sprop_type": "T36", "mrk_nm": "Rina", "comrk_nm": "Joko",
        "crbyr_nama": "KPR", "status_label": "Batal", "subkategori_nama": "Rumah", "tags_title": "Hook",
        "nom_jual_total": 1000})");
    QCOMPARE(b.teksCari(), u"bk-001 budi santoso k-01 0812 a1 mawar t36 rina joko");
}

// Every row filters the same four bookings, so the expected ids also show that filtering keeps the
// input order.
void TstBooking::saring_data()
{
    QTest::addColumn<QString>("cari");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("caraBayar");
    QTest::addColumn<bool>("pakaiStatus");
    QTest::addColumn<QStringList>("hasil");

    const int tanpa = -1;
    const int batal = int(StatusBooking::batal);
    QTest::newRow("tanpa filter") << "" << tanpa << "" << true << QStringList{"1", "2", "3", "4"};
    // The query is split at whitespace and each word must occur somewhere in the search text, in
    // any field. Booking 2 has "budi" but block B2, booking 3 has "a1" but no "budi", and booking
    // 4 has "budi" as its marketing but block C3, so 1 alone remains.
    QTest::newRow("budi a1") << "budi a1" << tanpa << "" << true << QStringList{"1"};
    QTest::newRow("huruf besar") << "BUDI" << tanpa << "" << true << QStringList{"1", "2", "4"};
    QTest::newRow("spasi berlebih") << "  budi \t  a1 " << tanpa << "" << true << QStringList{"1"};
    QTest::newRow("cluster") << "melati" << tanpa << "" << true << QStringList{"2", "3"};
    QTest::newRow("hp") << "0812" << tanpa << "" << true << QStringList{"1"};
    // Words match inside longer ones: "k-00" is found in each number from BK-001 to BK-004.
    QTest::newRow("bagian kata") << "k-00" << tanpa << "" << true << QStringList{"1", "2", "3", "4"};
    // Payment method and status have filters of their own and are not part of the search text, so
    // typing their names finds nothing.
    QTest::newRow("cara bayar tidak dicari") << "kpr" << tanpa << "" << true << QStringList{};
    QTest::newRow("status tidak dicari") << "batal" << tanpa << "" << true << QStringList{};
    QTest::newRow("status") << "" << batal << "" << true << QStringList{"2", "3"};
    // With the last flag false the status in the filter is skipped, which makes it possible to
    // count rows per status while one status is selected.
    QTest::newRow("status diabaikan") << "" << batal << "" << false << QStringList{"1", "2", "3", "4"};
    QTest::newRow("status dan cari") << "budi" << batal << "" << true << QStringList{"2"};
    QTest::newRow("status tanpa baris") << "" << int(StatusBooking::kontrak) << "" << true << QStringList{};
    QTest::newRow("cara bayar") << "" << tanpa << "KPR" << true << QStringList{"1", "3"};
    QTest::newRow("cara bayar dan status") << "" << batal << "KPR" << true << QStringList{"3"};
    // The payment filter compares the whole text with case, unlike the search, so "kpr" does not
    // select "KPR".
    QTest::newRow("cara bayar persis") << "" << tanpa << "kpr" << true << QStringList{};
}

void TstBooking::saring()
{
    QFETCH(QString, cari);
    QFETCH(int, status);
    QFETCH(QString, caraBayar);
    QFETCH(bool, pakaiStatus);
    QFETCH(QStringList, hasil);

    FilterBooking f{cari, statusDari(status), std::nullopt};
    // An empty cell means "no payment filter". The optional is left unset, because an optional
    // holding an empty text is a different filter value.
    if (!caraBayar.isEmpty())
        f.caraBayarFilter = caraBayar;
    QCOMPARE(ids(_saring(contohCari(), f, pakaiStatus)), hasil);
}

// Runs search, chip counts, status filter, summary and payment options together, to show which of
// them see the rows before the status filter and which after it.
void TstBooking::tampilanStatusDanCari()
{
    const Tampilan t = tampilan(contohCari(), {QStringLiteral("budi"), StatusBooking::batal, std::nullopt},
                                Kolom::tanggal, true);
    // "Semua" counts every row matching the search; the unknown status of row 4 has no chip.
    QCOMPARE(t.chip.semua, 3);
    // The search leaves bookings 1, 2 and 4. The chips count these before the status filter: one
    // booking, one cancelled and none for the rest. Their sum is 2 against a total of 3, because
    // booking 4 has no known status.
    QCOMPARE(t.chip.jumlah(StatusBooking::booking), 1);
    QCOMPARE(t.chip.jumlah(StatusBooking::batal), 1);
    QCOMPARE(t.chip.jumlah(StatusBooking::kontrak), 0);
    QCOMPARE(t.chip.jumlah(StatusBooking::peralihan), 0);
    // The status filter applies to the rows shown, and the summary counts those rows, hence 1 and
    // not 3.
    QCOMPARE(ids(t.baris), QStringList{"2"});
    QCOMPARE(t.ringkasan.jumlah, 1);
    // KPR is offered although the one visible row pays by Tunai, so the options are not narrowed
    // by the chosen status. Otherwise picking a status would hide payment methods from the list.
    QCOMPARE(t.opsiCaraBayar, (QStringList{"KPR", "Tunai"}));
}

// The options are the distinct non-empty payment methods in sorted order.
void TstBooking::opsiCaraBayar_data()
{
    QTest::addColumn<QStringList>("caraBayar");
    QTest::addColumn<QStringList>("opsi");

    QTest::newRow("satu") << QStringList{"KPR", "KPR"} << QStringList{"KPR"};
    QTest::newRow("kosong diabaikan") << QStringList{"", "KPR", ""} << QStringList{"KPR"};
    QTest::newRow("urut") << QStringList{"Tunai", "KPR", "Cash Keras", "KPR"}
                          << QStringList{"Cash Keras", "KPR", "Tunai"};
    // Comparison is by character code, so capitals come before small letters, and "KPR" and "kpr"
    // remain two separate options.
    QTest::newRow("urutan kode karakter") << QStringList{"kpr", "KPR", "Angsuran"}
                                          << QStringList{"Angsuran", "KPR", "kpr"};
    QTest::newRow("tidak ada") << QStringList{} << QStringList{};
}

void TstBooking::opsiCaraBayar()
{
    QFETCH(QStringList, caraBayar);
    QFETCH(QStringList, opsi);
    QList<BookingRingkas> list;
    for (const QString &c : caraBayar)
        list.append(BookingRingkas::fromJson(Json{{"crbyr_nama", nilai::ss(c)}}));
    // The qualifier is required: inside this class the plain name means the test slot, which hides
    // the free function.
    QCOMPARE(daftarBooking::opsiCaraBayar(list), opsi);
}

// Clicking the current column flips its direction. Clicking another one starts at that column's
// own default, descending for date and total and ascending for the rest, whatever the direction
// was before: from customer descending, marketing still starts ascending.
void TstBooking::klikKolom_data()
{
    QTest::addColumn<Kolom>("kolom");
    QTest::addColumn<bool>("turun");
    QTest::addColumn<Kolom>("klik");
    QTest::addColumn<Kolom>("kolomBaru");
    QTest::addColumn<bool>("turunBaru");

    QTest::newRow("sama dibalik") << Kolom::tanggal << true << Kolom::tanggal << Kolom::tanggal << false;
    QTest::newRow("sama naik jadi turun") << Kolom::konsumen << false << Kolom::konsumen << Kolom::konsumen << true;
    QTest::newRow("total") << Kolom::tanggal << true << Kolom::total << Kolom::total << true;
    QTest::newRow("tanggal") << Kolom::total << false << Kolom::tanggal << Kolom::tanggal << true;
    QTest::newRow("konsumen") << Kolom::tanggal << true << Kolom::konsumen << Kolom::konsumen << false;
    QTest::newRow("unit") << Kolom::tanggal << true << Kolom::unit << Kolom::unit << false;
    QTest::newRow("marketing") << Kolom::konsumen << true << Kolom::marketing << Kolom::marketing << false;
    QTest::newRow("cara bayar") << Kolom::tanggal << true << Kolom::caraBayar << Kolom::caraBayar << false;
    QTest::newRow("status") << Kolom::tanggal << false << Kolom::status << Kolom::status << false;
}

void TstBooking::klikKolom()
{
    QFETCH(Kolom, kolom);
    QFETCH(bool, turun);
    QFETCH(Kolom, klik);
    QFETCH(Kolom, kolomBaru);
    QFETCH(bool, turunBaru);
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments. The same holds for the other braced values compared in these tests.
    QCOMPARE(_klikKolom(kolom, turun, klik), (Urutan{kolomBaru, turunBaru}));
}

// Feeds each click result into the next sort, as a user clicking headers would. Every sort starts
// from the same unsorted list, so no order is inherited from the step before.
void TstBooking::klikKolomBerurutan()
{
    const QList<BookingRingkas> list = contohUrut();
    Urutan u;
    // A default-made Urutan sorts by date, newest first: 12 March, 10 March, 1 January, then C,
    // whose missing date ranks lowest.
    QCOMPARE(ids(_urutkan(list, u.kolom, u.turun)), (QStringList{"B", "A", "D", "C"}));
    u = _klikKolom(u.kolom, u.turun, Kolom::total);
    QCOMPARE(ids(_urutkan(list, u.kolom, u.turun)), (QStringList{"C", "B", "A", "D"}));
    u = _klikKolom(u.kolom, u.turun, Kolom::total);
    QCOMPARE(ids(_urutkan(list, u.kolom, u.turun)), (QStringList{"D", "A", "B", "C"}));
    u = _klikKolom(u.kolom, u.turun, Kolom::konsumen);
    QCOMPARE(ids(_urutkan(list, u.kolom, u.turun)), (QStringList{"C", "B", "D", "A"}));
}

// The tables give ascending order alone; the test derives the descending one from it.
void TstBooking::urutkan_data()
{
    QTest::addColumn<Kolom>("kolom");
    QTest::addColumn<QStringList>("naik");

    // C has no booking date; D's unit key starts with the separating space.
    QTest::newRow("tanggal, tanpa tanggal dulu") << Kolom::tanggal << QStringList{"C", "D", "A", "B"};
    // Capitals sort before small letters: Andi, Budi, Ziko, then budi.
    QTest::newRow("konsumen peka huruf besar") << Kolom::konsumen << QStringList{"C", "B", "D", "A"};
    // The key is cluster, a space, then block. " Z9" starts with a space and comes first, then "A
    // B 1", "A Z" and "Mawar A1". Comparing clusters first would put A before B.
    QTest::newRow("unit sebagai satu teks") << Kolom::unit << QStringList{"D", "B", "A", "C"};
    QTest::newRow("marketing") << Kolom::marketing << QStringList{"D", "A", "C", "B"};
    QTest::newRow("cara bayar") << Kolom::caraBayar << QStringList{"C", "B", "D", "A"};
    // A missing total counts as 0, so D leads, followed by 900, 10000 and 15000.
    QTest::newRow("total sebagai angka") << Kolom::total << QStringList{"D", "A", "B", "C"};
    // The order follows the label text, not the status code; none of these rows has a code.
    QTest::newRow("status label") << Kolom::status << QStringList{"C", "B", "A", "D"};
}

void TstBooking::urutkan()
{
    QFETCH(Kolom, kolom);
    QFETCH(QStringList, naik);
    const QList<BookingRingkas> list = contohUrut();
    QCOMPARE(ids(_urutkan(list, kolom, false)), naik);
    QStringList turun = naik;
    // Reversing is a valid expectation because no two rows share a key. A fixture row with a tied
    // key would make the descending order depend on how ties are handled.
    std::reverse(turun.begin(), turun.end());
    QCOMPARE(ids(_urutkan(list, kolom, true)), turun);
}

void TstBooking::bandingTakRefleksif()
{
    // std::sort needs a strict ordering: nothing goes before itself, in either direction.
    for (const BookingRingkas &b : contohUrut()) {
        // Going through semuaKolom() brings a newly listed column under this check without an edit
        // here. A descending order built by negating the ascending one fails, since "not less than
        // itself" is true; the sort tests cannot reveal that, as their keys are all distinct.
        for (const InfoKolom &k : semuaKolom()) {
            QVERIFY(!banding(b, b, k.kolom, false));
            QVERIFY(!banding(b, b, k.kolom, true));
        }
    }
}

void TstBooking::ringkasan()
{
    const QList<BookingRingkas> list{
        buat(R"({"nom_jual_total":100,"book_cancel":"0"})"), buat(R"({"nom_jual_total":200,"book_cancel":"0"})"),
        buat(R"({"nom_jual_total":300,"book_cancel":"2"})"), buat(R"({"nom_jual_total":400,"book_cancel":"1"})"),
        buat(R"({"book_nom_jual":500,"book_cancel":"x"})"),
    };
    // Five rows, and 100 + 200 + 300 + 400 + 500 = 1500. The cancelled row's 400 is included, as
    // is the last row, whose amount comes from the fallback key and whose code "x" is no status.
    // The 2 counts the rows with code 0.
    QCOMPARE(_ringkasan(list), (Ringkasan{5, 1500, 2, 1}));
    QCOMPARE(_ringkasan({}), Ringkasan{});
}

// Two totals of 9 × 10^18 add up to 1.8 × 10^19, beyond the largest qint64 of about 9.22 × 10^18.
// The sum must stop at that maximum, since signed overflow is undefined and could show a negative
// value.
void TstBooking::ringkasanJenuh()
{
    const BookingRingkas besar = buat(R"({"nom_jual_total":9000000000000000000})");
    // Makes sure that a single amount is parsed in full, so the limit reached below comes from the
    // addition and not from reading the number.
    QCOMPARE(besar.total(), Q_INT64_C(9000000000000000000));
    QCOMPARE(_ringkasan({besar, besar}).totalNilai, std::numeric_limits<qint64>::max());
}

// Today is passed in as a column, so results do not depend on the clock. An invalid QDate stands
// for "no range", both for the custom input and for the expected result.
void TstBooking::rentang_data()
{
    QTest::addColumn<Periode>("periode");
    QTest::addColumn<QDate>("hariIni");
    QTest::addColumn<QDate>("kustomAwal");
    QTest::addColumn<QDate>("kustomAkhir");
    QTest::addColumn<QDate>("awal");
    QTest::addColumn<QDate>("akhir");

    const QDate hari(2025, 3, 10);
    const QDate kosong;
    // Both ends count, so seven days ending on 10 March start six days earlier, on 4 March.
    QTest::newRow("7 hari") << Periode::hari7 << hari << kosong << kosong << QDate(2025, 3, 4) << hari;
    // The span crosses 29 February: 26, 27, 28 and 29 February plus 1 to 3 March make seven days.
    QTest::newRow("7 hari kabisat") << Periode::hari7 << QDate(2024, 3, 3) << kosong << kosong << QDate(2024, 2, 26)
                                    << QDate(2024, 3, 3);
    QTest::newRow("30 hari") << Periode::hari30 << hari << kosong << kosong << QDate(2025, 2, 9) << hari;
    // Thirty days with both ends counted means going back 29: 15 January minus 29 days is 17
    // December of the year before.
    QTest::newRow("30 hari lewat tahun") << Periode::hari30 << QDate(2025, 1, 15) << kosong << kosong
                                         << QDate(2024, 12, 17) << QDate(2025, 1, 15);
    // The range ends today, not on the last day of the month; the year period works alike.
    QTest::newRow("bulan ini") << Periode::bulanIni << hari << kosong << kosong << QDate(2025, 3, 1) << hari;
    QTest::newRow("bulan ini tanggal 1") << Periode::bulanIni << QDate(2025, 3, 1) << kosong << kosong
                                         << QDate(2025, 3, 1) << QDate(2025, 3, 1);
    QTest::newRow("tahun ini") << Periode::tahunIni << hari << kosong << kosong << QDate(2025, 1, 1) << hari;
    // "All" gives no range even when a custom one is at hand, so stale custom dates must not leak
    // into it.
    QTest::newRow("semua") << Periode::semua << hari << QDate(2025, 2, 1) << QDate(2025, 2, 28) << kosong << kosong;
    QTest::newRow("kustom") << Periode::kustom << hari << QDate(2025, 2, 1) << QDate(2025, 2, 28)
                            << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("kustom tanpa rentang") << Periode::kustom << hari << kosong << kosong << kosong << kosong;
    QTest::newRow("7 hari abaikan kustom") << Periode::hari7 << hari << QDate(2025, 2, 1) << QDate(2025, 2, 28)
                                           << QDate(2025, 3, 4) << hari;
}

void TstBooking::rentang()
{
    QFETCH(Periode, periode);
    QFETCH(QDate, hariIni);
    QFETCH(QDate, kustomAwal);
    QFETCH(QDate, kustomAkhir);
    QFETCH(QDate, awal);
    QFETCH(QDate, akhir);

    // Turns invalid dates into empty optionals. Only the first date is tested, so a row has to
    // fill both dates of a pair or neither.
    std::optional<RentangTanggal> kustom;
    if (kustomAwal.isValid())
        kustom = RentangTanggal{kustomAwal, kustomAkhir};
    std::optional<RentangTanggal> harap;
    if (awal.isValid())
        harap = RentangTanggal{awal, akhir};
    QCOMPARE(_rentang(periode, hariIni, kustom), harap);
}

// The custom chip shows its dates when it is the selected chip and a range exists. If either is
// missing it shows the prompt "Pilih Tanggal". The other chips keep a fixed label and ignore the
// range.
void TstBooking::labelChip_data()
{
    QTest::addColumn<Periode>("periode");
    QTest::addColumn<Periode>("dipilih");
    QTest::addColumn<bool>("adaRentang");
    QTest::addColumn<QString>("label");

    QTest::newRow("kustom terpilih") << Periode::kustom << Periode::kustom << true << "01/03/2025 – 31/03/2025";
    QTest::newRow("kustom tidak terpilih") << Periode::kustom << Periode::hari30 << true << "Pilih Tanggal";
    QTest::newRow("kustom tanpa rentang") << Periode::kustom << Periode::kustom << false << "Pilih Tanggal";
    QTest::newRow("7 hari") << Periode::hari7 << Periode::kustom << true << "7 Hari";
    QTest::newRow("bulan ini") << Periode::bulanIni << Periode::bulanIni << false << "Bulan Ini";
}

void TstBooking::labelChip()
{
    QFETCH(Periode, periode);
    QFETCH(Periode, dipilih);
    QFETCH(bool, adaRentang);
    QFETCH(QString, label);
    std::optional<RentangTanggal> rentang;
    if (adaRentang)
        rentang = RentangTanggal{QDate(2025, 3, 1), QDate(2025, 3, 31)};
    // Qualified for the same reason as the payment options: the slot's name hides the free
    // function.
    QCOMPARE(daftarBooking::labelChip(periode, dipilih, rentang), label);
}

// Instalments arrive as 3, 1, 2 and deposits as 2, 1, to tell a sorted list from one kept as
// received.
void TstBooking::terminDanTitipan()
{
    const BookingDetail d = detail(R"({
        "jadwal_pembayaran_cicilan": [
            {"bookd_termin": "3", "bookd_jns": "Angsuran", "bookd_tgl_Tempo": "2025-06-10", "bookd_subtotal": 300},
            {"bookd_termin": 1, "bookd_jns": "Uang Muka", "bookd_tgl_tempo": "2025-04-10", "bookd_subtotal": 100},
            {"bookd_termin": 2, "bookd_jns": "Angsuran", "bookd_subtotal": 200}
        ],
        "jadwal_pembayaran_titipan": [
            {"bookd3_ttp_termin": 2, "link_nama": "Titipan\n  UTJ \t tahap 2 ", "bookd3_ttp_tgl": "2025-02-01",
             "bookd3_ttp_nom": "2500000"},
            {"bookd3_ttp_termin": 1, "link_nama": "UTJ", "bookd3_ttp_nom": 1000000}
        ]})");

    // The size is checked first because a failed comparison leaves the test, which keeps the
    // indexing below in range.
    QCOMPARE(d.cicilan.size(), 3);
    // Instalments are sorted by term number, and the quoted "3" is sorted as a number with the
    // others.
    QCOMPARE(d.cicilan[0].termin, 1);
    QCOMPARE(d.cicilan[1].termin, 2);
    QCOMPARE(d.cicilan[2].termin, 3);
    QCOMPARE(d.cicilan[0].jenis, u"Uang Muka");
    // Only the capital-T key carries the due date.
    QVERIFY(!d.cicilan[0].jatuhTempo);
    QVERIFY(d.cicilan[2].jatuhTempo);
    QCOMPARE(d.cicilan[2].jatuhTempo->date(), QDate(2025, 6, 10));
    QCOMPARE(d.cicilan[2].subtotal, 300);

    QCOMPARE(d.titipan.size(), 2);
    // Deposits keep the order received, so term 2 stays in front. Each run of whitespace in the
    // name, line breaks and tabs included, shrinks to one space, and a date without a time is read
    // as midnight.
    QCOMPARE(d.titipan[0], (TitipanDetail{2, QStringLiteral("Titipan UTJ tahap 2"),
                                          QDateTime(QDate(2025, 2, 1), QTime(0, 0)), 2500000}));
    QCOMPARE(d.titipan[1], (TitipanDetail{1, QStringLiteral("UTJ"), std::nullopt, 1000000}));
}

// Two spellings of the key exist. The lower-case one wins when it is above zero; with 0, -5 or no
// value the one with the capital T is used, the same rule as for the sale total.
void TstBooking::subtotal_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("subtotal");

    QTest::newRow("huruf T besar") << QByteArray(R"({"bookd_subtotal":0,"bookd_subTotal":1500000})")
                                   << qint64(1500000);
    QTest::newRow("huruf kecil diutamakan") << QByteArray(R"({"bookd_subtotal":2000000,"bookd_subTotal":1})")
                                            << qint64(2000000);
    QTest::newRow("hanya huruf besar") << QByteArray(R"({"bookd_subTotal":"1500000"})") << qint64(1500000);
    QTest::newRow("negatif") << QByteArray(R"({"bookd_subtotal":-5,"bookd_subTotal":7})") << qint64(7);
    QTest::newRow("tidak ada") << QByteArray("{}") << qint64(0);
}

void TstBooking::subtotal()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, subtotal);
    QCOMPARE(TerminDetail::fromJson(Json::parse(json.toStdString())).subtotal, subtotal);
}

// Damaged detail input must yield shorter lists, never a failure. The numbers are the expected
// sizes of the four lists.
void TstBooking::detailRusak_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("cicilan");
    QTest::addColumn<int>("titipan");
    QTest::addColumn<int>("dokumen");
    QTest::addColumn<int>("hadiah");

    QTest::newRow("kosong") << QByteArray("{}") << 0 << 0 << 0 << 0;
    // A value that is not an array gives an empty list. A single object in its place is not taken
    // as a list of one.
    QTest::newRow("bukan daftar")
        << QByteArray(R"({"jadwal_pembayaran_cicilan":{"bookd_termin":1},"jadwal_pembayaran_titipan":"x",
                          "kelengkapan_dokumen_konsumen":5,"list_hadiah":null})")
        << 0 << 0 << 0 << 0;
    // Elements that are not objects are dropped one by one and their neighbours survive: of the
    // five instalment entries just the object remains. An empty object still counts, as the
    // deposit list shows, but an array holding one does not.
    QTest::newRow("unsur bukan objek")
        << QByteArray(R"({"jadwal_pembayaran_cicilan":[1,"x",{"bookd_termin":1},null,[]],
                          "jadwal_pembayaran_titipan":[{},[{}]],
                          "kelengkapan_dokumen_konsumen":[true,{"dok_nama":"KTP"}],
                          "list_hadiah":[{"nama":"Kulkas"},"TV",3]})")
        << 1 << 1 << 1 << 1;
    QTest::newRow("bukan objek") << QByteArray("[1,2,3]") << 0 << 0 << 0 << 0;
    QTest::newRow("teks") << QByteArray(R"("booking")") << 0 << 0 << 0 << 0;
}

void TstBooking::detailRusak()
{
    QFETCH(QByteArray, json);
    QFETCH(int, cicilan);
    QFETCH(int, titipan);
    QFETCH(int, dokumen);
    QFETCH(int, hadiah);

    const BookingDetail d = detail(json);
    QCOMPARE(d.cicilan.size(), cicilan);
    QCOMPARE(d.titipan.size(), titipan);
    QCOMPARE(d.dokumen.size(), dokumen);
    QCOMPARE(d.hadiah.size(), hadiah);
    // A missing key reads as an empty text, as 0 and as a dash, so views can ask for a field
    // without testing that it exists.
    QCOMPARE(d.s("cus_nm"), QString());
    QCOMPARE(d.n("book_nom"), 0);
    QCOMPARE(d.rp("book_nom"), u"–");
}

// A flag is set by 1, as a number or as text with optional spaces. Other values that look
// affirmative, "ya" and the JSON true, leave it unset.
void TstBooking::dokumen_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("wajib");
    QTest::addColumn<bool>("ada");

    QTest::newRow("teks 1") << QByteArray(R"({"is_mandatory":"1","is_ada":"0"})") << true << false;
    QTest::newRow("angka 1") << QByteArray(R"({"is_mandatory":0,"is_ada":1})") << false << true;
    QTest::newRow("berspasi") << QByteArray(R"({"is_mandatory":" 1 ","is_ada":"1"})") << true << true;
    QTest::newRow("bukan 1") << QByteArray(R"({"is_mandatory":"ya","is_ada":true})") << false << false;
    QTest::newRow("tidak ada") << QByteArray("{}") << false << false;
}

void TstBooking::dokumen()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, wajib);
    QFETCH(bool, ada);
    const DokumenDetail d = DokumenDetail::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(d.wajib, wajib);
    QCOMPARE(d.ada, ada);
}

void TstBooking::judul()
{
    const BookingDetail d = detail(R"({
        "kelengkapan_dokumen_konsumen": [
            {"dok_nama": "KTP", "is_mandatory": "1", "is_ada": "1"},
            {"dok_nama": "KK", "is_mandatory": "1", "is_ada": "0"},
            {"dok_nama": "NPWP", "is_mandatory": "0", "is_ada": "1"}
        ],
        "jadwal_pembayaran_cicilan": [{}, {}]})");
    QCOMPARE(d.dokumen[0], (DokumenDetail{QStringLiteral("KTP"), true, true}));
    // Counts the documents present, required or not: KTP and NPWP. KK is required but absent, so
    // the title reads 2 of 3.
    QCOMPARE(d.jumlahDokumenAda(), 2);
    QCOMPARE(d.judulDokumen(), u"Kelengkapan Dokumen · 2/3");
    QCOMPARE(d.judulJadwal(), u"Jadwal Pembayaran · 2 termin");
}

// Amounts are rounded to whole rupiah and grouped with dots. Zero, unreadable text and a missing
// key all show as a dash, so a dash does not tell them apart; a negative amount is shown, with its
// sign after "Rp".
void TstBooking::rp_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("teks");

    QTest::newRow("angka") << QByteArray(R"({"book_nom_jual":450000000})") << "Rp 450.000.000";
    QTest::newRow("teks angka") << QByteArray(R"({"book_nom_jual":"1250000.5"})") << "Rp 1.250.001";
    QTest::newRow("negatif") << QByteArray(R"({"book_nom_jual":-25000})") << "Rp -25.000";
    QTest::newRow("nol") << QByteArray(R"({"book_nom_jual":0})") << "–";
    QTest::newRow("bukan angka") << QByteArray(R"({"book_nom_jual":"abc"})") << "–";
    QTest::newRow("tidak ada") << QByteArray("{}") << "–";
}

void TstBooking::rp()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, teks);
    QCOMPARE(detail(json).rp("book_nom_jual"), teks);
}

// Payment code 42 selects the KPR label, as a number or as trimmed text. The whole code must
// match: 420 starts with the same digits and still gets the general label, as does a missing code.
void TstBooking::labelAngsuran_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");

    QTest::newRow("KPR") << QByteArray(R"({"cr_byr":"42"})") << "Plafon KPR";
    QTest::newRow("KPR angka") << QByteArray(R"({"cr_byr":42})") << "Plafon KPR";
    QTest::newRow("KPR berspasi") << QByteArray(R"({"cr_byr":" 42 "})") << "Plafon KPR";
    QTest::newRow("angsuran") << QByteArray(R"({"cr_byr":"43"})") << "Angsuran";
    QTest::newRow("420") << QByteArray(R"({"cr_byr":"420"})") << "Angsuran";
    QTest::newRow("tidak ada") << QByteArray("{}") << "Angsuran";
}

void TstBooking::labelAngsuran()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QCOMPARE(detail(json).labelAngsuran(), label);
}

// The text is the amount, two spaces and the lower-cased status in parentheses. Neither part is
// left out when its value is missing: an empty status leaves "()", and a missing amount leaves the
// dash.
void TstBooking::bookingFee_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("teks");

    QTest::newRow("include") << QByteArray(R"({"book_nom":5000000,"book_exclude_status":"Include"})")
                             << "Rp 5.000.000  (include)";
    QTest::newRow("status kosong") << QByteArray(R"({"book_nom":5000000,"book_exclude_status":""})")
                                   << "Rp 5.000.000  ()";
    QTest::newRow("tanpa nominal") << QByteArray(R"({"book_exclude_status":"EXCLUDE"})") << "–  (exclude)";
}

void TstBooking::bookingFee()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, teks);
    QCOMPARE(detail(json).teksBookingFee(), teks);
}

// A gift has no fixed keys, so its line is made from whatever values it holds, joined by a middle
// dot. Blank and null values are skipped, and so is the entry holding the booking id passed in.
void TstBooking::barisHadiah_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("baris");

    QTest::newRow("id dan kosong dilewati") << QByteArray(R"({"book_id":"BK1","hadiah":"Kulkas","ket":""})") << "BK1"
                                          << "Kulkas";
    QTest::newRow("beberapa nilai") << QByteArray(R"({"id":"BK1","nama":"Kulkas","jumlah":2,"ket":"  "})") << "BK1"
                                  << "Kulkas · 2";
    // The id is matched as text, so the number 12 is recognised as "12" and left out.
    QTest::newRow("id angka") << QByteArray(R"({"book_id":12,"nama":"TV"})") << "12" << "TV";
    QTest::newRow("dipangkas") << QByteArray(R"({"nama":"  AC 1 PK  ","x":null})") << "BK1" << "AC 1 PK";
    // Values appear in the order received, "z" before "a". The JSON type therefore has to preserve
    // key order; one that sorts its keys would give "Dua · Satu".
    QTest::newRow("urutan diterima") << QByteArray(R"({"z":"Satu","a":"Dua"})") << "BK1" << "Satu · Dua";
    QTest::newRow("id kosong") << QByteArray(R"({"a":"","b":"Motor"})") << "" << "Motor";
    QTest::newRow("bukan objek") << QByteArray(R"("Kulkas")") << "BK1" << "";
}

void TstBooking::barisHadiah()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, id);
    QFETCH(QString, baris);
    QCOMPARE(BookingDetail::barisHadiah(Json::parse(json.toStdString()), id), baris);
}

// Generates a main() without an application object, so tests added here must not rely on an event
// loop or on GUI classes. The include after it brings in the moc code that a Q_OBJECT class
// defined in a source file needs.
QTEST_APPLESS_MAIN(TstBooking)
#include "tst_booking.moc"
