// The booking list's fast paths against the rules they stand in for: the simdjson reader against
// the nlohmann one, the prepared orders and narrowing search against _saring/_urutkan, and the CSV.
#include "booking.h"
#include "nexora_api.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace daftarBooking;

namespace {

// Reads the answer through the generic reader, which hands over one element at a time as a parsed
// Json. The tests treat the rows built this way as the reference for the fast path.
QList<BookingRingkas> lewatNlohmann(const QByteArray &teks)
{
    QList<BookingRingkas> l;
    (void)uraiDaftar(teks, "list_booking", [&](const Json &e) { l.append(BookingRingkas::fromJson(e)); });
    return l;
}

// Reads the same bytes through uraiDaftarBooking and, when `kepala` is given, also passes out the
// part of the answer it reports as the head.
QList<BookingRingkas> lewatCepat(const QByteArray &teks, Json *kepala = nullptr)
{
    NexoraApi::Urai u = uraiDaftarBooking(teks);
    if (kepala)
        *kepala = u.kepala;
    // The pointer cast is unchecked, so its type must stay exactly the list type that
    // uraiDaftarBooking stores behind `hasil`. Returning by value keeps the rows usable after `u`
    // is gone.
    return *std::static_pointer_cast<QList<BookingRingkas>>(u.hasil);
}

// Flattens one row into texts in a fixed order, so that QCOMPARE can point at the first text that
// differs. A getter left out here is not compared between the two readers.
QStringList rekam(const BookingRingkas &b)
{
    // An absent date becomes "-" while an invalid QDateTime would print as empty text, so the two
    // cannot pass for each other. Milliseconds are kept so that a small difference in the time
    // still shows.
    auto tgl = [](const std::optional<QDateTime> &t) { return t ? t->toString(Qt::ISODateWithMs) : u"-"_s; };
    return {b.id(),          b.nomor(),       tgl(b.tanggal()),   tgl(b.jatuhTempo()), b.blok(),
            b.cluster(),     b.tipe(),        b.kategori(),       b.tag(),             b.konsumen(),
            b.kodeKonsumen(), b.hp(),         b.marketing(),      b.koordinator(),     b.caraBayar(),
            QString::number(b.total()), b.status() ? QString::number(int(*b.status())) : u"-"_s,
            b.statusLabel(), b.statusWarna(), b.teksCari()};
}

// Records a whole list in its own order; a missing, extra or moved row therefore shows up as a
// difference too.
QList<QStringList> rekam(const QList<BookingRingkas> &l)
{
    QList<QStringList> r;
    for (const BookingRingkas &b : l)
        r.append(rekam(b));
    return r;
}

// Gives the text by which a row is ordered under column `k`. Two rows with the same text count as
// ties, whose mutual order the filter test leaves open.
QString kunci(const BookingRingkas &b, Kolom k)
{
    switch (k) {
    case Kolom::tanggal:
        return b.tanggal() ? b.tanggal()->toString(Qt::ISODate) : QString();
    case Kolom::konsumen:
        return b.konsumen();
    case Kolom::unit:
        return b.cluster() + u' ' + b.blok();
    case Kolom::marketing:
        return b.marketing();
    case Kolom::caraBayar:
        return b.caraBayar();
    case Kolom::total:
        // Zeros on the left make text order agree with number order for amounts from zero up: 5
        // and 10 become "...05" and "...10", whereas plain "10" would sort before "5".
        return QString::number(b.total()).rightJustified(20, u'0');
    case Kolom::status:
        return b.statusLabel();
    }
    // Reached only for a value outside the cases above. Without a default branch the compiler can
    // warn when a new column is added to the enum but not here.
    return {};
}

// A list with repeated names, amounts and methods, some dateless rows and odd status codes.
QList<BookingRingkas> acak(int n)
{
    // The fixed seed makes every run build the same rows. The number of draws per row does not
    // depend on `n`, so acak(30) equals the first 30 rows of acak(400).
    QRandomGenerator g(7);
    // The texts overlap on purpose: "budi" occurs in three of the names regardless of case, and
    // "A1" occurs in a name, in a block, and at the start of block "A10".
    const QStringList nama{u"Budi Santoso"_s, u"budi"_s, u"Ani"_s, u"Citra Budiman"_s, u"Dedi"_s, u"Eka A1"_s};
    const QStringList blok{u"A1"_s, u"A10"_s, u"B2"_s, u"C-3"_s};
    const QStringList cara{u"KPR"_s, u"Cash Keras"_s, u"Cash Bertahap"_s, QString()};
    QList<BookingRingkas> l;
    for (int i = 0; i < n; ++i) {
        Json j;
        j["book_id"] = std::to_string(i);
        j["book_no"] = "BK-" + std::to_string(g.bounded(1000));
        // About one row in ten gets no date key at all, which is how dateless rows come into the
        // sorting by date.
        if (g.bounded(10) != 0)
            j["book_tgl"] = QDate(2024, 1, 1).addDays(g.bounded(400)).toString(Qt::ISODate).toStdString();
        j["cus_nm"] = nama[g.bounded(int(nama.size()))].toStdString();
        j["sprop_blok"] = blok[g.bounded(int(blok.size()))].toStdString();
        j["sprop_cluster"] = g.bounded(2) ? "Anggrek" : "Melati";
        j["mrk_nm"] = g.bounded(2) ? "Sari" : "Tono";
        j["crbyr_nama"] = cara[g.bounded(int(cara.size()))].toStdString();
        // Only five amounts are possible, 0 to 400000000 in steps of 100000000, so a list of
        // hundreds of rows is full of ties in the total.
        j["nom_jual_total"] = std::to_string(g.bounded(5) * 100000000LL);
        j["book_cancel"] = std::to_string(g.bounded(5));
        // The label follows only code 1; a row with code 3 still says "Booking". Code and label
        // can thus disagree, and filtering by one cannot pass for filtering by the other.
        j["status_label"] = j["book_cancel"].get<std::string>() == "1" ? "Batal" : "Booking";
        l.append(BookingRingkas::fromJson(j));
    }
    return l;
}

// The text of the cell the reader stands on: its paragraphs, without the file's indentation.
QString teksSel(QXmlStreamReader &x)
{
    // The reader must stand on the cell's start element. On return it stands on that cell's end
    // element, so the caller can go on reading from there.
    QStringList paragraf;
    // Counts the open paragraphs. Characters are taken only while it is above zero, which drops
    // the line breaks and indentation between elements but keeps text nested deeper inside a
    // paragraph.
    int dalam = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.qualifiedName() == u"text:p") {
            paragraf.append(QString());
            ++dalam;
        } else if (x.isEndElement() && x.qualifiedName() == u"text:p") {
            --dalam;
        } else if (x.isStartElement() && x.qualifiedName() == u"text:s" && dalam > 0) {
            // OpenDocument writes a run of spaces as one element with a count, and leaves the
            // count out for a single space: text:c="3" adds three spaces, no attribute adds one.
            const int n = x.attributes().hasAttribute(u"text:c"_s) ? x.attributes().value(u"text:c"_s).toInt() : 1;
            paragraf.last() += QString(n, u' ');
        } else if (x.isCharacters() && dalam > 0) {
            paragraf.last() += x.text();
        } else if (x.isEndElement() && x.qualifiedName() == u"table:table-cell") {
            break;
        }
    }
    return paragraf.join(u'\n');
}

// The cells of the first sheet of a flat OpenDocument spreadsheet, each as its type's first letter
// and its value ("s:0812", "d:2025-03-04", "f:1500001"), empty cells as "", trailing ones left out.
QList<QStringList> selFods(const QString &path)
{
    // A file that cannot be opened gives an empty list, which the caller's check on the number of
    // rows then reports.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> baris;
    QXmlStreamReader x(&f);
    QString sel;
    int ulang = 1;
    while (!x.atEnd()) {
        x.readNext();
        // Stopping at the first table's end keeps the rows of later sheets out of the result.
        if (x.isEndElement() && x.qualifiedName() == u"table:table")
            break;
        if (x.isStartElement() && x.qualifiedName() == u"table:table-row") {
            baris.append(QStringList());
        } else if (x.isStartElement()
                   && (x.qualifiedName() == u"table:table-cell" || x.qualifiedName() == u"table:covered-table-cell")) {
            // The attributes are copied before teksSel moves the reader on to the end of the cell.
            const QXmlStreamAttributes a = x.attributes();
            const QString jenis = a.value(u"office:value-type"_s).toString();
            // One element can stand for several equal neighbours: an empty cell repeated 3 times
            // has to add three entries, or each value after it would land in the wrong column.
            ulang = a.hasAttribute(u"table:number-columns-repeated"_s)
                        ? a.value(u"table:number-columns-repeated"_s).toInt()
                        : 1;
            // Dates and numbers are taken from their typed attributes, not from the displayed
            // text, so the result does not depend on how the sheet formats them. Text uses its
            // attribute if there is one and its paragraphs otherwise.
            if (jenis == u"date")
                sel = u"d:"_s + a.value(u"office:date-value"_s).toString();
            else if (jenis == u"float")
                sel = u"f:"_s + a.value(u"office:value"_s).toString();
            else if (a.hasAttribute(u"office:string-value"_s))
                sel = u"s:"_s + a.value(u"office:string-value"_s).toString();
            else if (jenis == u"string")
                sel = u"s:"_s + teksSel(x);
            else
                sel = jenis.isEmpty() ? QString() : jenis + u':';
            // A row's padding may be a single cell repeated across the whole width of the sheet.
            // The cap keeps that small, and means that a run of more than 64 equal cells is cut to
            // 64.
            for (int i = 0; i < std::min(ulang, 64); ++i)
                baris.last().append(sel);
        }
        if (x.isEndElement() && x.qualifiedName() == u"table:table-row") {
            // Only empty cells at the end go; those between values stay and hold the column
            // positions. The first test protects last() once a row has become wholly empty.
            while (!baris.last().isEmpty() && baris.last().last().isEmpty())
                baris.last().removeLast();
        }
    }
    // Blank rows at the end are dropped while those between filled rows stay, so row numbers match
    // the lines of the CSV. A row element counts once, whatever repeat count it carries.
    while (!baris.isEmpty() && baris.last().isEmpty())
        baris.removeLast();
    return baris;
}

} // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in "_data", the
// partner runs first and the test then runs once for each row it added.
class TstBookingDaftar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pembacaSama_data();
    void pembacaSama();
    void pembacaGagalSama_data();
    void pembacaGagalSama();
    void cariSeluruh_data();
    void cariSeluruh();
    void penyaringSamaAturan();
    void penyaringDaftarBaru_data();
    void penyaringDaftarBaru();
    void tanggalDiThreadYangBerakhir();
    void csvPersis();
    void csvDibacaSpreadsheet();
};

// Answers that both readers must accept with the same rows. Nothing here states the expected
// values; the reference reader supplies them.
void TstBookingDaftar::pembacaSama_data()
{
    QTest::addColumn<QByteArray>("teks");
    // Puts empty, "-" and " - " texts and a zero total next to other keys that carry a value, such
    // as cara_bayar beside an empty crbyr_nama, so that both readers must choose the same one.
    QTest::newRow("teks biasa") << QByteArray(R"({"status":true,"list_booking":[
        {"book_id":"1","book_no":"BK-1","book_tgl":"2025-03-10","book_jthtempo":"2025-03-17 09:30:00",
         "sprop_blok":" A1 ","sprop_cluster":"Anggrek","tp_nm":"","sprop_type":"36/72","subkategori_nama":" - ",
         "tags_title":"-","cus_nm":"Budi","cus_hp":"","cus_telp":"022","mrk_nm":"Sari","crbyr_nama":"",
         "cara_bayar":"KPR","nom_jual_total":"0","book_nom_jual":"1500000.50","book_cancel":"2",
         "status_label":"","book_status":"Kontrak","status_warna":"#2E7D32","lain":"x"}]})");
    // Mixes numbers, booleans and null into places that usually hold text, with impossible dates
    // (30 February, month 13) and amounts with a decimal comma or an exponent.
    QTest::newRow("angka, null, boolean, escape") << QByteArray(R"({"list_booking":[
        {"book_id":17,"book_no":"B\u00e9K\n","nom_jual_total":1.5e6,"book_nom_jual":null,"book_cancel":true,
         "cus_nm":"\"Ani\"","book_tgl":"2025-02-30","cus_kd":-0.0,"lain":[1,2]},
        {"nom_jual_total":"12345678901234.5","book_nom_jual":"-5","book_cancel":" 1 ","book_tgl":"2025-03-10T07:00:00+07:00"},
        {"nom_jual_total":"1,5","book_nom_jual":"1e3","book_tgl":"2025-13-01"}],"message":"ok"})");
    QTest::newRow("anggota objek: pembaca rujukan") << QByteArray(R"({"list_booking":[{"book_id":"1","x":{"a":1}}]})");
    // Both readers must settle on the same one of two equal keys.
    QTest::newRow("kunci ganda") << QByteArray(R"({"list_booking":[{"cus_nm":"A","cus_nm":"B"}]})");
    QTest::newRow("urutan kunci berganti, kunci ber-escape, spasi") << QByteArray(R"({"list_booking":[
        {"cus_nm":"A","cus_nmx":"no","book_no" : "B1" , "cus_hp":"08"},
        {"cus_nmx":"no","cus_nm" :"C\tD","book_no":"B2"},
        {"cus\u005fnm":"E","book_no":"B\u0033"}]})");
    QTest::newRow("escape sederhana dan unicode") << QByteArray(R"({"list_booking":[
        {"book_no":"CLS\/2612\/0145","cus_nm":"Jos\u00e9 \"Ucok\"","mrk_nm":"A\\u","tags_title":"\ud83d\ude00","lain":"x\/y"}]})");
    // Here the list itself occurs twice, and in the next case it is followed by null. Both readers
    // must end with the same rows, whether they add to, replace or clear what they have read.
    QTest::newRow("daftar ganda") << QByteArray(R"({"list_booking":[{"book_id":"1"}],"list_booking":[{"book_id":"2"}]})");
    QTest::newRow("daftar lalu null") << QByteArray(R"({"list_booking":[{"book_id":"1"}],"list_booking":null})");
    QTest::newRow("daftar tidak ada") << QByteArray(R"({"status":true})");
    QTest::newRow("daftar null") << QByteArray(R"({"list_booking":null,"info":{"n":0}})");
    QTest::newRow("daftar kosong") << QByteArray(R"(  {"list_booking":[]}  )");
    // Long lists are converted in parts on several threads: each part must read as the whole does.
    QByteArray panjang = R"({"status":true,"list_booking":[)";
    // An odd count cannot be split evenly into two, four or eight parts, so a row lost or doubled
    // where parts meet would show.
    for (int i = 0; i < 5003; ++i) {
        if (i)
            panjang += ',';
        // Each element repeats book_id and cus_nm with other values. For i = 5 the ids are 5 and
        // "35", the names "Nama 5" and the bare number 5, the date 2025-06-15 and the total
        // "5000".
        panjang += QStringLiteral(R"({"book_id":%1,"book_id":"%2","book_no":"BK-%2","cus_nm":"Nama %3","cus_nm":%4,)"
                                  R"("sprop_cluster":"Cluster %5","book_tgl":"2025-%6-1%7","nom_jual_total":"%8","book_status":"%9"})")
                       .arg(i).arg(i * 7).arg(i % 13).arg(i % 5 ? u"\"x\""_s : QString::number(i))
                       .arg(i % 4).arg(1 + i % 12, 2, 10, QChar(u'0')).arg(i % 9).arg(i * 1000).arg(i % 3 ? u"Booking"_s : u""_s)
                       .toUtf8();
    }
    panjang += "]}";
    QTest::newRow("daftar panjang, dibagi ke beberapa thread") << panjang;
    // The list is reserved by the answer's size: big elements first fill the reserve, the small
    // ones after them go beyond it.
    QByteArray campur = R"({"list_booking":[)";
    const QByteArray isian(700, 'x');
    // The first 4500 elements take about 750 bytes each and the remaining 8000 fewer than 40, so
    // an estimate made from the early elements or from the average size falls short.
    for (int i = 0; i < 12500; ++i) {
        if (i)
            campur += ',';
        campur += QStringLiteral(R"({"book_id":"%1","cus_nm":"N%2")").arg(i).arg(i % 17).toUtf8();
        if (i < 4500)
            campur += R"(,"catatan":")" + isian + '"';
        campur += '}';
    }
    campur += "]}";
    QTest::newRow("daftar panjang, melewati perkiraan") << campur;
}

namespace {

// Enough elements for the conversion to have started on other threads before the reader stops.
QByteArray daftarPanjang(const QByteArray &ekor)
{
    QByteArray teks = R"({"list_booking":[)";
    // Each element ends in a comma, so the text stops where another element must follow. `ekor`
    // supplies that element, broken or of the wrong kind, after 9000 good ones.
    for (int i = 0; i < 9000; ++i)
        teks += QStringLiteral(R"({"book_id":"%1","cus_nm":"Nama %1"},)").arg(i).toUtf8();
    return teks + ekor;
}

} // namespace

// Compares the rows first and then the head, of which only "status" and "message" are checked.
void TstBookingDaftar::pembacaSama()
{
    QFETCH(QByteArray, teks);
    Json kepala;
    const QList<BookingRingkas> cepat = lewatCepat(teks, &kepala);
    QCOMPARE(rekam(cepat), rekam(lewatNlohmann(teks)));
    // The callback ignores the elements, as this pass is only about the head that the reference
    // reader returns.
    const Json rujukan = uraiDaftar(teks, "list_booking", [](const Json &) {});
    QVERIFY(nilai::anggota(kepala, "status") == nilai::anggota(rujukan, "status"));
    QVERIFY(nilai::anggota(kepala, "message") == nilai::anggota(rujukan, "message"));
}

// Answers that must not be read as a good list. Some are not JSON at all, others are valid JSON of
// the wrong shape, such as an object or a number where the list or a booking belongs.
void TstBookingDaftar::pembacaGagalSama_data()
{
    QTest::addColumn<QByteArray>("teks");
    QTest::newRow("bukan JSON") << QByteArray("<html>500</html>");
    QTest::newRow("terpotong") << QByteArray(R"({"list_booking":[{"book_id":"1"},{"book_)");
    QTest::newRow("sisa di belakang") << QByteArray(R"({"list_booking":[]} x)");
    QTest::newRow("daftar berupa objek") << QByteArray(R"({"list_booking":{"a":1}})");
    QTest::newRow("elemen bukan objek") << QByteArray(R"({"list_booking":[1]})");
    // 1e400 is well-formed JSON but larger than a double can hold, whose limit is about 1.8e308.
    QTest::newRow("angka di luar jangkauan") << QByteArray(R"({"list_booking":[{"cus_kd":1e400}]})");
    // Cut off in the middle of a key, after all the good elements.
    QTest::newRow("daftar panjang terpotong") << daftarPanjang(R"({"book_id":"x","cus)");
    QTest::newRow("daftar panjang, elemen bukan objek di akhir") << daftarPanjang("7]}");
    // The literal is split because a hex escape takes in every hex digit that follows it; joined,
    // "\x02" and "33" would be read as one escape.
    QTest::newRow("angka rusak di anggota yang tak dipakai") << QByteArray("{\"list_booking\":[{\"lain\":33\x02\x02" "33st,\"cus_nm\":\"A\"}]}");
    // This is not a raw string, so \t puts a real tab into the JSON text, where control characters
    // have to be escaped.
    QTest::newRow("tanda kendali di teks") << QByteArray("{\"list_booking\":[{\"cus_nm\":\"A\tB\"}]}");
    QTest::newRow("tanda kendali di teks tak dipakai") << QByteArray("{\"list_booking\":[{\"lain\":\"\x01\"}]}");
    QTest::newRow("escape rusak") << QByteArray(R"({"list_booking":[{"cus_nm":"\q"}]})");
    QTest::newRow("boolean rusak tak dipakai") << QByteArray(R"({"list_booking":[{"lain":truex}]})");
    QTest::newRow("titik dua setelah nilai") << QByteArray(R"({"st>>>>tag_title": "Hoo":]})");
    // The length is given because the text holds NUL bytes; without it QByteArray would stop at
    // the first one and the test would see only a truncated answer. The 19 bytes run up to the
    // closing brace.
    QTest::newRow("NUL setelah angka") << QByteArray("{\"status\": 20\0\0 25}", 19);
    // The byte 0xFF never occurs in valid UTF-8.
    QTest::newRow("UTF-8 rusak") << QByteArray("{\"list_booking\":[{\"cus_nm\":\"\xff\"}]}");
}

// Requires the fast reader to fail in the same way as the reference. For exceptions only the kind
// is compared, not the message; for a noted fault the text must match as well.
void TstBookingDaftar::pembacaGagalSama()
{
    QFETCH(QByteArray, teks);
    // How a reading ends: the kind of error thrown, or the fault noted for the list.
    auto jenis = [](auto f) -> QString {
        try {
            const std::string cacat = f();
            return cacat.empty() ? u"tidak gagal"_s : u"cacat: "_s + QString::fromStdString(cacat);
        } catch (const Json::parse_error &) {
            return u"parse_error"_s;
        } catch (const Json::type_error &) {
            return u"type_error"_s;
        } catch (...) {
            return u"lain"_s;
        }
    };
    // The reference converts each element as well, so an error raised by fromJson counts as part
    // of how the reading ends.
    const QString rujukan = jenis([&] {
        std::string cacat;
        (void)uraiDaftar(teks, "list_booking", [](const Json &e) { (void)BookingRingkas::fromJson(e); }, &cacat);
        return cacat;
    });
    // Guards the data: an answer that the reference accepts does not belong in this table.
    QVERIFY(rujukan != u"tidak gagal"_s);
    QCOMPARE(jenis([&] { return uraiDaftarBooking(teks).cacat.value_or(std::string()); }), rujukan);
}

// The expected rows are worked out by hand, so the search and the rows' own text can each be
// checked against them.
void TstBookingDaftar::cariSeluruh_data()
{
    QTest::addColumn<QStringList>("nama");
    QTest::addColumn<QString>("kata");
    QTest::addColumn<QList<int>>("baris");
    const QStringList tiga{u"Zaki"_s, u"Yuni"_s, u"Ziya"_s};
    // Lower-case "zak" is expected to find "Zaki": the words here are already in the lower-case
    // form that the rows' search text has.
    QTest::newRow("huruf pertama teks pertama") << tiga << u"zak"_s << QList<int>{0};
    QTest::newRow("ujung teks terakhir") << tiga << u"iya"_s << QList<int>{2};
    // "aqa" needs one letter before the "q". "aaaqaa" has the word from its third letter on, while
    // "qaa" has no room for it.
    QTest::newRow("huruf jarang di tengah kata") << QStringList{u"aaaqaa"_s, u"aqa"_s, u"qaa"_s} << u"aqa"_s
                                                  << QList<int>{0, 1};
    // The rarest letter stands at the start of a row, too early for the word to fit before it.
    QTest::newRow("huruf jarang terlalu dini") << QStringList{u"qbb"_s, u"bbq"_s} << u"bq"_s << QList<int>{1};
    // "nana nana" contains "ana" twice, yet the row must be listed once.
    QTest::newRow("beberapa kali dalam satu baris") << QStringList{u"nana nana"_s, u"ana"_s, u"an"_s} << u"ana"_s
                                                    << QList<int>{0, 1};
    // "京都" and "東" each share a character with the word without containing it, so a match on a
    // single character is not enough.
    QTest::newRow("di luar Latin-1") << QStringList{u"Ñoño 東京"_s, u"京都"_s, u"東"_s} << u"東京"_s << QList<int>{0};
    QTest::newRow("lebih panjang dari baris") << QStringList{u"ab"_s, u"abcdefgh"_s} << u"abcdefg"_s << QList<int>{1};
}

// The search through every row at once against the row's own text.
void TstBookingDaftar::cariSeluruh()
{
    QFETCH(QStringList, nama);
    QFETCH(QString, kata);
    QFETCH(QList<int>, baris);
    QList<BookingRingkas> l;
    for (const QString &n : nama) {
        Json j;
        j["cus_nm"] = n.toStdString();
        l.append(BookingRingkas::fromJson(j));
    }
    const Susunan s(l);
    // The answer has one entry per row, in list order, and nonzero means that the row contains the
    // word.
    const std::vector<char> ada = s.memuat(kata);
    QList<int> kami, aturan;
    for (int i = 0; i < int(l.size()); ++i) {
        if (ada[size_t(i)])
            kami.append(i);
        if (l[i].teksCari().contains(kata))
            aturan.append(i);
    }
    // Both sides are held against the expected rows separately, so a failure tells whether the
    // search or the row's own text is off.
    QCOMPARE(kami, baris);
    QCOMPARE(aturan, baris);
}

void TstBookingDaftar::penyaringSamaAturan()
{
    const QList<BookingRingkas> list = acak(400);
    const Susunan s(list);
    // One filter object serves all the steps, so whatever it keeps from one query is there for the
    // next. The order of the steps is therefore part of the test.
    Penyaring p;
    // One request to the filter. `cara` is optional so that empty text can be asked for as a
    // payment method of its own, apart from no value, which sets no condition.
    struct Langkah
    {
        QString cari;
        std::optional<StatusBooking> status;
        std::optional<QString> cara;
        Kolom kolom;
        bool turun;
    };
    // The first steps type a query longer, where each result can be narrowed from the last, then
    // shorten it, where rows must come back. Later ones change status, method, column or direction
    // along with the words.
    QList<Langkah> langkah{
        {u""_s, {}, {}, Kolom::tanggal, true},          {u"b"_s, {}, {}, Kolom::tanggal, true},
        {u"bu"_s, {}, {}, Kolom::tanggal, true},        {u"budi "_s, {}, {}, Kolom::tanggal, true},
        {u"budi a"_s, {}, {}, Kolom::tanggal, true},    {u"budi a1"_s, {}, {}, Kolom::tanggal, false},
        {u"budi a"_s, {}, {}, Kolom::tanggal, false},   {u"BUDI   A1"_s, StatusBooking::batal, {}, Kolom::tanggal, true},
        {u"a1 budi"_s, {}, u"KPR"_s, Kolom::total, true}, {u"a"_s, {}, u"KPR"_s, Kolom::total, false},
        {u""_s, StatusBooking::booking, {}, Kolom::konsumen, false},
        {u"an"_s, {}, {}, Kolom::unit, false},          {u"ani"_s, {}, {}, Kolom::unit, true},
        {u""_s, {}, {}, Kolom::marketing, false},       {u"1"_s, {}, u"Cash Keras"_s, Kolom::caraBayar, false},
        {u"10"_s, {}, {}, Kolom::status, true},         {u"zzz"_s, {}, {}, Kolom::status, true},
        // Deleting back through queries seen a moment ago, with another method, order or status in
        // between: rows remembered under one of them must not come back under another.
        {u"b"_s, {}, u"KPR"_s, Kolom::tanggal, true},   {u"bu"_s, {}, u"KPR"_s, Kolom::tanggal, true},
        {u"bud"_s, {}, u"KPR"_s, Kolom::tanggal, true}, {u"bu"_s, {}, {}, Kolom::tanggal, true},
        {u"bud"_s, {}, {}, Kolom::konsumen, true},      {u"bu"_s, {}, {}, Kolom::tanggal, true},
        {u"bu"_s, StatusBooking::batal, {}, Kolom::tanggal, false}, {u"b"_s, {}, {}, Kolom::tanggal, true},
        {u"b a"_s, {}, {}, Kolom::tanggal, true},       {u"b a1"_s, {}, {}, Kolom::tanggal, true},
        {u"b a"_s, {}, {}, Kolom::tanggal, true},       {u"a b"_s, {}, {}, Kolom::tanggal, true},
        {u"b"_s, {}, u""_s, Kolom::tanggal, true},      {u"b"_s, {}, u"Tidak Ada"_s, Kolom::tanggal, true},
        {u""_s, {}, u"KPR"_s, Kolom::tanggal, true},
    };
    // More queries than are remembered, then back through them all.
    const QStringList ketik{u"s"_s, u"sa"_s, u"san"_s, u"sant"_s, u"santo"_s, u"santos"_s, u"santoso"_s,
                            u"santoso "_s, u"santoso b"_s, u"santoso bu"_s, u"santoso bud"_s, u"santoso budi"_s,
                            u"santoso budi a"_s, u"santoso budi a1"_s};
    for (auto it = ketik.cbegin(); it != ketik.cend(); ++it)
        langkah.append({*it, {}, {}, Kolom::unit, false});
    // Starts with the query that the forward walk ended on, so one request comes twice in a row
    // before the words get shorter.
    for (auto it = ketik.crbegin(); it != ketik.crend(); ++it)
        langkah.append({*it, {}, {}, Kolom::unit, false});
    // Clearing the words must bring back every row after the long narrowing.
    langkah.append({QString(), {}, {}, Kolom::unit, false});
    for (const Langkah &l : langkah) {
        const FilterBooking f{l.cari, l.status, l.cara};
        // The two results differ in form: `h` holds row numbers into the prepared list, `t` holds
        // the rows themselves. Both are turned into keys and ids before they are compared.
        const HasilSaring h = p.terapkan(s, f, l.kolom, l.turun);
        const Tampilan t = tampilan(list, f, l.kolom, l.turun);
        const QString nama = l.cari + u" / kolom "_s + QString::number(int(l.kolom));
        // Counts and summary are compared for every step, with the query and column in the
        // message, since the loop alone would not tell which step failed.
        QVERIFY2(h.chip.semua == t.chip.semua && h.chip.perStatus == t.chip.perStatus, qPrintable(nama));
        QVERIFY2(h.ringkasan == t.ringkasan, qPrintable(nama));
        QStringList kunciKami, kunciAturan, idKami, idAturan;
        for (int i : h.baris) {
            kunciKami.append(kunci(s.daftar()[i], l.kolom));
            idKami.append(s.daftar()[i].id());
        }
        for (const BookingRingkas &b : t.baris) {
            kunciAturan.append(kunci(b, l.kolom));
            idAturan.append(b.id());
        }
        // Rows with equal keys may come in any order; the keys in sequence and the rows may not.
        QCOMPARE(kunciKami, kunciAturan);
        idKami.sort();
        idAturan.sort();
        QCOMPARE(idKami, idAturan);
    }
    QCOMPARE(s.opsiCaraBayar(), opsiCaraBayar(list));
}

// Going from 400 rows to 30, a remembered row number such as 250 would lie outside the new list.
// Going from 30 to 400, remembered rows would miss every match from position 30 on.
void TstBookingDaftar::penyaringDaftarBaru_data()
{
    QTest::addColumn<int>("lama");
    QTest::addColumn<int>("baru");
    QTest::addColumn<QString>("cariLama");
    QTest::addColumn<QString>("cariBaru");
    QTest::newRow("lebih kecil, kata tumbuh") << 400 << 30 << u"budi"_s << u"budi a"_s;
    QTest::newRow("lebih kecil, kata sama") << 400 << 30 << u"budi"_s << u"budi"_s;
    QTest::newRow("lebih kecil, tanpa kata lalu kata") << 400 << 30 << QString() << u"a"_s;
    QTest::newRow("lebih besar, kata sama") << 30 << 400 << u"santoso"_s << u"santoso"_s;
}

// A reload frees the old list; the next one is usually built in the very memory the old one
// used. The rows remembered for the old list must not be taken for rows of the new one.
void TstBookingDaftar::penyaringDaftarBaru()
{
    QFETCH(int, lama);
    QFETCH(int, baru);
    QFETCH(QString, cariLama);
    QFETCH(QString, cariBaru);
    const QList<BookingRingkas> daftarLama = acak(lama);
    // Both lists start with the same rows because of the fixed seed, so stale row numbers could
    // pass unnoticed. After the reversal, position 0 of a 30-row list holds id 29 instead of 0.
    QList<BookingRingkas> daftarBaru = acak(baru);
    std::reverse(daftarBaru.begin(), daftarBaru.end()); // other rows at the same positions
    Penyaring p;
    auto s = std::make_unique<Susunan>(daftarLama);
    (void)p.terapkan(*s, FilterBooking{cariLama, {}, {}}, Kolom::tanggal, true);
    // The old arrangement is freed before the new one is built, which lets the allocator hand out
    // the same address again. Assigning the new one directly would build it while the old one
    // still held that memory.
    s.reset();
    s = std::make_unique<Susunan>(daftarBaru);
    const FilterBooking f{cariBaru, {}, {}};
    const HasilSaring h = p.terapkan(*s, f, Kolom::tanggal, true);
    const Tampilan t = tampilan(daftarBaru, f, Kolom::tanggal, true);
    QStringList idKami, idAturan;
    for (int i : h.baris)
        idKami.append(s->daftar()[i].id());
    for (const BookingRingkas &b : t.baris)
        idAturan.append(b.id());
    // Sorted because this test is about which rows are found, not about their order.
    idKami.sort();
    idAturan.sort();
    QCOMPARE(idKami, idAturan);
    QCOMPARE(h.chip.semua, t.chip.semua);
    QCOMPARE(h.ringkasan, t.ringkasan);
}

// The reader converts on threads that end after each list; what a thread kept of the dates it
// read must be freed once, when it ends, without touching memory freed before it.
void TstBookingDaftar::tanggalDiThreadYangBerakhir()
{
    // Forty rounds of four threads make 160 thread ends, each a chance for a wrong release to
    // show.
    for (int putaran = 0; putaran < 40; ++putaran) {
        std::vector<std::thread> pekerja;
        for (int t = 0; t < 4; ++t)
            pekerja.emplace_back([t] {
                // Each thread reads 12 different dates several times over, so dates it has met
                // before come up again. Thread 2 at i = 13 reads 2025-02-12.
                for (int i = 0; i < 64; ++i) {
                    const Json j = {{"book_id", "1"},
                                    {"book_tgl", QStringLiteral("2025-%1-%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(10 + t).toStdString()}};
                    (void)BookingRingkas::fromJson(j);
                }
            });
        // After join a thread has ended completely, including the destruction of its thread-local
        // objects.
        for (std::thread &t : pekerja)
            t.join();
        // Uses the heap again once the threads are gone, which gives a damaged heap the chance to
        // show itself here.
        std::vector<QByteArray> isi(256, QByteArray(48, 'x'));
        QCOMPARE(isi.back().size(), 48);
    }
    // The main thread, which outlives all the others, must still read a date correctly.
    const BookingRingkas b = BookingRingkas::fromJson(Json{{"book_tgl", "2025-03-10"}});
    QVERIFY(b.tanggal().has_value());
    QCOMPARE(b.tanggal()->date(), QDate(2025, 3, 10));
}

// Fixes the export down to the byte: separators, quoting, line ends and the marks that make a
// spreadsheet keep a value as text.
void TstBookingDaftar::csvPersis()
{
    QList<BookingRingkas> l;
    l.append(BookingRingkas::fromJson(Json::parse(R"({"book_id":"1","book_no":"BK-0012","book_tgl":"2025-03-04",
        "book_jthtempo":"2025-03-11","cus_nm":"Budi; \"Bos\"","cus_kd":"C-1","cus_hp":"+62812","sprop_blok":"A1",
        "sprop_cluster":"Anggrek","tp_nm":"Tipe 36","subkategori_nama":"Rumah","tags_title":"Hook","mrk_nm":"Sari",
        "comrk_nm":"Tono","crbyr_nama":"KPR","nom_jual_total":"350000000.00","book_cancel":"0","status_label":"Booking"})")));
    // The raw string needs the delimiter J because the name contains a bracket followed by a
    // quote, which would end a plain one. The amount 1500000.5 is expected as 1500001.
    l.append(BookingRingkas::fromJson(Json::parse(R"J({"book_id":"2","book_no":"BK-0013","cus_nm":"=HYPERLINK(1)",
        "cus_hp":"-","crbyr_nama":"Cash","book_nom_jual":"1500000.5","book_cancel":"1","book_status":"Batal"})J")));
    // Values that a spreadsheet might take for a number, a date or a fraction: leading zeros,
    // "-3", "36/72". The export is expected to wrap each as ="...".
    l.append(BookingRingkas::fromJson(Json::parse(R"({"book_id":"3","book_no":"0007/BK","cus_nm":"Ani","cus_kd":"00123",
        "cus_hp":"0812 3456","sprop_blok":"-3","tp_nm":"36/72","crbyr_nama":"KPR","book_nom_jual":"1","book_cancel":"0"})")));
    // The summary is handed to csv and printed as it stands, not counted from the rows: it says 2
    // although three rows are exported.
    const Ringkasan r{2, 351500001, 1, 0};
    // Rows follow the index list {1, 0, 2}, so BK-0013 comes first. A field containing ";" or a
    // quote is quoted and its inner quotes doubled. The split at "\n" leaves the "\r" on each
    // line, so the line ends are compared too.
    const QByteArray diharap =
        "\xEF\xBB\xBF"
        "No. Booking;Tanggal;Jatuh Tempo;Konsumen;Kode Konsumen;No. HP;Blok;Cluster;Tipe;Kategori;Tag;Marketing;"
        "Koordinator;Cara Bayar;Total;Status\r\n"
        "BK-0013;;;'=HYPERLINK(1);;'-;;;;;;;;Cash;1500001;Batal\r\n"
        "BK-0012;04/03/2025;11/03/2025;\"Budi; \"\"Bos\"\"\";C-1;\"=\"\"+62812\"\"\";A1;Anggrek;Tipe 36;Rumah;Hook;Sari;"
        "Tono;KPR;350000000;Booking\r\n"
        "\"=\"\"0007/BK\"\"\";;;Ani;\"=\"\"00123\"\"\";\"=\"\"0812 3456\"\"\";\"=\"\"-3\"\"\";;\"=\"\"36/72\"\"\";;;;;KPR;1;\r\n"
        "\r\n"
        "Jumlah Booking;2\r\n"
        "Total Nilai Penjualan;351500001\r\n"
        "Booking Aktif;1\r\n"
        "Kontrak;0\r\n";
    // Line by line, so that a difference names its line.
    QCOMPARE(csv(l, {1, 0, 2}, r).split('\n'), diharap.split('\n'));
}

// Opens the export in a real spreadsheet program and checks what type and value each cell ends up
// with, which the comparison of bytes cannot show.
void TstBookingDaftar::csvDibacaSpreadsheet()
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/install-deps installs libreoffice-calc-nogui");
    QList<BookingRingkas> l;
    // Read as numbers or dates, the code "00123" and the phone number would lose their leading
    // zeros, and "12" and "36/72" would stop being text.
    l.append(BookingRingkas::fromJson(Json::parse(R"({"book_id":"1","book_no":"0012/BK/III/2025","book_tgl":"2025-03-04",
        "book_jthtempo":"2025-03-11","cus_nm":"Budi; \"Bos\"","cus_kd":"00123","cus_hp":"081234567890",
        "sprop_blok":"12","sprop_cluster":"Anggrek","tp_nm":"36/72","subkategori_nama":"Rumah","tags_title":"-",
        "mrk_nm":"Sari","comrk_nm":"Tono","crbyr_nama":"KPR","nom_jual_total":"350000000.00","book_cancel":"0",
        "status_label":"Booking"})")));
    // "2E1" could be taken for 20 in scientific notation, and a 16-digit code has more digits than
    // a spreadsheet number reliably keeps.
    l.append(BookingRingkas::fromJson(Json::parse(R"J({"book_id":"2","book_no":"BK-0013","book_tgl":"2025-12-31",
        "cus_nm":"=HYPERLINK(1)","cus_kd":"3201010101010001","cus_hp":"+6281234567890","sprop_blok":"2E1",
        "crbyr_nama":"Cash","book_nom_jual":"1500000.5","book_cancel":"1","status_label":"Batal"})J")));
    const Ringkasan r{2, 351500001, 1, 0};

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(u"booking.csv"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(csv(l, {0, 1}, r));
    // Closing flushes the file, so the other process finds the whole export on disk.
    f.close();
    // Read as a cashier's spreadsheet would: ";" between fields, UTF-8, Indonesian settings
    // (1057), in a profile of its own so that no other LibreOffice run is disturbed.
    QProcess p;
    // Error output is merged into the normal output, so the message of the file check below
    // contains both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(dir.filePath(u"profil"_s)).toString(),
                      u"--headless"_s, u"--norestore"_s, u"--infilter=CSV:59,34,76,1,,1057"_s, u"--convert-to"_s,
                      u"fods"_s, u"--outdir"_s, dir.path(), f.fileName()});
    // Allows four minutes for the conversion. The result is also false if the program could not be
    // started.
    QVERIFY(p.waitForFinished(240'000));
    const QString fods = dir.filePath(u"booking.fods"_s);
    // Success is judged by the converted file, whose name is taken from the input file, and not by
    // the exit code.
    QVERIFY2(QFile::exists(fods), p.readAll().constData());

    const QList<QStringList> sel = selFods(fods);
    // One header row, two bookings, a blank row and four summary rows.
    QCOMPARE(sel.size(), 8);
    // The ="..." wrapping is gone and the values arrive as text with their zeros, while dates and
    // the total arrive typed. The tag "-" comes out as an empty cell.
    QCOMPARE(sel[1], (QStringList{u"s:0012/BK/III/2025"_s, u"d:2025-03-04"_s, u"d:2025-03-11"_s, u"s:Budi; \"Bos\""_s,
                                  u"s:00123"_s, u"s:081234567890"_s, u"s:12"_s, u"s:Anggrek"_s, u"s:36/72"_s,
                                  u"s:Rumah"_s, QString(), u"s:Sari"_s, u"s:Tono"_s, u"s:KPR"_s, u"f:350000000"_s,
                                  u"s:Booking"_s}));
    // The name that looks like a formula stays text behind its apostrophe, not a link.
    QCOMPARE(sel[2], (QStringList{u"s:BK-0013"_s, u"d:2025-12-31"_s, QString(), u"s:'=HYPERLINK(1)"_s,
                                  u"s:3201010101010001"_s, u"s:+6281234567890"_s, u"s:2E1"_s, QString(), QString(),
                                  QString(), QString(), QString(), QString(), u"s:Cash"_s, u"f:1500001"_s,
                                  u"s:Batal"_s}));
    // The blank line between bookings and summary stays as an empty row, since only blank rows at
    // the end are removed.
    QCOMPARE(sel[3], QStringList());
    QCOMPARE(sel[4], (QStringList{u"s:Jumlah Booking"_s, u"f:2"_s}));
    QCOMPARE(sel[5], (QStringList{u"s:Total Nilai Penjualan"_s, u"f:351500001"_s}));
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstBookingDaftar)
#include "tst_booking_daftar.moc"
