/*
 * Exercises the sale form's model without a screen: its starting values, its JSON draft, the
 * choices that fill or clear groups of fields, and the arithmetic from price to down payment.
 * Tests type text into the fields as a user would and read back either the computed whole amounts
 * or the text the model wrote itself. Amounts and percentages are linked both ways, so many tests
 * depend on calling the right recalculation after a field changes. Each test builds its own sale,
 * mostly from the small record builders below, and many cases come as data tables read by the
 * function of the same name.
 */
#include "penjualan.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Teks = PenjualanInput::Teks;

// A fixed day keeps the expected dates constant; the default due date, 14 days later, is 24
// January 2026.
const QDate hari(2026, 1, 10);

// A unit whose default price of 100 000 000 makes one percent an even million. Pass 0 for a unit
// without a price.
Unit unitContoh(qint64 harga = 100000000)
{
    Unit u;
    u.sprop_id = QStringLiteral("55");
    u.prj_id = QStringLiteral("1");
    u.prj_nm = QStringLiteral("Green Hill");
    u.sprop_type = QStringLiteral("36/72");
    u.sprop_cluster = QStringLiteral("Anggrek");
    u.sprop_blok = QStringLiteral("A-12");
    u.prop_hrg_std = harga;
    return u;
}

// The id is what decides behaviour in these tests: "42" is treated as a KPR sale by
// terapkanHarga(), "43" is not.
CaraBayar caraBayar(const char *id)
{
    CaraBayar c;
    c.cons_id = QString::fromLatin1(id);
    c.cons_nm = c.cons_label = QStringLiteral("Cara %1").arg(c.cons_id);
    return c;
}

// Each customer field has a different text, so a value copied into the wrong field shows up in the
// comparison.
Konsumen konsumenContoh()
{
    Konsumen k;
    k.cus_id = QStringLiteral("10");
    k.cus_kd = QStringLiteral("C-10");
    k.cus_nm = QStringLiteral("Budi");
    k.cus_identitas = QStringLiteral("3201");
    k.cus_hp = QStringLiteral("0812");
    k.cus_mail = QStringLiteral("budi@contoh.id");
    k.cus_alm = QStringLiteral("Jl. Mawar 1");
    k.cus_npwp = QStringLiteral("01.234");
    k.cus_profesi = QStringLiteral("PNS");
    k.cus_profesi_desc = QStringLiteral("Guru");
    k.cus_alm_surat = QStringLiteral("Jl. Melati 2");
    return k;
}

// The keys of an object in the order they are stored, not sorted, so that a change in the written
// order can be seen.
QStringList kunci(const Json &o)
{
    QStringList k;
    for (auto it = o.begin(); it != o.end(); ++it)
        k << QString::fromStdString(it.key());
    return k;
}

} // namespace

class TstPenjualan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void awal();
    void draftIdUnik();
    void jsonUrutanDanBolakBalik();
    // Qt Test runs a function ending in _data first and then calls its partner once for every row,
    // so the two names must stay in step.
    void jsonLonggar_data();
    void jsonLonggar();
    void gagalHanyaUntukFailed();
    void operasiKonsumen();
    void pilihMarketing();
    void pilihUnit();
    void gantiProyek_data();
    void gantiProyek();
    void angka_data();
    void angka();
    void pct_data();
    void pct();
    void tarifPpn_data();
    void tarifPpn();
    void num_data();
    void num();
    void fmtPct_data();
    void fmtPct();
    void duaArahDiskonDanUm();
    void terapkanHarga();
    void berubahTerdengar();
    void angkaEkstremTidakMeluap();
};

void TstPenjualan::awal()
{
    PenjualanInput p(hari, QStringLiteral("id-1"));
    QCOMPARE(p.draftId(), "id-1");
    QCOMPARE(p.tab(), TabForm::konsumen);
    QCOMPARE(p.jatuhTempo(), QDate(2026, 1, 24));
    // The rate is filled in beforehand although VAT itself starts switched off.
    QCOMPARE(p.ppnPersen()->text(), "11");
    QVERIFY(p.bookingFeeTermasuk());
    QVERIFY(!p.ppnAktif());
    QCOMPARE(p.terminUm(), 1);
    QCOMPARE(p.terminAngsuran(), 1);
    QCOMPARE(p.status(), KirimStatus::draft);
    // The preset rate, the dates and the term counts do not make a sale count as filled in.
    QVERIFY(p.isEmpty());
}

void TstPenjualan::draftIdUnik()
{
    QSet<QString> ids;
    // Ids are drawn in a tight loop, so many fall within the same instant; one built from the
    // clock alone would repeat.
    for (int i = 0; i < 1000; ++i)
        ids.insert(PenjualanInput::buatDraftId());
    QCOMPARE(ids.size(), 1000);
    QVERIFY(PenjualanInput::buatDraftId().contains(u'-'));
}

void TstPenjualan::jsonUrutanDanBolakBalik()
{
    PenjualanInput p(hari, QStringLiteral("a"));
    // Set before everything else, because a later change of project clears the choices and prices
    // that follow.
    p.gantiProyek(Proyek{"1", "Green Hill", 3});
    p.pilihKonsumen(konsumenContoh());
    p.pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    p.pilihUnit(unitContoh());
    p.setCaraBayar(caraBayar("43"));
    // Reading the record's numbers in order: no price of its own, 24 instalments, a booking fee of
    // 5 000 000, 11 percent VAT and an added cost of 2 500 000. The unit's price of 100 000 000
    // therefore stays.
    p.terapkanHarga(HargaUnit{0, "x", 24, 5000000, 11, 2500000});
    p.umPersen()->setText(QStringLiteral("20"));
    // Has to come after the price: 102 500 000 plus 11 percent is 113 775 000, and 20 percent of
    // that is 22 755 000.
    p.umDariPersen();
    p.keterangan()->setText(QStringLiteral("catatan"));
    p.setTab(TabForm::jadwal);
    p.setTerminUm(3);

    const Json j = p.toJson();
    // There is no key for the draft id, which is why fromJson() takes it as a separate argument,
    // and none for the status, which is derived from "gagal".
    QCOMPARE(kunci(j), QStringList({"v",           "tab",          "proyek",     "tanggal",     "jatuhTempo",
                                    "bookNo",      "konsumenId",   "konsumenKode", "nama",      "nik",
                                    "hp",          "npwp",         "email",      "profesi",     "profesiDesc",
                                    "alamat",      "alamatSurat",  "marketing",  "koordinator", "unit",
                                    "caraBayar",   "hargaUnit",    "hargaStandar", "tambahan",  "diskonPersen",
                                    "diskon",      "ppnAktif",     "ppnPersen",  "biayaLain",   "keterangan",
                                    "umPersen",    "uangMuka",     "diskonUm",   "bookingFeeTermasuk",
                                    "bookingFee",  "terminUm",     "terminAngsuran", "gagal"}));
    QVERIFY(j["v"] == 1);
    QVERIFY(j["tanggal"] == "2026-01-10");
    QVERIFY(j["tab"] == "jadwal");
    QVERIFY(j["gagal"].is_null());

    const auto q = PenjualanInput::fromJson(j, QStringLiteral("a"));
    // Comparing the dumps covers every stored key at once, including order and number format; the
    // next two checks make sure the figures computed from them agree as well.
    QCOMPARE(q->toJson().dump(), j.dump());
    QCOMPARE(q->totalHargaJual(), p.totalHargaJual());
    QCOMPARE(q->jadwal(), p.jadwal());
}

// Each row: a draft object as stored, and what reading it must give.
void TstPenjualan::jsonLonggar_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QDate>("tanggal");
    QTest::addColumn<QDate>("jatuhTempo");
    QTest::addColumn<bool>("ppnAktif");
    QTest::addColumn<bool>("bfTermasuk");
    QTest::addColumn<int>("terminUm");
    QTest::addColumn<QString>("ppnPersen");

    // A draft with no usable date falls back to the current day, so these expectations cannot be
    // fixed dates.
    const QDate kini = QDate::currentDate();
    QTest::newRow("kosong") << "{}" << int(TabForm::konsumen) << kini << kini.addDays(14) << false << true << 1 << "11";
    // An unknown tab opens the customer tab. The missing due date is counted from the stored date,
    // 1 February plus 14 days, not from today.
    QTest::newRow("tab-asing") << R"({"tab":"lain","tanggal":"2026-02-01"})" << int(TabForm::konsumen)
                               << QDate(2026, 2, 1) << QDate(2026, 2, 15) << false << true << 1 << "11";
    QTest::newRow("tab-jadwal") << R"({"tab":"jadwal"})" << int(TabForm::jadwal) << kini << kini.addDays(14) << false
                                << true << 1 << "11";
    QTest::newRow("tanggal-kata") << R"({"tanggal":"kemarin"})" << int(TabForm::konsumen) << kini
                                  << kini.addDays(14) << false << true << 1 << "11";
    // Only the day is taken from a timestamp, and a stored due date wins over the 14 day default.
    QTest::newRow("tanggal-jam") << R"({"tanggal":"2026-03-05T10:20:00","jatuhTempo":"2026-03-31"})"
                                 << int(TabForm::konsumen) << QDate(2026, 3, 5) << QDate(2026, 3, 31) << false << true
                                 << 1 << "11";
    // Texts are not accepted as flags: both keep their defaults, which here are the opposite of
    // what the texts say.
    QTest::newRow("flag-teks") << R"({"ppnAktif":"true","bookingFeeTermasuk":"false"})" << int(TabForm::konsumen)
                               << kini << kini.addDays(14) << false << true << 1 << "11";
    QTest::newRow("flag-json") << R"({"ppnAktif":true,"bookingFeeTermasuk":false})" << int(TabForm::konsumen) << kini
                               << kini.addDays(14) << true << false << 1 << "11";
    // A fraction is cut, not rounded: 2.7 terms become 2.
    QTest::newRow("termin-pecahan") << R"({"terminUm":2.7})" << int(TabForm::konsumen) << kini << kini.addDays(14)
                                    << false << true << 2 << "11";
    QTest::newRow("termin-null") << R"({"terminUm":null})" << int(TabForm::konsumen) << kini << kini.addDays(14)
                                 << false << true << 1 << "11";
    // 1e12 does not fit an int, so the value has to be limited to terminMaks before it is
    // converted.
    QTest::newRow("termin-raksasa") << R"({"terminUm":1e12})" << int(TabForm::konsumen) << kini << kini.addDays(14)
                                    << false << true << PenjualanInput::terminMaks << "11";
    QTest::newRow("ppn-null") << R"({"ppnPersen":null})" << int(TabForm::konsumen) << kini << kini.addDays(14)
                              << false << true << 1 << "11";
    QTest::newRow("ppn-angka") << R"({"ppnPersen":12})" << int(TabForm::konsumen) << kini << kini.addDays(14) << false
                               << true << 1 << "12";
    // A due date that has the right shape but a negative year is treated as missing, so it becomes
    // the sale date plus 14 days.
    QTest::newRow("jatuh-tempo-tahun-minus") << R"({"tanggal":"2026-02-01","jatuhTempo":"-0001-12-15"})"
                                             << int(TabForm::konsumen) << QDate(2026, 2, 1) << QDate(2026, 2, 15)
                                             << false << true << 1 << "11";
    QTest::newRow("tanggal-tahun-jauh") << R"({"tanggal":"99999-01-01"})" << int(TabForm::konsumen) << kini
                                        << kini.addDays(14) << false << true << 1 << "11";
    // An emptied rate is something the user did and stays empty, whereas null or a missing key
    // brings back 11.
    QTest::newRow("ppn-kosong") << R"({"ppnPersen":""})" << int(TabForm::konsumen) << kini << kini.addDays(14)
                                << false << true << 1 << "";
}

void TstPenjualan::jsonLonggar()
{
    QFETCH(QString, json);
    QFETCH(int, tab);
    QFETCH(QDate, tanggal);
    QFETCH(QDate, jatuhTempo);
    QFETCH(bool, ppnAktif);
    QFETCH(bool, bfTermasuk);
    QFETCH(int, terminUm);
    QFETCH(QString, ppnPersen);

    const auto p = PenjualanInput::fromJson(Json::parse(json.toStdString()), QStringLiteral("x"));
    QCOMPARE(int(p->tab()), tab);
    QCOMPARE(p->tanggal(), tanggal);
    QCOMPARE(p->jatuhTempo(), jatuhTempo);
    QCOMPARE(p->ppnAktif(), ppnAktif);
    QCOMPARE(p->bookingFeeTermasuk(), bfTermasuk);
    QCOMPARE(p->terminUm(), terminUm);
    QCOMPARE(p->ppnPersen()->text(), ppnPersen);
    QCOMPARE(p->status(), KirimStatus::draft);
}

void TstPenjualan::gagalHanyaUntukFailed()
{
    PenjualanInput p(hari);
    // The reason stays in the object while the status changes below; toJson() decides by the
    // status whether to write it.
    p.setGagal(QStringLiteral("Unit sudah dibooking"));
    p.setStatus(KirimStatus::success);
    QVERIFY(p.toJson()["gagal"].is_null());
    p.setStatus(KirimStatus::draft);
    QVERIFY(p.toJson()["gagal"].is_null());
    p.setStatus(KirimStatus::failed);
    QVERIFY(p.toJson()["gagal"] == "Unit sudah dibooking");

    const auto q = PenjualanInput::fromJson(p.toJson(), p.draftId());
    // The status is not stored itself: a reason under "gagal" is what makes the loaded sale a
    // failed one.
    QCOMPARE(q->status(), KirimStatus::failed);
    QCOMPARE(q->gagal(), std::optional<QString>(QStringLiteral("Unit sudah dibooking")));

    // A sale saved while it was being sent comes back as a draft.
    p.setStatus(KirimStatus::sending);
    QCOMPARE(PenjualanInput::fromJson(p.toJson(), p.draftId())->status(), KirimStatus::draft);

    // A malformed embedded record is dropped, the rest of the sale stays.
    Json rusak = p.toJson();
    // tags_list is a text where a list belongs, so reading the unit fails as a whole and leaves
    // the sale without one, not with a half-filled record.
    rusak["unit"] = Json::parse(R"({"sprop_id":"1","tags_list":"bukan daftar"})");
    rusak["nama"] = "Tetap Ada";
    const auto r = PenjualanInput::fromJson(rusak, QStringLiteral("r"));
    QVERIFY(!r->unit());
    QCOMPARE(r->nama()->text(), "Tetap Ada");
}

void TstPenjualan::operasiKonsumen()
{
    PenjualanInput p(hari);
    p.pilihKonsumen(konsumenContoh());
    QCOMPARE(p.konsumenId(), "10");
    QCOMPARE(p.konsumenKode(), "C-10");
    QCOMPARE(p.nama()->text(), "Budi");
    QCOMPARE(p.alamatSurat()->text(), "Jl. Melati 2");
    QCOMPARE(p.profesiDesc()->text(), "Guru");

    // With false only the link to the registered customer is cut and the texts stay; without an
    // argument the texts are emptied too.
    p.lepasKonsumen(false);
    QCOMPARE(p.konsumenId(), "");
    QCOMPARE(p.nama()->text(), "Budi");

    // Chosen again so that there is an id and a code to lose in the second half.
    p.pilihKonsumen(konsumenContoh());
    p.lepasKonsumen();
    QCOMPARE(p.konsumenKode(), "");
    for (Teks t : PenjualanInput::_konsumenFields)
        QCOMPARE(p.teks(t)->text(), "");
}

void TstPenjualan::pilihMarketing()
{
    PenjualanInput p(hari);
    p.pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    QCOMPARE(p.koordinator()->id, "3");
    QCOMPARE(p.koordinator()->nama, "Cici");
    // An empty coordinator id means there is none, and it must also remove the one left by the
    // previous choice.
    p.pilihMarketing(MarketingItem{"8", "Bayu", "A", "", ""});
    QVERIFY(!p.koordinator());
    QCOMPARE(p.marketing()->kry_id, "8");
}

void TstPenjualan::pilihUnit()
{
    PenjualanInput p(hari);
    // A price record and a price error from an earlier unit are planted here; choosing a unit has
    // to drop both, since they do not belong to it.
    p.setHargaUnit(HargaUnit{});
    p.setHargaGagal(QStringLiteral("gagal"));
    p.umPersen()->setText(QStringLiteral("10"));
    p.pilihUnit(unitContoh(250000000));
    QCOMPARE(p.hargaStandar()->text(), "250.000.000");
    QVERIFY(!p.hargaUnit());
    QVERIFY(!p.hargaGagal());
    QCOMPARE(p.uangMuka()->text(), "25.000.000"); // the typed percentage follows the new price

    p.pilihUnit(unitContoh(0));
    // A price of 0 leaves the field empty instead of showing "0".
    QCOMPARE(p.hargaStandar()->text(), "");
}

void TstPenjualan::gantiProyek_data()
{
    QTest::addColumn<bool>("terdaftar");
    QTest::newRow("konsumen-ketik") << false;
    QTest::newRow("konsumen-terdaftar") << true;
}

void TstPenjualan::gantiProyek()
{
    QFETCH(bool, terdaftar);
    PenjualanInput p(hari);
    // A registered customer is dropped when the project changes, but one typed by hand is kept.
    // Both cases run through the same steps and differ only in the last two checks.
    if (terdaftar) {
        p.pilihKonsumen(konsumenContoh());
    } else {
        p.nama()->setText(QStringLiteral("Ketik Sendiri"));
        p.hp()->setText(QStringLiteral("0813"));
    }
    p.gantiProyek(Proyek{"1", "Green Hill", 3});
    p.pilihMarketing(MarketingItem{"7", "Ani", "A", "3", "Cici"});
    p.pilihUnit(unitContoh());
    p.setCaraBayar(caraBayar("6"));
    // The nonzero rate in this record switches VAT on, which gives the later check that it is off
    // again something to prove.
    p.terapkanHarga(HargaUnit{0, "", 0, 1000000, 11, 0});
    p.bookNo()->setText(QStringLiteral("GH-0001"));
    p.setNomorGagal(QStringLiteral("x"));
    p.keterangan()->setText(QStringLiteral("tetap"));
    p.setBookingFeeTermasuk(false);
    p.setTerminUm(4);
    // Differs from the preset 11, so the reset of the rate can be told apart from a rate that was
    // never touched.
    p.ppnPersen()->setText(QStringLiteral("12"));

    p.gantiProyek(Proyek{"2", "Blue Bay", 1});
    QCOMPARE(p.proyek()->id, "2");
    QVERIFY(!p.unit() && !p.marketing() && !p.koordinator() && !p.caraBayar() && !p.hargaUnit());
    // All price fields end up empty except the VAT rate, which returns to its preset.
    for (Teks t : PenjualanInput::_hargaFields)
        QCOMPARE(p.teks(t)->text(), t == Teks::ppnPersen ? QStringLiteral("11") : QString());
    QVERIFY(!p.ppnAktif());
    QCOMPARE(p.bookNo()->text(), "");
    QVERIFY(!p.nomorGagal());
    // The note, the fee setting and the number of terms do not depend on the project and survive
    // the change.
    QCOMPARE(p.keterangan()->text(), "tetap");
    QVERIFY(!p.bookingFeeTermasuk());
    QCOMPARE(p.terminUm(), 4);
    QCOMPARE(p.nama()->text(), terdaftar ? QString() : QStringLiteral("Ketik Sendiri"));
    QCOMPARE(p.konsumenId(), "");
}

// Fields of a sale as typed, and the figures they give.
void TstPenjualan::angka_data()
{
    QTest::addColumn<QString>("harga");
    QTest::addColumn<QString>("tambahan");
    QTest::addColumn<QString>("diskon");
    QTest::addColumn<bool>("ppnAktif");
    QTest::addColumn<QString>("ppnPersen");
    QTest::addColumn<QString>("biayaLain");
    QTest::addColumn<qint64>("nomPpn");
    QTest::addColumn<qint64>("subtotal");
    QTest::addColumn<qint64>("total");

    QTest::newRow("ppn-11") << "100.000.000" << "" << "" << true << "11" << "" << qint64(11000000)
                            << qint64(111000000) << qint64(111000000);
    QTest::newRow("ppn-mati") << "100.000.000" << "" << "" << false << "11" << "" << qint64(0) << qint64(100000000)
                              << qint64(100000000);
    // 11.5 percent of 1 000 is 115, so the decimal comma must be understood; dropping it would
    // give 115 percent.
    QTest::newRow("ppn-koma") << "1.000" << "" << "" << true << "11,5" << "" << qint64(115) << qint64(1115)
                              << qint64(1115);
    // A rate that cannot be read as a number counts as 0 in the amounts, and the price stays as it
    // is.
    QTest::newRow("ppn-dua-titik") << "1.000" << "" << "" << true << "1.2.3" << "" << qint64(0) << qint64(1000)
                                   << qint64(1000);
    QTest::newRow("ppn-titik") << "1.000" << "" << "" << true << "." << "" << qint64(0) << qint64(1000)
                               << qint64(1000);
    // 11 percent of 50 is 5.5, and the half is rounded up to 6.
    QTest::newRow("setengah-naik") << "50" << "" << "" << true << "11" << "" << qint64(6) << qint64(56)
                                   << qint64(56);
    // 11 percent of 1 234 567 is 135 802.37, rounded to 135 802 before it is added, so the parts
    // always add up to the total.
    QTest::newRow("dpp-ganjil") << "1.234.567" << "" << "" << true << "11" << "" << qint64(135802)
                                << qint64(1370369) << qint64(1370369);
    // VAT is taken from 100 + 2 - 12 = 90 million, giving 9 million and a subtotal of 99 million.
    // The other costs of 1.5 million are added after tax.
    QTest::newRow("tambahan-diskon-lain") << "100.000.000" << "2.000.000" << "12.000.000" << true << "10"
                                          << "1.500.000" << qint64(9000000) << qint64(99000000) << qint64(100500000);
    // A discount above the price is not cut at zero: the base is -101, its VAT -11.11 rounds to
    // -11, and the subtotal is -112.
    QTest::newRow("diskon-lebih-negatif") << "100" << "" << "201" << true << "11" << "" << qint64(-11)
                                          << qint64(-112) << qint64(-112);
    // 1e400 is too large for a double and would become infinite; it counts as 0 so that no
    // infinite value reaches the whole amounts.
    QTest::newRow("ppn-tak-hingga") << "1.000" << "" << "" << true << "1e400" << "" << qint64(0) << qint64(1000)
                                    << qint64(1000);
}

void TstPenjualan::angka()
{
    QFETCH(QString, harga);
    QFETCH(QString, tambahan);
    QFETCH(QString, diskon);
    QFETCH(bool, ppnAktif);
    QFETCH(QString, ppnPersen);
    QFETCH(QString, biayaLain);
    QFETCH(qint64, nomPpn);
    QFETCH(qint64, subtotal);
    QFETCH(qint64, total);

    PenjualanInput p(hari);
    p.hargaStandar()->setText(harga);
    p.tambahan()->setText(tambahan);
    p.diskon()->setText(diskon);
    p.setPpnAktif(ppnAktif);
    p.ppnPersen()->setText(ppnPersen);
    p.biayaLain()->setText(biayaLain);
    QCOMPARE(p.nomPpn(), nomPpn);
    QCOMPARE(p.subtotal(), subtotal);
    QCOMPARE(p.totalHargaJual(), total);
    QCOMPARE(p.dasarPpn(), p.harga() + p.nomTambahan() - p.nomDiskon());
}

void TstPenjualan::pct_data()
{
    QTest::addColumn<QString>("teks");
    QTest::addColumn<double>("nilai");
    QTest::newRow("koma") << "11,5" << 11.5;
    QTest::newRow("titik") << "33.3333" << 33.3333;
    QTest::newRow("spasi") << " 10 " << 10.0;
    QTest::newRow("dua-titik") << "1.2.3" << 0.0;
    QTest::newRow("kata") << "sepuluh" << 0.0;
    QTest::newRow("kosong") << "" << 0.0;
    QTest::newRow("tak-hingga") << "1e999" << 0.0;
    // A percent sign is accepted after the number, with or without a space, but not in front of
    // it.
    QTest::newRow("tanda-persen") << "12%" << 12.0;
    QTest::newRow("tanda-persen-berspasi") << " 12,5 % " << 12.5;
    QTest::newRow("persen-di-depan") << "%12" << 0.0;
}

// The VAT rate as a cashier may type it, on a price of 100 000 000 with VAT on (or off).
void TstPenjualan::tarifPpn_data()
{
    QTest::addColumn<bool>("ppnAktif");
    QTest::addColumn<QString>("teks");
    QTest::addColumn<qint64>("nomPpn");
    QTest::addColumn<QString>("galat");
    QTest::newRow("angka") << true << "11" << qint64(11000000) << "";
    QTest::newRow("tanda-persen") << true << "12%" << qint64(12000000) << "";
    QTest::newRow("nol") << true << "0" << qint64(0) << "";
    // A refused rate adds no VAT at all: the amounts are worked out as if it were 0, and the
    // message tells the user why.
    QTest::newRow("negatif") << true << "-11" << qint64(0) << "Tarif PPN tidak boleh negatif";
    QTest::newRow("kata") << true << "sebelas" << qint64(0) << "Tarif PPN harus berupa angka";
    QTest::newRow("dua-titik") << true << "1.2.3" << qint64(0) << "Tarif PPN harus berupa angka";
    // Blanks alone count as empty, which has its own message and is not the same as a typed 0,
    // which is allowed.
    QTest::newRow("kosong") << true << "  " << qint64(0) << "Tarif PPN wajib diisi";
    QTest::newRow("lebih-100") << true << "110" << qint64(0) << "Tarif PPN tidak boleh melebihi 100%";
    // With VAT off the rate is not checked, so a leftover bad value cannot hold up the sale.
    QTest::newRow("mati-negatif") << false << "-11" << qint64(0) << "";
}

void TstPenjualan::tarifPpn()
{
    QFETCH(bool, ppnAktif);
    QFETCH(QString, teks);
    QFETCH(qint64, nomPpn);
    QFETCH(QString, galat);
    PenjualanInput p(hari);
    // Project, unit and payment method are filled in so that the VAT rate is the only thing left
    // that this tab can complain about.
    p.gantiProyek(Proyek{"1", "Green Hill", 3});
    p.pilihUnit(unitContoh());
    p.setCaraBayar(caraBayar("43"));
    p.setPpnAktif(ppnAktif);
    p.ppnPersen()->setText(teks);
    QCOMPARE(p.galatPpn(), galat);
    QCOMPARE(p.nomPpn(), nomPpn);
    QCOMPARE(p.subtotal(), 100000000 + nomPpn);
    // A tab without problems may be missing from the map; value() then gives an empty list.
    const QStringList penjualan = p.masalah().value(TabForm::penjualan);
    QCOMPARE(penjualan, galat.isEmpty() ? QStringList() : QStringList{galat});
    QCOMPARE(p.kelengkapan().tabLengkap(TabForm::penjualan), galat.isEmpty());
}

void TstPenjualan::pct()
{
    QFETCH(QString, teks);
    QFETCH(double, nilai);
    QCOMPARE(PenjualanInput::_pct(teks), nilai);
}

void TstPenjualan::num_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("teks");
    QTest::newRow("bulat") << 12.0 << "12";
    QTest::newRow("setengah") << 12.5 << "12.5";
    QTest::newRow("empat-desimal") << 33.3333 << "33.3333";
    // Enough digits are written to read back the very same double, unlike the four decimals of
    // _fmtPct().
    QTest::newRow("sepertiga") << 100.0 / 3.0 << "33.333333333333336";
    QTest::newRow("sepertiga-juta") << 10000000.0 * 100 / 30000000.0 << "33.333333333333336";
    // Very small and very large values are written out in full, without an exponent, and a
    // negative zero loses its sign.
    QTest::newRow("kecil") << 0.00001 << "0.00001";
    QTest::newRow("negatif") << -2.5 << "-2.5";
    QTest::newRow("nol-negatif") << -0.0 << "0";
    QTest::newRow("raksasa") << 1e21 << "1000000000000000000000";
}

void TstPenjualan::num()
{
    QFETCH(double, x);
    QFETCH(QString, teks);
    QCOMPARE(PenjualanInput::_num(x), teks);
    // The text has to read back as the same number.
    QCOMPARE(teks.toDouble(), x == 0 ? 0.0 : x);
}

void TstPenjualan::fmtPct_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("teks");
    // Exactly zero gives an empty field, while a tiny value that merely rounds to zero gives "0",
    // as the row for 0.00001 shows.
    QTest::newRow("nol") << 0.0 << "";
    QTest::newRow("sepertiga") << 100.0 / 3.0 << "33.3333";
    QTest::newRow("dua-pertiga") << 200.0 / 3.0 << "66.6667";
    // At most four decimals are kept, and zeros at the end are dropped.
    QTest::newRow("12.50") << 12.5 << "12.5";
    QTest::newRow("sangat-kecil") << 0.00001 << "0";
    QTest::newRow("bulat") << 10.0 << "10";
    QTest::newRow("negatif") << -100.0 / 3.0 << "-33.3333";
}

void TstPenjualan::fmtPct()
{
    QFETCH(double, x);
    QFETCH(QString, teks);
    QCOMPARE(PenjualanInput::_fmtPct(x), teks);
}

void TstPenjualan::duaArahDiskonDanUm()
{
    PenjualanInput p(hari);
    p.hargaStandar()->setText(QStringLiteral("100.000.000"));
    p.setPpnAktif(true);
    QCOMPARE(p.totalHargaJual(), qint64(111000000));

    p.umPersen()->setText(QStringLiteral("10"));
    // The down payment is a share of the total including VAT: 10 percent of 111 000 000.
    QCOMPARE(p.umDariPersen(), "11.100.000");
    p.hargaStandar()->setText(QStringLiteral("200.000.000"));
    p.hitungUlangPersen();
    QCOMPARE(p.uangMuka()->text(), "22.200.000"); // 10 % stays fixed

    // An amount typed by hand rewrites the percentage.
    PenjualanInput q(hari);
    q.hargaStandar()->setText(QStringLiteral("30.000.000"));
    q.uangMuka()->setText(QStringLiteral("10.000.000"));
    QCOMPARE(q.umKePersen(), "33.3333");
    // Emptying the amount also empties the percentage, so that no old share is applied on the next
    // recalculation.
    q.uangMuka()->setText(QString());
    QCOMPARE(q.umKePersen(), "");

    // Zero base: no division, the percentage is emptied.
    PenjualanInput kosong(hari);
    kosong.uangMuka()->setText(QStringLiteral("5.000"));
    kosong.umPersen()->setText(QStringLiteral("10"));
    QCOMPARE(kosong.umKePersen(), "");
    kosong.diskon()->setText(QStringLiteral("5.000"));
    QCOMPARE(kosong.diskonKePersen(), "");

    // A percentage of 0 empties the amount instead of writing 0.
    q.umPersen()->setText(QStringLiteral("0"));
    QCOMPARE(q.umDariPersen(), "");

    // The discount is recomputed first, since the down payment's base contains it.
    PenjualanInput d(hari);
    d.hargaStandar()->setText(QStringLiteral("100.000.000"));
    d.diskonPersen()->setText(QStringLiteral("10"));
    d.umPersen()->setText(QStringLiteral("20"));
    // The discount becomes 10 000 000, leaving 90 000 000, and 20 percent of that is 18 000 000.
    // In the other order the down payment would come out as 20 000 000.
    d.hitungUlangPersen();
    QCOMPARE(d.diskon()->text(), "10.000.000");
    QCOMPARE(d.uangMuka()->text(), "18.000.000");
    d.diskon()->setText(QStringLiteral("25.000.000"));
    // Typing 25 000 000 on a price of 100 000 000 replaces the earlier 10 percent; the last check
    // of this test relies on that new percentage.
    QCOMPARE(d.diskonKePersen(), "25");

    // Clearing a percentage breaks the link: the amount stays as typed.
    d.umPersen()->setText(QString());
    d.hargaStandar()->setText(QStringLiteral("300.000.000"));
    d.hitungUlangPersen();
    QCOMPARE(d.uangMuka()->text(), "18.000.000");
    QCOMPARE(d.diskon()->text(), "75.000.000"); // 25 % is the fixed side now
}

void TstPenjualan::terapkanHarga()
{
    PenjualanInput p(hari);
    p.pilihUnit(unitContoh(90000000));
    p.tambahan()->setText(QStringLiteral("1.000.000"));
    p.ppnPersen()->setText(QStringLiteral("12"));
    p.setCaraBayar(caraBayar("43"));

    // A record made of zeros except for 120 instalments. Its VAT rate of 0 switches VAT off but
    // leaves the typed rate of 12 in its field.
    p.terapkanHarga(HargaUnit{0, "", 120, 0, 0, 0});
    QCOMPARE(p.hargaStandar()->text(), "90.000.000"); // no price in the record: the unit's stays
    QCOMPARE(p.tambahan()->text(), "");                // prop_nom_tb 0 empties a typed cost
    QCOMPARE(p.bookingFee()->text(), "");
    QVERIFY(!p.ppnAktif());
    QCOMPARE(p.ppnPersen()->text(), "12");
    QCOMPARE(p.terminAngsuran(), 120);

    // Now the record has a price of its own, which replaces the one taken from the unit, and its
    // rate both switches VAT on and overwrites the 12.
    p.terapkanHarga(HargaUnit{95000000, "", 0, 5000000, 11.0, 2500000});
    QCOMPARE(p.hargaStandar()->text(), "95.000.000");
    QCOMPARE(p.tambahan()->text(), "2.500.000");
    QCOMPARE(p.bookingFee()->text(), "5.000.000");
    QVERIFY(p.ppnAktif());
    QCOMPARE(p.ppnPersen()->text(), "11");
    QCOMPARE(p.hargaUnit()->harga, qint64(95000000));

    // A KPR sale keeps its number of instalments.
    PenjualanInput kpr(hari);
    kpr.setCaraBayar(caraBayar("42"));
    kpr.terapkanHarga(HargaUnit{1, "", 120, 0, 0, 0});
    QCOMPARE(kpr.terminAngsuran(), 1);
}

void TstPenjualan::berubahTerdengar()
{
    PenjualanInput p(hari);
    QSignalSpy spy(&p, &PenjualanInput::changed);
    p.nama()->setText(QStringLiteral("Budi"));
    // How many signals one new text sends is left open; what matters is that there is at least
    // one, and none when the same text is set again.
    QVERIFY(spy.count() >= 1);
    const int sebelum = spy.count();
    p.nama()->setText(QStringLiteral("Budi"));
    QCOMPARE(spy.count(), sebelum);
    p.setTerminUm(2);
    QCOMPARE(spy.count(), sebelum + 1);
    // Setting the text puts the cursor behind its last character, position 4 for "Budi".
    QCOMPARE(p.nama()->kursor(), 4);
}

void TstPenjualan::angkaEkstremTidakMeluap()
{
    PenjualanInput p(hari);
    // The largest qint64. Adding any two of the fields filled with it would overflow, so sums have
    // to stop at this limit.
    const QString maks = QStringLiteral("9.223.372.036.854.775.807");
    for (Teks t : {Teks::hargaStandar, Teks::tambahan, Teks::biayaLain, Teks::uangMuka})
        p.teks(t)->setText(maks);
    p.setPpnAktif(true);
    // 1e300 is finite and therefore passes the number parser, unlike 1e400, but multiplying a
    // price by it goes far beyond qint64.
    p.ppnPersen()->setText(QStringLiteral("1e300"));
    p.umPersen()->setText(QStringLiteral("1e300"));
    p.hitungUlangPersen();
    QCOMPARE(p.totalHargaJual(), std::numeric_limits<qint64>::max());
    QCOMPARE(p.uangMuka()->text(), maks);
    // Down payment and total have both stopped at the same limit, so their ratio is exactly 100
    // percent.
    QCOMPARE(p.umKePersen(), "100");
    QVERIFY(!p.jadwal().isEmpty() || p.sisaAngsuran() <= 0);
    p.setTerminAngsuran(5);
    // The largest discount on the down payment is added last; the calls after it are made for
    // their arithmetic alone, and their results are not compared.
    p.diskonUm()->setText(maks);
    (void)p.masalah();
    (void)p.toBookingFields(QStringLiteral("QTN"));
}

QTEST_GUILESS_MAIN(TstPenjualan)
#include "tst_penjualan.moc"
