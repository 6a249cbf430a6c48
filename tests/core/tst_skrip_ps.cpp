/*
 * Asks a node process whether the PowerShell text from skripPemasang parses, and compares its
 * verdict with the one each row expects. The process starts once, before the rows, and serves them
 * in turn: a row writes its script to a numbered file, sends that path as a line on standard input
 * and reads back one line of JSON. The first rows put awkward paths and arguments into valid
 * scripts; the last three damage a valid script on purpose.
 */
#include "update.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pembaruan;
using namespace Qt::StringLiterals;

namespace {

// The program path is built from folder and the archive path from temp, so one odd character in
// either reaches several quoted strings of the script.
IsiSkrip isiDengan(const QString &folder, const QString &temp, const QStringList &argumen = {})
{
    IsiSkrip isi;
    isi.exe = folder + u"\\salvaro.exe"_s;
    isi.pid = 4242;
    isi.folder = folder;
    isi.zip = temp + u"\\salvaro-1.4.0+12.zip"_s;
    isi.dirTemp = temp;
    isi.argumen = argumen;
    return isi;
}

} // namespace

/// @brief The installation script Windows runs, parsed by a real PowerShell grammar (tree-sitter's,
/// through node): PowerShell itself does not run on these machines.
class TstSkripPs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sintaks_data();
    void sintaks();

private:
    QProcess m_node; // one parser for every row: loading the grammar takes seconds
    QTemporaryDir m_dir;
    int m_nomor = 0;
};

void TstSkripPs::initTestCase()
{
    const QString node = QStringLiteral(NODE_PROGRAM);
    // A failed CMake search leaves a value ending in -NOTFOUND, which would otherwise be started
    // as a program name.
    if (node.isEmpty() || node.endsWith(u"-NOTFOUND"))
        QFAIL("node tidak ditemukan: jalankan scripts/install-deps");
    QVERIFY(m_dir.isValid());
    m_node.start(node, {QStringLiteral(PERIKSA_PS), u"--baris"_s});
    QVERIFY2(m_node.waitForStarted(30000), qPrintable(m_node.errorString()));
}

void TstSkripPs::cleanupTestCase()
{
    // End of input lets the process finish by itself; it is killed only if it is still running
    // after 30 seconds.
    m_node.closeWriteChannel();
    if (!m_node.waitForFinished(30000))
        m_node.kill();
}

void TstSkripPs::sintaks_data()
{
    QTest::addColumn<QString>("skrip");
    QTest::addColumn<bool>("sah");

    const QString temp = u"C:\\Users\\budi\\AppData\\Local\\Temp"_s;
    const QString folder = u"C:\\Users\\budi\\AppData\\Local\\Programs\\Salvaro"_s;
    QTest::newRow("biasa") << skripPemasang(isiDengan(folder, temp)) << true;
    QTest::newRow("dengan argumen") << skripPemasang(isiDengan(folder, temp,
                                                               {u"--data-dir"_s, u"C:\\Budi's \"Data\""_s,
                                                                u"--api-url"_s, u"http://h/api?a=1&b=$x"_s}))
                                    << true;
    QTest::newRow("kurung siku di TEMP") << skripPemasang(isiDengan(folder, u"C:\\Users\\[budi]\\Temp [1]"_s)) << true;
    QTest::newRow("kutip, dolar, backtick")
        << skripPemasang(isiDengan(u"C:\\Data'Baru $env:x `n \"y\""_s, u"C:\\T\u2019 '$(calc)'"_s)) << true;
    QTest::newRow("bukan ASCII") << skripPemasang(isiDengan(u"C:\\Users\\Ñoño\\Salvaro"_s, u"C:\\Temp\\\U0001F600"_s))
                                 << true;
    QTest::newRow("batas tunggu lain") << [&] {
        IsiSkrip isi = isiDengan(folder, temp);
        isi.batasTungguDetik = 2;
        return skripPemasang(isi);
    }() << true;

    // The check itself must fail on what a fault in writing the script would give.
    const QString sah = skripPemasang(isiDengan(u"C:\\Data'Baru"_s, temp));
    // If the text to replace were absent, the script would stay valid and the row would fail, so a
    // changed script format cannot pass unnoticed.
    QString kutipTunggal = sah;
    kutipTunggal.replace(u"'C:\\Data''Baru'"_s, u"'C:\\Data'Baru'"_s);
    QTest::newRow("kutip tidak digandakan") << kutipTunggal << false;
    QString tanpaKurung = sah;
    tanpaKurung.remove(tanpaKurung.lastIndexOf(u"\n}"_s), 2);
    QTest::newRow("kurung kurawal hilang") << tanpaKurung << false;
    QString tanpaTry = sah;
    tanpaTry.replace(u"\ntry {\n"_s, u"\n"_s);
    QTest::newRow("catch tanpa try") << tanpaTry << false;
}

void TstSkripPs::sintaks()
{
    QFETCH(QString, skrip);
    QFETCH(bool, sah);

    const QString berkas = m_dir.filePath(u"salvaro_update_%1.ps1"_s.arg(++m_nomor));
    QFile f(berkas);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(utf8Bom(skrip));
    f.close();

    m_node.write(berkas.toUtf8() + '\n');
    // The wait also ends when the process stops, so a crash is reported at once and not after 60
    // seconds.
    QVERIFY(QTest::qWaitFor([&] { return m_node.canReadLine() || m_node.state() != QProcess::Running; }, 60000));
    const QByteArray baris = m_node.readLine();
    const QJsonObject hasil = QJsonDocument::fromJson(baris).object();
    QVERIFY2(hasil.contains(u"sah"_s), qPrintable(QString::fromUtf8(baris + m_node.readAllStandardError())));
    QStringList galat;
    for (const QJsonValue &g : hasil[u"galat"_s].toArray())
        galat << g.toString();
    // With no parser errors to show, as when a damaged script was accepted, the script itself is
    // printed.
    QVERIFY2(hasil[u"sah"_s].toBool() == sah, qPrintable(galat.isEmpty() ? skrip : galat.join(u'\n')));
}

// QProcess and qWaitFor need the core application this macro creates.
QTEST_GUILESS_MAIN(TstSkripPs)
#include "tst_skrip_ps.moc"
