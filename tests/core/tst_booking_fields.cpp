/*
 * Checks what a sale sends when it is booked, and how the server's reply becomes a result. The
 * sale tests start from the one penjualan() fills, flatten it with toBookingFields() into an
 * ordered list of name and text pairs, and pick single values out with nilaiField(). The payment
 * schedule travels inside that list as JSON text, so the tests parse it again before looking at
 * its rows. The reply tests need no sale: they hand a status code and a body to BookingResult and
 * compare success, doubt and message. No object is shared between tests, so their order does not
 * matter.
 */
#include "penjualan.h"

#include <QTest>

namespace {

// Builds a sale of 30 000 000 with a down payment of 10 000 000 and a booking fee of 1 000 000,
// VAT left off. Expected values in the tests below are worked out from these figures, so changing
// one here moves several of them.
std::unique_ptr<PenjualanInput> penjualan()
{
    auto p = std::make_unique<PenjualanInput>(QDate(2026, 1, 10));
    // The project has to be set first: changing it later would drop the unit, the marketing
    // person, the payment method and the typed amounts.
    p->gantiProyek(Proyek{"1", "Green Hill", 3});
    Unit u;
    u.sprop_id = QStringLiteral("55");
    u.prj_id = QStringLiteral("1");
    u.prj_nm = QStringLiteral("Green Hill");
    u.spjns_id = QStringLiteral("2");
    u.tp_id = QStringLiteral("9");
    u.sprop_type = QStringLiteral("36/72");
    u.sprop_cluster = QStringLiteral("Anggrek");
    u.sprop_blok = QStringLiteral("A-12");
    // Choosing the unit copies this amount into the standard price field, which is why no price is
    // typed further down.
    u.prop_hrg_std = 30000000;
    p->pilihUnit(u);
    CaraBayar c;
    c.cons_id = QStringLiteral("43");
    p->setCaraBayar(c);
    p->pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    p->setJatuhTempo(QDate(2026, 1, 24));
    // The stray spaces here and in the customer fields are deliberate: the booking fields are
    // expected to come out trimmed, "GH-2601-0001" and "Budi Santoso".
    p->bookNo()->setText(QStringLiteral(" GH-2601-0001 "));
    p->nama()->setText(QStringLiteral("  Budi Santoso "));
    p->nik()->setText(QStringLiteral(" 3201 "));
    p->hp()->setText(QStringLiteral("0812 "));
    p->email()->setText(QStringLiteral(" budi@contoh.id"));
    p->profesi()->setText(QStringLiteral(" PNS "));
    p->keterangan()->setText(QStringLiteral(" lunas cepat "));
    p->uangMuka()->setText(QStringLiteral("10.000.000"));
    p->bookingFee()->setText(QStringLiteral("1.000.000"));
    // Two down payment terms and four instalments, together with the booking fee, make the seven
    // schedule rows that barisJadwal() counts.
    p->setTerminUm(2);
    p->setTerminAngsuran(4);
    return p;
}

// Returns the value of the first pair named `kunci`. A missing name gives a marker text instead of
// an empty string, so a field that was left out cannot pass for one that was sent empty.
QString nilaiField(const FormFields &f, const char *kunci)
{
    for (const auto &[k, v] : f)
        if (k == QLatin1String(kunci))
            return v;
    return QStringLiteral("<tidak ada>");
}

} // namespace

class TstBookingFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urutanDanNilai();
    void tanpaPpn();
    void ppnPecahan();
    void bookingFeeTerpisah();
    void barisJadwal();
    void jawabanBuat_data();
    void jawabanBuat();
    void tanpaJawaban();
};

void TstBookingFields::urutanDanNilai()
{
    const auto p = penjualan();
    const FormFields f = p->toBookingFields(QStringLiteral("QTN"));
    QStringList nama;
    for (const auto &kv : f)
        nama << kv.first;
    // The whole list of names is compared, so a field that is renamed, moved, added, dropped or
    // sent twice fails here even when its value is checked nowhere else.
    QCOMPARE(nama,
             QStringList({"company",       "book_id",         "book_tgl",      "book_no",         "prj_id",
                          "prop_id",       "type_id",         "pjns_id",       "cus_id",          "cr_byr",
                          "book_nom",      "book_nom_jual",   "book_disc",     "book_ppn",        "book_sisa",
                          "book_stat",     "tran_jns",        "book_bphtb",    "book_nom_tb",     "nom_kpr",
                          "nom_um",        "disc_um",         "persen_um",     "quot_no",         "book_ket",
                          "mrk_id",        "book_nom_tl",     "book_nom_view", "prospek_id",      "book_jthtempo",
                          "persen_disc",   "res_id",          "status_dok",    "kry_id2",         "book_exclude",
                          "book_va",       "book_nom_disc2",  "ppn_persen",    "booking_termin_cicilan",
                          "booking_termin_titipan", "booking_item_hadiah", "konsumen_berkas", "cus_nm",
                          "cus_identitas", "cus_npwp",        "cus_hp",        "cus_mail",        "cus_alm",
                          "cus_alm_surat", "cus_profesi",     "cusp_id",       "cusp_nm",         "cusp_telp",
                          "cusp_email",    "cusp_status_hub", "cusp_alamat",   "book_cancel",     "cus_profesi_desc",
                          "book_bphtb2",   "book_notaris",    "book_by_admin", "book_nom_lain",   "book_nom_lain2",
                          "book_nom_lain3", "oldbook_id",     "sims_id",       "cus_sumber_id",   "booking_item_diskon"}));
    QCOMPARE(f.size(), 68);

    // The company code is not part of the sale; it is the argument given to toBookingFields().
    QCOMPARE(nilaiField(f, "company"), "QTN");
    QCOMPARE(nilaiField(f, "book_tgl"), "2026-01-10");
    QCOMPARE(nilaiField(f, "book_no"), "GH-2601-0001");
    QCOMPARE(nilaiField(f, "prop_id"), "55");
    QCOMPARE(nilaiField(f, "type_id"), "9");
    QCOMPARE(nilaiField(f, "pjns_id"), "2");
    QCOMPARE(nilaiField(f, "cr_byr"), "43");
    QCOMPARE(nilaiField(f, "book_nom"), "1000000");
    QCOMPARE(nilaiField(f, "book_nom_jual"), "30000000");
    // What remains after the down payment, 30 000 000 - 10 000 000, written as text with two
    // decimals, whereas book_nom and book_nom_jual are plain whole numbers.
    QCOMPARE(nilaiField(f, "nom_kpr"), "20000000.00");
    QCOMPARE(nilaiField(f, "nom_um"), "10000000.00");
    QCOMPARE(nilaiField(f, "persen_um"), "33.333333333333336"); // unrounded, unlike the screen
    QCOMPARE(nilaiField(f, "persen_disc"), "0");
    QCOMPARE(nilaiField(f, "book_ket"), "lunas cepat");
    QCOMPARE(nilaiField(f, "mrk_id"), "7");
    // This id comes from the coordinator that pilihMarketing() took out of the marketing record,
    // not from the marketing person, whose id 7 is in mrk_id.
    QCOMPARE(nilaiField(f, "kry_id2"), "3");
    QCOMPARE(nilaiField(f, "book_jthtempo"), "2026-01-24");
    QCOMPARE(nilaiField(f, "book_exclude"), "0");
    QCOMPARE(nilaiField(f, "cus_nm"), "Budi Santoso");
    QCOMPARE(nilaiField(f, "cus_identitas"), "3201");
    QCOMPARE(nilaiField(f, "cus_hp"), "0812");
    QCOMPARE(nilaiField(f, "cus_mail"), "budi@contoh.id");
    QCOMPARE(nilaiField(f, "cus_profesi"), "PNS");
    QCOMPARE(nilaiField(f, "booking_item_diskon"), "[]");
}

void TstBookingFields::tanpaPpn()
{
    const auto p = penjualan();
    const FormFields f = p->toBookingFields(QStringLiteral("QTN"));
    QCOMPARE(nilaiField(f, "book_ppn"), "0");
    QCOMPARE(nilaiField(f, "ppn_persen"), "0");
    // The schedule is one text field holding a JSON array, so it needs a second parse before its
    // rows can be read.
    const Json rows = Json::parse(nilaiField(f, "booking_termin_cicilan").toStdString());
    QVERIFY(!rows.empty());
    for (const Json &r : rows) {
        QVERIFY(r["bookd_ppn"] == "0.00");
        // The amount is a text with two decimals but the rate is a JSON number, and a rate of zero
        // has to be the integer 0, not 0.0.
        QVERIFY(r["ppn_persen"].is_number_integer() && r["ppn_persen"] == 0);
    }
}

void TstBookingFields::ppnPecahan()
{
    const auto p = penjualan();
    p->setPpnAktif(true);
    // Typed with a decimal comma as on the screen; both the form field and the JSON rows must
    // carry it with a point, as 11.5.
    p->ppnPersen()->setText(QStringLiteral("11,5"));
    const FormFields f = p->toBookingFields(QStringLiteral("QTN"));
    QCOMPARE(nilaiField(f, "ppn_persen"), "11.5");
    QCOMPARE(nilaiField(f, "book_ppn"), QString::number(p->nomPpn()));
    const Json rows = Json::parse(nilaiField(f, "booking_termin_cicilan").toStdString());
    for (const Json &r : rows)
        QVERIFY(r["ppn_persen"] == 11.5);
}

void TstBookingFields::bookingFeeTerpisah()
{
    const auto p = penjualan();
    // With the fee kept outside the price, book_exclude turns from "0" to "1" and the schedule
    // loses its type 71 row, while the fee amount itself is still sent in book_nom.
    p->setBookingFeeTermasuk(false);
    const FormFields f = p->toBookingFields(QStringLiteral("QTN"));
    QCOMPARE(nilaiField(f, "book_exclude"), "1");
    QCOMPARE(nilaiField(f, "book_nom"), "1000000");
    const Json rows = Json::parse(nilaiField(f, "booking_termin_cicilan").toStdString());
    for (const Json &r : rows)
        QVERIFY(r["bookd_jnsID"] != "71");
}

void TstBookingFields::barisJadwal()
{
    const auto p = penjualan();
    p->setPpnAktif(true);
    const Json rows = p->terminCicilanJson();
    // One booking fee row, then two down payment rows, then four instalments; the indexes used
    // below rely on this order.
    QCOMPARE(int(rows.size()), 1 + 2 + 4);

    const Json &bf = rows[0];
    QStringList kunci;
    for (auto it = bf.begin(); it != bf.end(); ++it)
        kunci << QString::fromStdString(it.key());
    // The keys are compared in stored order, so the JSON type has to keep insertion order and the
    // rows must be filled in exactly this sequence.
    QCOMPARE(kunci, QStringList({"bookd_id", "bookd_termin", "bookd_jns", "bookd_jnsID", "bookd_tgl_Tempo",
                                 "bookd_persen", "bookd_nom", "bookd_disc", "bookd_ppn", "bookd_bphtb",
                                 "bookd_subtotal", "bookd_ket", "mtu_id", "ppn_persen"}));
    QVERIFY(bf["bookd_id"] == 1);
    QVERIFY(bf["bookd_termin"] == 0);
    // The description joins the kind of payment with project, type, cluster and block, all in
    // capitals.
    QVERIFY(bf["bookd_ket"] == "BOOKING FEE GREEN HILL 36/72 ANGGREK A-12");
    QVERIFY(rows[2]["bookd_ket"] == "UANG MUKA 2 GREEN HILL 36/72 ANGGREK A-12");
    // bookd_id counts through the whole schedule from 1, while bookd_termin counts within one kind
    // of payment: the second down payment is row 3 but term 2, and the booking fee is term 0.
    QVERIFY(rows[2]["bookd_id"] == 3);
    QVERIFY(rows[2]["bookd_termin"] == 2);
    // Index 3 is the first instalment, after one fee row and two down payments; it falls two
    // months after the sale's due date of 24 January.
    QVERIFY(rows[3]["bookd_tgl_Tempo"] == "2026-03-24");

    const QList<TerminRow> jadwal = p->jadwal();
    // Rows and jadwal() run in step. The subtotal is the amount with VAT and bookd_nom the same
    // amount less its VAT, so the two differ by exactly the VAT share of that row.
    for (int i = 0; i < jadwal.size(); ++i) {
        const Json &r = rows[i];
        QCOMPARE(QString::fromStdString(r["bookd_subtotal"].get<std::string>()),
                 QString::number(jadwal[i].jumlah) + ".00");
        QCOMPARE(QString::fromStdString(r["bookd_nom"].get<std::string>()),
                 QString::number(jadwal[i].jumlah - jadwal[i].ppn) + ".00");
        QCOMPARE(r["bookd_persen"].get<double>(), jadwal[i].persen);
        QVERIFY(r["mtu_id"] == 1);
        QVERIFY(r["ppn_persen"] == 11);
    }
    // A whole percentage is written as an integer.
    QVERIFY(rows[0]["bookd_persen"].is_number_float() || rows[0]["bookd_persen"].is_number_integer());
    // A price of 100 with 20 down gives exactly 20 percent. No fee is typed, so row 0 is the first
    // down payment, and with no unit chosen its description stops after the term number.
    PenjualanInput bulat(QDate(2026, 1, 10));
    bulat.hargaStandar()->setText(QStringLiteral("100"));
    bulat.uangMuka()->setText(QStringLiteral("20"));
    QVERIFY(bulat.terminCicilanJson()[0]["bookd_persen"].is_number_integer());
    QVERIFY(bulat.terminCicilanJson()[0]["bookd_ket"] == "UANG MUKA 1");
}

// Rows for jawabanBuat(): a status code and a body, then the expected success, doubt and bare
// message. `pesan` is the server's part alone; the test adds the wording that surrounds it when
// the outcome is in doubt.
void TstBookingFields::jawabanBuat_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("berhasil");
    QTest::addColumn<bool>("takPasti");
    QTest::addColumn<QString>("pesan");

    const QString html160 = QString(160, u'x');
    // Definite answers: a success, or Nexora's refusal in its JSON.
    QTest::newRow("objek-kosong") << 200 << "{}" << true << false << "Berhasil disimpan.";
    QTest::newRow("status-true-pesan") << 200 << R"({"status":true,"message":"Booking tersimpan"})" << true << false
                                       << "Booking tersimpan";
    QTest::newRow("status-false") << 200 << R"({"status":false,"message":"Unit sudah dibooking"})" << false << false
                                  << "Unit sudah dibooking";
    // The text "false" counts as a refusal like the boolean, and so does the number 0 in the next
    // row. Without a message the status code and the raw body are shown instead.
    QTest::newRow("status-teks-false") << 200 << R"({"status":"false"})" << false << false
                                       << R"(Gagal (HTTP 200): {"status":"false"})";
    QTest::newRow("status-nol") << 201 << R"({"status":0})" << false << false << R"(Gagal (HTTP 201): {"status":0})";
    // A second text in err_message is appended to the message after a dash.
    QTest::newRow("err-message") << 200 << R"({"status":false,"message":"Gagal","err_message":"duplikat"})" << false
                                 << false << "Gagal — duplikat";
    // A message that is a number is turned into text; 0 must not be mistaken for a missing
    // message.
    QTest::newRow("pesan-angka") << 200 << R"({"status":false,"message":0})" << false << false << "0";
    // An error status does not by itself leave the outcome open: a JSON refusal with code 409 is
    // still a definite no.
    QTest::newRow("tolak-409") << 409 << R"({"status":false,"message":"Unit A-1 sudah dibooking"})" << false << false
                               << "Unit A-1 sudah dibooking";
    // Anything else may have come after the booking was stored: the outcome is unknown.
    // A page is never shown as text: its status and what it means are.
    QTest::newRow("html-500") << 500 << "  <html>error</html>  " << false << true
                              << "Server Nexora sedang mengalami gangguan (HTTP 500).";
    QTest::newRow("doctype-503") << 503 << "<!DOCTYPE html><title>Service Unavailable</title>" << false << true
                                 << "Server Nexora sedang mengalami gangguan (HTTP 503).";
    QTest::newRow("html-404") << 404 << "<HTML><BODY>Not Found</BODY></HTML>" << false << true
                              << "Server Nexora mengirim halaman web, bukan data (HTTP 404).";
    // A lone "<" does not make a page, so this text is quoted as it is.
    QTest::newRow("teks-dengan-kurang-dari") << 500 << "nilai < 0 ditolak" << false << true
                                             << "Gagal (HTTP 500): nilai < 0 ditolak";
    QTest::newRow("kosong-502") << 502 << "" << false << true << "Server error (HTTP 502) tanpa keterangan.";
    // Valid JSON with status 200 is not enough: only an object can state success, so an array
    // leaves the outcome open.
    QTest::newRow("array") << 200 << "[1,2]" << false << true << "Gagal (HTTP 200): [1,2]";
    // Output in front of the JSON spoils the parse, so the "status":true inside is not trusted,
    // and the tag makes the body count as a page.
    QTest::newRow("peringatan-php-di-depan") << 200 << R"(<b>Warning</b>: x {"status":true})" << false << true
                                             << "Server Nexora mengirim halaman web, bukan data (HTTP 200).";
    // The object has a message but no status and the code is 500, so its text is shown while the
    // outcome stays open.
    QTest::newRow("pesan-pada-500") << 500 << R"({"message":"Database error"})" << false << true << "Database error";
    // A quoted body may be 160 characters long; one of 161 loses its last character, with no mark
    // where it was cut.
    QTest::newRow("160-utuh") << 500 << html160 << false << true << "Gagal (HTTP 500): " + html160;
    QTest::newRow("161-dipotong") << 500 << html160 + "y" << false << true << "Gagal (HTTP 500): " + html160;
}

void TstBookingFields::jawabanBuat()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, berhasil);
    QFETCH(bool, takPasti);
    QFETCH(QString, pesan);
    const BookingResult r = BookingResult::dariJawaban(status, body);
    QCOMPARE(r.berhasil, berhasil);
    QCOMPARE(r.takPasti, takPasti);
    // Only the opening and the closing quotation of the server are fixed here; the advice between
    // them can be reworded without breaking the rows.
    if (takPasti) {
        QVERIFY2(r.pesan.startsWith(QStringLiteral("Hasil pengiriman tidak diketahui")), qPrintable(r.pesan));
        QVERIFY2(r.pesan.endsWith(QStringLiteral("Jawaban server: ") + pesan), qPrintable(r.pesan));
    } else {
        QCOMPARE(r.pesan, pesan);
    }
    // Not tied to the row's data: a connection that was never made is a plain failure, without the
    // warning about an unknown outcome.
    QCOMPARE(BookingResult::tidakTerhubung(), (BookingResult{false, "Tidak dapat terhubung ke server."}));
}

// A request that went out whole and got no answer: whether the time ran out or the connection
// broke, the sale is looked up before it is sent again, and the message says which happened.
void TstBookingFields::tanpaJawaban()
{
    const BookingResult habis = BookingResult::tanpaJawaban();
    QVERIFY(!habis.berhasil);
    QVERIFY(habis.takPasti);
    QVERIFY2(habis.pesan.contains(u"tidak menjawab dalam batas waktu"), qPrintable(habis.pesan));
    // The two causes must not be mixed up: a timeout does not claim that the connection broke.
    QVERIFY(!habis.pesan.contains(u"terputus"));
    const BookingResult putus = BookingResult::hasilTakPasti();
    QVERIFY(putus.takPasti);
    QVERIFY(putus.pesan.contains(u"koneksi terputus setelah data terkirim"));
    // Both messages have to announce that the sale is looked up before it is sent again, since a
    // blind repeat could book it twice.
    for (const BookingResult &r : {habis, putus})
        QVERIFY2(r.pesan.contains(u"akan diperiksa di Nexora sebelum dikirim ulang"), qPrintable(r.pesan));
}

QTEST_GUILESS_MAIN(TstBookingFields)
#include "tst_booking_fields.moc"
