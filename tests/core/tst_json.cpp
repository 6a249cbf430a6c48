/*
 * Checks which texts nilai::bacaJson() accepts and which it rejects with a parse error. The data
 * rows sit on both sides of the nesting and member limits and add cases that a simple bracket
 * count or number reader would get wrong.
 */
#include "json.h"

#include <QTest>

class TstJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void batasMasukan_data();
    void batasMasukan();
};

void TstJson::batasMasukan_data()
{
    QTest::addColumn<QByteArray>("teks");
    QTest::addColumn<bool>("terbaca");

    // Builds n nested empty lists: 3 gives [[[]]].
    auto bersarang = [](int n) { return QByteArray(n, '[') + QByteArray(n, ']'); };
    auto objek = [](int anggota) {
        QByteArray t = "{";
        for (int i = 0; i < anggota; ++i)
            t += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        return t + '}';
    };
    QTest::newRow("biasa") << QByteArray(R"({"a":[1,{"b":"c"}],"d":null})") << true;
    QTest::newRow("dalam-di-batas") << bersarang(nilai::kedalamanMaks) << true;
    QTest::newRow("dalam-lewat-batas") << bersarang(nilai::kedalamanMaks + 1) << false;
    QTest::newRow("ribuan-tingkat") << "{\"hp\":" + bersarang(5000) + '}' << false;
    // Brackets inside a text are not nesting, so 5000 of them must not reach the depth limit.
    QTest::newRow("kurung-dalam-teks") << "{\"a\":\"" + QByteArray(5000, '[') + "\"}" << true;
    // The escaped quote does not end the text; taking it for the end would count the braces after
    // it as levels.
    QTest::newRow("kutip-lolos-dalam-teks") << "{\"a\":\"\\\"" + QByteArray(5000, '{') + "\"}" << true;
    QTest::newRow("angka-raksasa") << QByteArray(R"({"hp":1e999})") << false;
    QTest::newRow("angka-raksasa-negatif") << QByteArray("[-1e999]") << false;
    // Too small a number is accepted, unlike one too large to represent.
    QTest::newRow("angka-sangat-kecil") << QByteArray("[1e-999]") << true;
    QTest::newRow("anggota-di-batas") << objek(nilai::anggotaMaks) << true;
    QTest::newRow("anggota-lewat-batas") << objek(nilai::anggotaMaks + 1) << false;
    // The member limit is for objects: a list of 200 001 items still reads.
    QTest::newRow("daftar-panjang") << "[" + QByteArray("0,").repeated(200000) + "0]" << true;
    QTest::newRow("bukan-json") << QByteArray("{rusak") << false;
}

void TstJson::batasMasukan()
{
    QFETCH(QByteArray, teks);
    QFETCH(bool, terbaca);
    bool baik = true;
    try {
        const Json j = nilai::bacaJson(std::string_view(teks.constData(), size_t(teks.size())));
        QVERIFY(!j.is_discarded());
    } catch (const Json::parse_error &) {
        baik = false;
    }
    QCOMPARE(baik, terbaca);
}

QTEST_GUILESS_MAIN(TstJson)
#include "tst_json.moc"
