/*
 * Runs the command-line tool as a child process, feeding it a JSON draft on standard input and
 * judging it by exit code, standard output and standard error. Each test goes through one helper
 * that collects these three into a single value. Accepted drafts must exit with 0 and print a JSON
 * object, whose fields are then checked; refused input must exit with 2 and print only an error
 * message.
 */
#include "json.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Hasil
{
    // Stays -1 when the child never starts or times out, which matches neither expected code, so
    // the test fails at its first check.
    int kode = -1;
    QByteArray keluar;
    QByteArray galat;
};

Hasil jalankan(const QStringList &args, const QByteArray &masukan)
{
    QProcess p;
    p.start(QStringLiteral(SALVARO_TOOL), args);
    p.write(masukan);
    // Signals end of input; a child that reads to the end would otherwise wait until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// An unreadable file gives empty bytes, which the tool must refuse with code 2, so a missing draft
// shows up as a wrong exit code.
QByteArray baca(const char *nama)
{
    QFile f(QStringLiteral(DATA_DIR "/") + QLatin1String(nama));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hitungLengkap();
    void tanpaUnit();
    void masukanSalah_data();
    void masukanSalah();
    void tanggalDiLuarRentang();
};

void TstTool::hitungLengkap()
{
    const Hasil h = jalankan({"hitung", "--company", "QTN"}, baca("draft-lengkap.json"));
    QCOMPARE(h.kode, 0);
    const Json o = Json::parse(h.keluar.toStdString());
    QStringList kunci;
    for (auto it = o.begin(); it != o.end(); ++it)
        kunci << QString::fromStdString(it.key());
    // List equality covers order too: a key added, dropped or moved in the output fails here.
    QCOMPARE(kunci, QStringList({"harga", "nomTambahan", "nomDiskon", "pPpn", "dasarPpn", "nomPpn", "subtotal",
                                 "nomBiayaLain", "totalHargaJual", "nomUm", "nomDiskonUm", "totalUm",
                                 "nomBookingFee", "sisaUm", "sisaAngsuran", "sisaBayar", "isKpr", "masalah",
                                 "lengkap", "isEmpty", "jadwal", "bookingFields"}));
    QVERIFY(o["harga"] == 100000000);
    QVERIFY(o["sisaAngsuran"] == 80000000);
    QVERIFY(o["lengkap"] == true);
    QVERIFY(o["masalah"]["konsumen"].empty());
    QCOMPARE(int(o["jadwal"].size()), 16);
    QVERIFY(o["jadwal"][15]["jatuhTempo"] == "2027-03-24");
    // The last of the 16 entries: 80,000,000 less eleven payments of 6,666,666 leaves 6,666,674,
    // the rounding remainder included.
    QVERIFY(o["jadwal"][15]["jumlah"] == 6666674);
    QCOMPARE(int(o["bookingFields"].size()), 68);
    QVERIFY(o["bookingFields"]["company"] == "QTN");
    QVERIFY(o["bookingFields"]["cus_nm"] == "Budi");
}

void TstTool::tanpaUnit()
{
    const Hasil h = jalankan({"hitung"}, R"({"hargaStandar":"1.000","ppnAktif":true})");
    QCOMPARE(h.kode, 0);
    const Json o = Json::parse(h.keluar.toStdString());
    QVERIFY(!o.contains("bookingFields"));
    // The dot groups thousands, so "1.000" is 1000 and 11 percent of it is 110.
    QVERIFY(o["nomPpn"] == 110);
    QVERIFY(o["masalah"]["penjualan"][0] == "Pilih unit");
    QVERIFY(o["lengkap"] == false);
}

void TstTool::masukanSalah_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("masukan");
    // Well-formed JSON, but not an object.
    QTest::newRow("array") << QStringList{"hitung"} << QByteArray("[1, 2]");
    QTest::newRow("bukan-json") << QStringList{"hitung"} << QByteArray("harga 100");
    QTest::newRow("kosong") << QStringList{"hitung"} << QByteArray();
    QTest::newRow("perintah-asing") << QStringList{"hapus"} << QByteArray("{}");
    // Hostile drafts end in the same refusal, never in an aborted process.
    QTest::newRow("angka-raksasa") << QStringList{"hitung"} << QByteArray(R"({"nama":"Budi","terminUm":1e999})");
    QTest::newRow("bersarang-ribuan") << QStringList{"hitung"}
                                      << "{\"hp\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + '}';
}

void TstTool::masukanSalah()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, masukan);
    const Hasil h = jalankan(args, masukan);
    QCOMPARE(h.kode, 2);
    // A refusal leaves standard output empty, so a caller cannot take partial output for a result.
    QVERIFY(h.keluar.isEmpty());
    QVERIFY(h.galat.startsWith("salvaro-tool: "));
}

void TstTool::tanggalDiLuarRentang()
{
    // A due date in year -1 reads as none: the schedule starts 14 days after the sale instead of
    // stepping out of the calendar into "0-00-00".
    const Hasil h = jalankan({"hitung"}, R"({"tanggal":"2026-01-10","jatuhTempo":"-0001-12-15",)"
                                         R"("hargaStandar":"120.000.000","uangMuka":"24.000.000","terminUm":3})");
    QCOMPARE(h.kode, 0);
    const Json o = Json::parse(h.keluar.toStdString());
    QCOMPARE(int(o["jadwal"].size()), 4);
    // 2026-01-10 plus 14 days; the entry at index 3 then falls three months later, on the same day
    // of the month.
    QVERIFY(o["jadwal"][0]["jatuhTempo"] == "2026-01-24");
    QVERIFY(o["jadwal"][3]["jatuhTempo"] == "2026-04-24");
}

// Needs no display: the main it generates creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TstTool)
#include "tst_tool.moc"
