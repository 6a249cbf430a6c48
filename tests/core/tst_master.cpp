/*
 * Checks the records read from JSON: units, payment methods, unit prices, coordinators, customers,
 * marketing staff and projects. Values pass through the lenient readers nilai::_s and nilai::_i,
 * tested first, and then through the fromJson() of a record, which adds its own fallbacks and
 * filters. For most records toJson() is read back as well, since what is written must give an
 * equal record. Wrong values are tolerated, but a wrong structure, such as a text in place of a
 * list, throws.
 */
#include "master.h"

#include <QTest>

namespace {

// Throws on malformed text, so a typing error in a literal fails the test rather than giving an
// empty record.
Json j(const char *teks)
{
    return Json::parse(teks);
}

} // namespace

class TstMaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nilaiLonggar_data();
    void nilaiLonggar();
    void unit();
    void tipeSalah_data();
    void tipeSalah();
    void caraBayar();
    void didukung_data();
    void didukung();
    void hargaUnit();
    void koordinatorSamaMenurutId();
    void konsumen();
    void marketing();
};

// The lenient readers every record relies on.
void TstMaster::nilaiLonggar_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("teks");
    QTest::addColumn<qint64>("bulat");
    // _s trims text and turns numbers and booleans into text; _i reads the same value as a whole
    // number and gives 0 when it cannot.
    QTest::newRow("teks-spasi") << R"({"v":"  42 "})" << "42" << qint64(42);
    QTest::newRow("angka") << R"({"v":42})" << "42" << qint64(42);
    QTest::newRow("desimal-bulat") << R"({"v":"1250000.00"})" << "1250000.00" << qint64(1250000);
    // Halves round away from zero: 1500000.5 becomes 1500001 and -2.5 becomes -3.
    QTest::newRow("setengah") << R"({"v":"1500000.5"})" << "1500000.5" << qint64(1500001);
    QTest::newRow("setengah-negatif") << R"({"v":"-2.5"})" << "-2.5" << qint64(-3);
    // Dots are decimal points here, not thousands separators, so an amount formatted for display
    // gives 0 instead of a wrong figure.
    QTest::newRow("ribuan") << R"({"v":"1.250.000"})" << "1.250.000" << qint64(0);
    QTest::newRow("rupiah") << R"({"v":"Rp 1.500.000"})" << "Rp 1.500.000" << qint64(0);
    QTest::newRow("null") << R"({"v":null})" << "" << qint64(0);
    QTest::newRow("tidak-ada") << "{}" << "" << qint64(0);
    QTest::newRow("bool") << R"({"v":true})" << "true" << qint64(0);
}

void TstMaster::nilaiLonggar()
{
    QFETCH(QString, json);
    QFETCH(QString, teks);
    QFETCH(qint64, bulat);
    const Json o = Json::parse(json.toStdString());
    QCOMPARE(nilai::_s(o, "v"), teks);
    QCOMPARE(nilai::_i(o, "v"), bulat);
}

void TstMaster::unit()
{
    const Unit u = Unit::fromJson(j(R"({
        "sprop_id": 55, "prj_id": "1", "prj_nm": " Green Hill ", "spjns_id": "2", "pjns_nm": "Rumah",
        "tp_id": "9", "sprop_type": "36/72", "sprop_cluster": "Anggrek", "sprop_blok": "A-12",
        "sprop_luas_b": "36", "sprop_luas_t": "72", "subkategori_nama": "-", "prop_hrg_std": "1500000.5",
        "tags_list": [
            {"tag_id": "3", "tag_title": "Hook", "tag_color": "#1E88E5"},
            {"tag_id": "0", "tag_title": "Kosong", "tag_color": ""},
            {"tag_id": "4", "tag_title": "-", "tag_color": ""}
        ]})"));
    // The id came as the number 55 and is held as text.
    QCOMPARE(u.sprop_id, "55");
    QCOMPARE(u.prj_nm, "Green Hill");
    // A lone dash stands for no value and is read as empty.
    QCOMPARE(u.subkategori_nama, "");
    QCOMPARE(u.prop_hrg_std, qint64(1500001));
    QCOMPARE(u.luas(), "36/72");
    // Two of the three tags are dropped, the one with id 0 and the one whose title is a dash.
    QCOMPARE(u.tags.size(), 1);
    QCOMPARE(u.tags[0].tag_title, "Hook");

    // The JSON form keeps the thirteen keys in order and reads back to the same unit.
    const Json out = u.toJson();
    QStringList keys;
    // Keys are collected as iterated, so this also needs Json to keep insertion order; a sorted
    // object would start with pjns_nm.
    for (auto it = out.begin(); it != out.end(); ++it)
        keys << QString::fromStdString(it.key());
    QCOMPARE(keys, QStringList({"sprop_id", "prj_id", "prj_nm", "spjns_id", "pjns_nm", "tp_id", "sprop_type",
                                "sprop_cluster", "sprop_blok", "sprop_luas_b", "sprop_luas_t",
                                "subkategori_nama", "prop_hrg_std", "tags_list"}));
    // The price is written as a number already rounded, so reading it back cannot shift it again.
    QVERIFY(out["prop_hrg_std"].is_number_integer());
    QCOMPARE(Unit::fromJson(out), u);

    // The dash rule applies to the whole text, not to a leading dash.
    QCOMPARE(Unit::fromJson(j(R"({"subkategori_nama": "- A"})")).subkategori_nama, "- A");
    QVERIFY(Unit::fromJson(j(R"({"sprop_id": "1"})")).tags.isEmpty());
}

void TstMaster::tipeSalah_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("tags-bukan-daftar") << R"({"tags_list": "x"})";
    QTest::newRow("tag-bukan-objek") << R"({"tags_list": [1]})";
}

// A list of the wrong type, or an item that is not an object, throws instead of being skipped. The
// caller decides what to do with the record.
void TstMaster::tipeSalah()
{
    QFETCH(QString, json);
    // Must run before the next check, because replace() changes json in place and the tags_list
    // key is then gone.
    QVERIFY_THROWS_EXCEPTION(Json::type_error, Unit::fromJson(Json::parse(json.toStdString())));
    QVERIFY_THROWS_EXCEPTION(Json::type_error,
                             CaraBayar::fromJson(Json::parse(json.replace("tags_list", "detail_data").toStdString())));
}

void TstMaster::caraBayar()
{
    const CaraBayar c = CaraBayar::fromJson(j(R"({"cons_id": 6, "cons_nm": "Tunai Keras",
        "detail_data": [{"prj_id": 7}, {"prj_id": " 8 "}, {"prj_id": "7"}]})"));
    // Without a cons_label the name serves as the label.
    QCOMPARE(c.cons_label, "Tunai Keras");
    // Project ids are trimmed and repeats dropped, keeping first-seen order: 7, " 8 ", "7" gives
    // 7, 8.
    QCOMPARE(c.projects, QStringList({"7", "8"}));
    QVERIFY(c.didukung());
    QCOMPARE(CaraBayar::fromJson(c.toJson()), c);
    QCOMPARE(c.toJson().dump(), R"({"cons_id":"6","cons_nm":"Tunai Keras","cons_label":"Tunai Keras",)"
                                R"("detail_data":[{"prj_id":"7"},{"prj_id":"8"}]})");

    const CaraBayar label = CaraBayar::fromJson(j(R"({"cons_id": "42", "cons_nm": "KPR", "cons_label": "KPR Bank"})"));
    QCOMPARE(label.cons_label, "KPR Bank");
    QVERIFY(label.projects.isEmpty());
}

void TstMaster::didukung_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ya");
    QTest::newRow("42") << "42" << true;
    QTest::newRow("6") << "6" << true;
    QTest::newRow("43") << "43" << true;
    // The id is matched as text, not as a number, so 06 is not 6.
    QTest::newRow("06") << "06" << false;
    QTest::newRow("7") << "7" << false;
}

void TstMaster::didukung()
{
    QFETCH(QString, id);
    QFETCH(bool, ya);
    CaraBayar c;
    c.cons_id = id;
    QCOMPARE(c.didukung(), ya);
}

void TstMaster::hargaUnit()
{
    const HargaUnit h = HargaUnit::fromJson(j(R"({"harga": "350000000", "cons_add4": "x", "cons_add3": "120",
        "bookingfee": 5000000, "ppn": "11", "prop_nom_tb": "2500000.00"})"));
    QCOMPARE(h.harga, qint64(350000000));
    QCOMPARE(h.cons_add3, qint64(120));
    QCOMPARE(h.ppn, 11.0);
    QCOMPARE(h.prop_nom_tb, qint64(2500000));
    // A whole rate is written as 11 rather than 11.0, and the amounts that came as text leave as
    // numbers.
    QCOMPARE(h.toJson().dump(), R"({"harga":350000000,"cons_add4":"x","cons_add3":120,"bookingfee":5000000,)"
                                R"("ppn":11,"prop_nom_tb":2500000})");
    // A decimal comma is not read in a record and gives 0, whereas the typed field, read by
    // PenjualanInput::_pct, accepts it.
    QCOMPARE(HargaUnit::fromJson(j(R"({"ppn": "11,5"})")).ppn, 0.0);
    const HargaUnit pecahan = HargaUnit::fromJson(j(R"({"ppn": 11.5})"));
    QCOMPARE(HargaUnit::fromJson(pecahan.toJson()).ppn, 11.5);
}

// Coordinators are equal when their ids are, whatever the name. The hash must use the id alone
// too, or a set could hold a and b as two entries.
void TstMaster::koordinatorSamaMenurutId()
{
    const Koordinator a{"3", "Cici"}, b{"3", "Cici Lestari"}, c{"4", "Cici"};
    QCOMPARE(a, b);
    QVERIFY(!(a == c));
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(QSet<Koordinator>({a, b, c}).size(), 2);
}

void TstMaster::konsumen()
{
    const Konsumen k = Konsumen::fromJson(j(R"({"cus_id": 10, "cus_nm": "Budi", "cus_hp": "", "cus_telp": "021-555"})"));
    QCOMPARE(k.cus_id, "10");
    // An empty mobile number falls back to the telephone number; when both are present the mobile
    // number wins.
    QCOMPARE(k.cus_hp, "021-555");
    QCOMPARE(Konsumen::fromJson(j(R"({"cus_hp": "0812", "cus_telp": "021"})")).cus_hp, "0812");
}

void TstMaster::marketing()
{
    const MarketingItem m = MarketingItem::fromJson(j(R"({"kry_id": 7, "kry_nm": "Ani", "kry_atasan": null})"));
    // A null superior becomes empty text, which pilihMarketing() treats as no coordinator.
    QCOMPARE(m.kry_atasan, "");
    QCOMPARE(MarketingItem::fromJson(m.toJson()), m);
    QCOMPARE(Proyek::fromJson(Proyek{"1", "Green Hill", 12}.toJson()), (Proyek{"1", "Green Hill", 12}));
}

QTEST_GUILESS_MAIN(TstMaster)
#include "tst_master.moc"
