/*
 * Checks the update code from the downloaded manifest to the outcome read from the installer's
 * log. In between come the ordering of versions, the archive name, the quoting of command lines,
 * the text of the installation script and the commands that launch it. Most tests are tables: a
 * slot ending in _data fills the rows and the slot of the same name without that ending runs once
 * for each. The tests share no state, and they compare returned values and text without starting a
 * process or touching the network.
 */
#include "update.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace pembaruan;
using namespace Qt::StringLiterals;

namespace {

// Goes straight to InfoUpdate::fromJson, without the status and completeness checks that
// bacaManifest makes, so a row can hold a single key.
InfoUpdate baca(const QByteArray &json)
{
    return InfoUpdate::fromJson(Json::parse(json.toStdString()));
}

} // namespace

/// @brief Tests of the update manifest, version comparison and installer texts.
class TstUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void angkaVersi_data();
    void angkaVersi();
    void lebihBaru_data();
    void lebihBaru();
    void build_data();
    void build();
    void fromJson();
    void label_data();
    void label();
    void manifest_data();
    void manifest();
    void pesanUnduhan();
    void skripLengkap();
    void barisPerintah_data();
    void barisPerintah();
    void skripMulaiDenganArgumen();
    void skripKutip_data();
    void skripKutip();
    void bom_data();
    void bom();
    void peluncur();
    void peluncurTanpaAsciiLain();
    void argumen();
    void hasilLog_data();
    void hasilLog();
};

void TstUpdate::angkaVersi_data()
{
    QTest::addColumn<QString>("versi");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QList<qint64>>("angka");

    // The result has four numbers: three from the text, with absent parts as 0, then the build.
    // "1.4" with build 0 gives 1, 4, 0, 0.
    QTest::newRow("lengkap") << "1.4.0" << qint64(12) << QList<qint64>{1, 4, 0, 12};
    QTest::newRow("dua bagian") << "1.4" << qint64(0) << QList<qint64>{1, 4, 0, 0};
    // A fourth part in the text is dropped; the last number is the build, here 1 and not 7.
    QTest::newRow("empat bagian") << "1.4.0.7" << qint64(1) << QList<qint64>{1, 4, 0, 1};
    QTest::newRow("tanda tambah") << "1.4.0+99" << qint64(1) << QList<qint64>{1, 4, 0, 1};
    // Everything from the plus sign on is ignored, including later dots. Otherwise the 7 would
    // land in the third place, where 0 is expected.
    QTest::newRow("titik setelah tanda tambah") << "1.4+sha.7" << qint64(2) << QList<qint64>{1, 4, 0, 2};
    QTest::newRow("pra rilis") << "2.0.0-beta" << qint64(0) << QList<qint64>{2, 0, 0, 0};
    // A part counts by its leading digits: "0-beta" in the row above gives 0, and "v1" has none,
    // so it is 0 as well.
    QTest::newRow("awalan huruf") << "v1.2.3" << qint64(0) << QList<qint64>{0, 2, 3, 0};
    QTest::newRow("bagian kosong") << "1..3" << qint64(0) << QList<qint64>{1, 0, 3, 0};
    QTest::newRow("kosong") << "" << qint64(5) << QList<qint64>{0, 0, 0, 5};
    // A part too large for 64 bits becomes 0 and the parts after it are still read.
    QTest::newRow("terlalu besar") << "99999999999999999999.1" << qint64(0) << QList<qint64>{0, 1, 0, 0};
}

void TstUpdate::angkaVersi()
{
    QFETCH(QString, versi);
    QFETCH(qint64, build);
    QFETCH(QList<qint64>, angka);
    const auto hasil = _angkaVersi(versi, build);
    // Copied into a QList so that both sides of the comparison have the type of the column.
    QCOMPARE(QList<qint64>(hasil.begin(), hasil.end()), angka);
}

void TstUpdate::lebihBaru_data()
{
    QTest::addColumn<QString>("versiA");
    QTest::addColumn<qint64>("buildA");
    QTest::addColumn<QString>("versiB");
    QTest::addColumn<qint64>("buildB");
    QTest::addColumn<bool>("baru");

    // The answer is true only if A is strictly newer than B. The build decides when the three
    // version numbers are equal.
    QTest::newRow("build lebih tinggi") << "1.4.0" << qint64(12) << "1.4.0" << qint64(11) << true;
    QTest::newRow("1.4 sama dengan 1.4.0") << "1.4" << qint64(0) << "1.4.0" << qint64(0) << false;
    // As text "1.10.0" would sort before "1.9.9"; as numbers 10 beats 9, and the higher build 50
    // of the older version does not count.
    QTest::newRow("angka bukan teks") << "1.10.0" << qint64(0) << "1.9.9" << qint64(50) << true;
    QTest::newRow("hanya tiga bagian") << "1.4.0.7" << qint64(1) << "1.4.0.2" << qint64(1) << false;
    // The 99 after the plus sign is not the build. The builds compared are 1 and 2, so A is older.
    QTest::newRow("tanda tambah diabaikan") << "1.4.0+99" << qint64(1) << "1.4.0" << qint64(2) << false;
    // A pre-release has the same numbers as its release, so neither is newer than the other.
    QTest::newRow("pra rilis") << "2.0.0-beta" << qint64(0) << "2.0.0" << qint64(0) << false;
    QTest::newRow("sama") << "1.4.0" << qint64(3) << "1.4.0" << qint64(3) << false;
    QTest::newRow("turun versi") << "1.3.9" << qint64(99) << "1.4.0" << qint64(0) << false;
    QTest::newRow("mayor menang") << "2.0.0" << qint64(0) << "1.99.99" << qint64(999) << true;
}

void TstUpdate::lebihBaru()
{
    QFETCH(QString, versiA);
    QFETCH(qint64, buildA);
    QFETCH(QString, versiB);
    QFETCH(qint64, buildB);
    QFETCH(bool, baru);
    // The namespace is needed because this slot has the same name and would hide the function
    // under test.
    QCOMPARE(pembaruan::lebihBaru({versiA, buildA}, {versiB, buildB}), baru);
}

void TstUpdate::build_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("build");

    // A build may come as a number or as text. Values that cannot be read as a whole 64-bit number
    // give 0, the same as a missing key.
    QTest::newRow("angka") << QByteArray(R"({"build":12})") << qint64(12);
    QTest::newRow("teks") << QByteArray(R"({"build":"12"})") << qint64(12);
    QTest::newRow("teks berspasi") << QByteArray(R"({"build":" 12 "})") << qint64(12);
    QTest::newRow("teks dengan huruf") << QByteArray(R"({"build":"12a"})") << qint64(0);
    // A JSON number with a zero fraction is accepted, but the text "12.0" further down is not,
    // since text must be a plain integer.
    QTest::newRow("pecahan bulat") << QByteArray(R"({"build":12.0})") << qint64(12);
    QTest::newRow("pecahan") << QByteArray(R"({"build":12.5})") << qint64(0);
    QTest::newRow("teks pecahan") << QByteArray(R"({"build":"12.0"})") << qint64(0);
    // Converting a double this large to an integer is undefined in C++, so the range has to be
    // checked before the conversion.
    QTest::newRow("pecahan raksasa") << QByteArray(R"({"build":1e300})") << qint64(0);
    QTest::newRow("terlalu besar") << QByteArray(R"({"build":"99999999999999999999"})") << qint64(0);
    // This is 2^64 - 1, valid as an unsigned number but too big for qint64. A plain cast would
    // turn it into -1.
    QTest::newRow("tanpa tanda") << QByteArray(R"({"build":18446744073709551615})") << qint64(0);
    // A negative build is kept as read; label() is what leaves it out of the text shown.
    QTest::newRow("negatif") << QByteArray(R"({"build":-3})") << qint64(-3);
    QTest::newRow("boolean") << QByteArray(R"({"build":true})") << qint64(0);
    QTest::newRow("null") << QByteArray(R"({"build":null})") << qint64(0);
    QTest::newRow("tidak ada") << QByteArray("{}") << qint64(0);
}

void TstUpdate::build()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, build);
    QCOMPARE(baca(json).build, build);
}

void TstUpdate::fromJson()
{
    // Surrounding spaces are cut from the version, address and checksum, and the checksum is put
    // in lower case, so it can later be compared as plain text. The extra key "catatan" does no
    // harm.
    const InfoUpdate info = baca(R"({"versi":" 1.4.0 ","build":"12","url":" https://u.example/s.zip ",
                                    "sha256":" ABCDEF0123 ","catatan":"Perbaikan"})");
    QCOMPARE(info, (InfoUpdate{QStringLiteral("1.4.0"), 12, QStringLiteral("https://u.example/s.zip"),
                               QStringLiteral("abcdef0123")}));
    QCOMPARE(info.pasangan(), (VersiPasangan{QStringLiteral("1.4.0"), 12}));

    // A version written as a JSON number is taken as its text.
    QCOMPARE(baca("{\"versi\":1.4}").versi, QStringLiteral("1.4"));
    // JSON that is not an object gives an empty InfoUpdate instead of an error.
    QCOMPARE(baca("[]"), InfoUpdate{});
}

void TstUpdate::label_data()
{
    QTest::addColumn<QString>("versi");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("arsip");

    // The build is added after a plus sign only when it is above zero, so 0 and -1 both give plain
    // "1.4.0".
    QTest::newRow("tanpa build") << "1.4.0" << qint64(0) << "1.4.0" << "salvaro-1.4.0.zip";
    QTest::newRow("dengan build") << "1.4.0" << qint64(3) << "1.4.0+3" << "salvaro-1.4.0+3.zip";
    QTest::newRow("build negatif") << "1.4.0" << qint64(-1) << "1.4.0" << "salvaro-1.4.0.zip";
    // The label keeps the version as it came, but the archive name replaces slash, backslash and
    // colon with underscores. What remains is a single file name, so the dots in it cannot lead to
    // another folder.
    QTest::newRow("jalur dalam versi") << "1.4/../..\\x:y" << qint64(2) << "1.4/../..\\x:y+2"
                                       << "salvaro-1.4_.._.._x_y+2.zip";
}

void TstUpdate::label()
{
    QFETCH(QString, versi);
    QFETCH(qint64, build);
    QFETCH(QString, label);
    QFETCH(QString, arsip);
    const InfoUpdate info{versi, build, {}, {}};
    QCOMPARE(info.label(), label);
    QCOMPARE(info.namaArsip(), arsip);
}

void TstUpdate::manifest_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("galat");

    // The checksum is in capitals on purpose: manifest() expects it back as "ab12".
    const QByteArray sah = R"({"versi":"1.4.0","build":12,"url":"https://u.example/a.zip","sha256":"AB12"})";
    QTest::newRow("sah") << 200 << sah << "";
    // The byte order mark has to be skipped before parsing, as some editors put one at the start
    // of a JSON file.
    QTest::newRow("dengan BOM") << 200 << QByteArray("\xEF\xBB\xBF") + sah << "";
    // The status is judged before the body: even a complete manifest is refused when it comes with
    // 404.
    QTest::newRow("404") << 404 << sah << "Server pembaruan menjawab HTTP 404.";
    QTest::newRow("500 tanpa isi") << 500 << QByteArray() << "Server pembaruan menjawab HTTP 500.";
    QTest::newRow("bukan JSON") << 200 << QByteArray("<html>") << "version.json tidak valid.";
    // The first 20 bytes end inside the key "build", so this is a download cut short.
    QTest::newRow("terpotong") << 200 << sah.left(20) << "version.json tidak valid.";
    QTest::newRow("kosong") << 200 << QByteArray() << "version.json tidak valid.";
    // An array or a bare string is valid JSON, yet it gets the same message as broken JSON because
    // the manifest must be an object.
    QTest::newRow("array") << 200 << QByteArray(R"([{"versi":"1"}])") << "version.json tidak valid.";
    QTest::newRow("teks") << 200 << QByteArray(R"("1.4.0")") << "version.json tidak valid.";
    // 0xC3 opens a two-byte character, but 0x28 cannot continue it.
    QTest::newRow("UTF-8 rusak") << 200 << QByteArray("{\"versi\":\"\xC3\x28\"}") << "version.json tidak valid.";
    QTest::newRow("tanpa sha256") << 200 << QByteArray(R"({"versi":"1.4.0","url":"https://u.example/a.zip"})")
                                  << "version.json tidak lengkap.";
    // The version is only spaces, so after trimming it counts as missing, just as an absent or
    // null key does.
    QTest::newRow("versi kosong") << 200 << QByteArray(R"({"versi":"  ","url":"u","sha256":"ab"})")
                                  << "version.json tidak lengkap.";
    QTest::newRow("url null") << 200 << QByteArray(R"({"versi":"1","url":null,"sha256":"ab"})")
                              << "version.json tidak lengkap.";
}

void TstUpdate::manifest()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, galat);

    const HasilManifest h = bacaManifest(status, body);
    QCOMPARE(h.galat, galat);
    // Either info or an error message is set, not both and not neither.
    QCOMPARE(h.info.has_value(), galat.isEmpty());
    // The rows that succeed all carry the same manifest, so the expected values can be fixed here.
    if (h.info) {
        QCOMPARE(h.info->label(), u"1.4.0+12");
        QCOMPARE(h.info->sha256, u"ab12");
    }
}

void TstUpdate::pesanUnduhan()
{
    QCOMPARE(pesanUnduhanGagal(403), u"Unduhan gagal (HTTP 403).");
    QCOMPARE(pesanChecksumRusak(), u"Berkas pembaruan rusak (checksum tidak cocok).");
}

void TstUpdate::skripLengkap()
{
    IsiSkrip isi;
    isi.exe = QStringLiteral("C:\\Program Files\\Salvaro\\salvaro.exe");
    isi.pid = 4242;
    isi.folder = QStringLiteral("C:\\Program Files\\Salvaro");
    isi.zip = QStringLiteral("C:\\Users\\budi\\AppData\\Local\\Temp\\salvaro-1.4.0+12.zip");
    isi.dirTemp = QStringLiteral("C:\\Users\\budi\\AppData\\Local\\Temp");
    const QString skrip = skripPemasang(isi);
    const QStringList b = skrip.split(u'\n');
    // Everything that varies in this script is set in these opening lines. The limit of 60 is the
    // default, since the test leaves batasTungguDetik alone; paths are in single quotes and
    // numbers stand bare.
    QCOMPARE(b.mid(0, 8), (QStringList {
                              u"$ErrorActionPreference = 'Stop'"_s,
                              u"$ProcId = 4242"_s,
                              u"$BatasTunggu = 60"_s,
                              u"$Zip = 'C:\\Users\\budi\\AppData\\Local\\Temp\\salvaro-1.4.0+12.zip'"_s,
                              u"$Tujuan = 'C:\\Program Files\\Salvaro'"_s,
                              u"$Exe = 'C:\\Program Files\\Salvaro\\salvaro.exe'"_s,
                              u"$Temp = 'C:\\Users\\budi\\AppData\\Local\\Temp'"_s,
                              u"$log = [System.IO.Path]::Combine($Temp, 'salvaro_update.log')"_s,
                          }));
    QVERIFY(skrip.endsWith(u"}\n"));
    // Lines end in a bare line feed. The other tests split on it and compare whole lines, which a
    // carriage return would break.
    QVERIFY(!skrip.contains(u'\r'));
    // Cmdlets that read a path as a wildcard, or carry on past a failure, have no place in it.
    for (const QString &buruk : {u"-Path "_s, u"Out-File"_s, u"Copy-Item"_s, u"Expand-Archive"_s, u"Start-Process"_s,
                                 u"Join-Path"_s, u"Wait-Process"_s})
        QVERIFY2(!skrip.contains(buruk), qPrintable(buruk));
    // Without arguments Start gets only the program; skripMulaiDenganArgumen covers the form with
    // a second parameter.
    QVERIFY(skrip.contains(u"\n    [void][System.Diagnostics.Process]::Start($Exe)\n"_s));
}

void TstUpdate::barisPerintah_data()
{
    QTest::addColumn<QStringList>("argumen");
    QTest::addColumn<QString>("baris");

    // The expected lines follow the rules by which Windows programs split their command line.
    // Words without spaces or quotes stay bare.
    QTest::newRow("polos") << QStringList {u"--api-url"_s, u"http://127.0.0.1:8080/api"_s}
                           << u"--api-url http://127.0.0.1:8080/api"_s;
    QTest::newRow("spasi") << QStringList {u"--data-dir"_s, u"C:\\Data Saya"_s} << u"--data-dir \"C:\\Data Saya\""_s;
    // An empty argument has to be written as a pair of quotes, or it would vanish and the next one
    // would take its place.
    QTest::newRow("kosong") << QStringList {u""_s, u"x"_s} << u"\"\" x"_s;
    // The last backslash is doubled because a single one before the closing quote would turn that
    // quote into an ordinary character.
    QTest::newRow("garis miring di akhir") << QStringList {u"C:\\Data Saya\\"_s} << u"\"C:\\Data Saya\\\\\""_s;
    QTest::newRow("kutip ganda") << QStringList {u"a\"b"_s} << u"\"a\\\"b\""_s;
    // The backslash before the quote is doubled and one more escapes the quote itself, so a\"b
    // gets three backslashes in a row.
    QTest::newRow("garis miring sebelum kutip") << QStringList {u"a\\\"b"_s} << u"\"a\\\\\\\"b\""_s;
    // Backslashes not followed by a quote mean themselves and stay single.
    QTest::newRow("garis miring tanpa kutip") << QStringList {u"C:\\a\\b"_s} << u"C:\\a\\b"_s;
}

void TstUpdate::barisPerintah()
{
    QFETCH(QStringList, argumen);
    QFETCH(QString, baris);
    QCOMPARE(barisPerintahWindows(argumen), baris);
}

void TstUpdate::skripMulaiDenganArgumen()
{
    // The restarted program keeps the addresses and the data folder it was started with.
    IsiSkrip isi {u"e.exe"_s, 1, u"C:\\S"_s, u"z.zip"_s, u"C:\\T"_s,
                  {u"--data-dir"_s, u"C:\\Budi's Data"_s, u"--api-url"_s, u"http://h/api"_s}};
    const QStringList b = skripPemasang(isi).split(u'\n');
    // Two layers of quoting meet here. The arguments are first joined by the Windows rules, which
    // put double quotes around the path with a space; the whole line then becomes a PowerShell
    // literal, which doubles the apostrophe in Budi's.
    QVERIFY(b.contains(u"    [void][System.Diagnostics.Process]::Start($Exe, '--data-dir \"C:\\Budi''s Data\" --api-url http://h/api')"_s));
}

void TstUpdate::skripKutip_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("baris");

    // Inside a single-quoted PowerShell string a quote is written twice. Each one is doubled
    // separately, so the pair in the next row becomes four.
    QTest::newRow("kutip tunggal") << "C:\\Data'Baru" << "$Tujuan = 'C:\\Data''Baru'";
    QTest::newRow("dua kutip") << "C:\\'a''b'" << "$Tujuan = 'C:\\''a''''b'''";
    // PowerShell also accepts the typographic quotes U+2018, U+2019, U+201A and U+201B as single
    // quotes, so a folder name holding one would end the string early unless it is doubled too.
    QTest::newRow("kutip tipografis") << QStringLiteral("C:\\Budi\u2019s")
                                      << QStringLiteral("$Tujuan = 'C:\\Budi\u2019\u2019s'");
    QTest::newRow("kutip tipografis kiri") << QStringLiteral("C:\\\u2018x\u201A\u201B")
                                           << QStringLiteral("$Tujuan = 'C:\\\u2018\u2018x\u201A\u201A\u201B\u201B'");
    // Single-quoted strings expand nothing, so double quotes and the dollar sign go in unchanged.
    QTest::newRow("kutip ganda dan dolar") << "C:\\\"$env:x\"" << "$Tujuan = 'C:\\\"$env:x\"'";
    QTest::newRow("kosong") << "" << "$Tujuan = ''";
}

void TstUpdate::skripKutip()
{
    QFETCH(QString, folder);
    QFETCH(QString, baris);
    const QStringList b = skripPemasang(IsiSkrip {u"e.exe"_s, 1, folder, u"z.zip"_s, u"C:\\T"_s, {}}).split(u'\n');
    // Comparing the whole filtered list also proves that the script sets $Tujuan exactly once.
    QCOMPARE(b.filter(QRegularExpression(u"^\\$Tujuan = "_s)), QStringList {baris});
}

void TstUpdate::bom_data()
{
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("utf16");

    // Even empty text gets its byte order mark.
    QTest::newRow("kosong") << QString() << QByteArray("\xEF\xBB\xBF") << QByteArray("\xFF\xFE");
    // The literal is split after \xBF because the A that follows is a hex digit and would be read
    // as part of the escape. The UTF-16 bytes need an explicit length, as they contain zeros that
    // would otherwise end the array early.
    QTest::newRow("ascii") << QStringLiteral("A\r\n") << QByteArray("\xEF\xBB\xBF" "A\r\n")
                           << QByteArray("\xFF\xFE" "A\0\r\0\n\0", 8);
    QTest::newRow("bukan ascii") << QStringLiteral("é€") << QByteArray("\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC")
                                 << QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6);
    // U+1F600 lies outside the BMP: UTF-16 stores it as D83D DE00, each unit with its low byte
    // first, while UTF-8 uses four bytes.
    QTest::newRow("pasangan pengganti") << QStringLiteral("\U0001F600") << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80")
                                        << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6);
}

void TstUpdate::bom()
{
    QFETCH(QString, teks);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, utf16);
    QCOMPARE(utf8Bom(teks), utf8);
    QCOMPARE(utf16Bom(teks), utf16);
}

void TstUpdate::peluncur()
{
    // Found where Windows keeps it, never through PATH.
    const QString ps = jalurPowerShell(u"C:\\Windows\\system32\\"_s);
    QCOMPARE(ps, u"C:\\Windows\\system32\\WindowsPowerShell\\v1.0\\powershell.exe"_s);
    const QString perintah = perintahPeluncur(QStringLiteral("C:\\Temp\\a\"b\\salvaro_update.ps1"), u"C:\\W\\ps.exe"_s);
    QCOMPARE(perintah, QStringLiteral("\"C:\\W\\ps.exe\" -NoProfile -NonInteractive -ExecutionPolicy Bypass "
                                      "-WindowStyle Hidden -File \"C:\\Temp\\a\"b\\salvaro_update.ps1\""));
    // The script's path comes from Script Host at run time: the file holds none of the user's %TEMP%.
    QCOMPARE(teksPeluncur(u"C:\\W\\ps.exe"_s),
             QStringLiteral("Dim skrip\r\n"
                            "skrip = Left(WScript.ScriptFullName, Len(WScript.ScriptFullName) - 4) & \".ps1\"\r\n"
                            "CreateObject(\"WScript.Shell\").Run \"\"\"C:\\W\\ps.exe\"\" -NoProfile -NonInteractive "
                            "-ExecutionPolicy Bypass -WindowStyle Hidden -File \"\"\" & skrip & \"\"\"\", 0, False\r\n"));
}

void TstUpdate::peluncurTanpaAsciiLain()
{
    // A system folder outside ASCII (and outside the BMP) is spelled with ChrW.
    const QString teks = teksPeluncur(u"C:\\Bud\u00ED\\\U0001F600.exe"_s);
    // ChrW takes one UTF-16 unit. U+00ED is 237, while U+1F600 needs two calls, 55357 and 56832,
    // with an empty string left between them.
    QVERIFY2(teks.contains(u"Run \"\"\"C:\\Bud\" & ChrW(237) & \"\\\" & ChrW(55357) & \"\" & ChrW(56832) & \".exe\"\" -NoProfile"_s),
             qPrintable(teks));
    // Pure ASCII reads the same in the usual Windows code pages, so the launcher does not depend
    // on the language of the system.
    for (const QChar c : teks)
        QVERIFY(c.unicode() < 0x80);
}

void TstUpdate::argumen()
{
    QCOMPARE(argumenWscript(QStringLiteral("C:\\Temp\\salvaro_update.vbs")),
             (QStringList{"//B", "//Nologo", "C:\\Temp\\salvaro_update.vbs"}));
    const QStringList cmd = argumenCmd(QStringLiteral("C:\\Temp\\salvaro_update.ps1"), u"C:\\W\\ps.exe"_s);
    // The empty text after start is the window title. Without it, start could take a quoted
    // program path as the title and not run it.
    QCOMPARE(cmd, (QStringList{"/c", "start", "", "/min", "C:\\W\\ps.exe", "-NoProfile", "-ExecutionPolicy", "Bypass",
                               "-WindowStyle", "Hidden", "-File", "C:\\Temp\\salvaro_update.ps1"}));
}

void TstUpdate::hasilLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<int>("akhir");
    QTest::addColumn<QString>("alasan");

    // A run is opened by a line like this one; the outcome is looked for in what follows it.
    const QByteArray mulai = "[2025-03-10T08:15:02] Mulai pasang C:\\T\\salvaro-1.4.0.zip ke C:\\S\r\n";
    QTest::newRow("kosong") << QByteArray() << int(AkhirPasang::tidakDimulai) << QString();
    // A success line with no start line before it does not count as a run.
    QTest::newRow("baris lain saja") << QByteArray("[2025-03-10T08:15:02] Berhasil\n") << int(AkhirPasang::tidakDimulai)
                                     << QString();
    // A start with no result after it means the installation was interrupted.
    QTest::newRow("hanya mulai") << mulai << int(AkhirPasang::terhenti) << QString();
    QTest::newRow("berhasil") << "\xEF\xBB\xBF" + mulai + "[2025-03-10T08:15:04] Berhasil\r\n"
                              << int(AkhirPasang::berhasil) << QString();
    // PowerShell's own messages run over several lines; the whole reason is kept.
    QTest::newRow("gagal beberapa baris")
        << mulai + "[2025-03-10T08:15:04] GAGAL: Berkas tidak dapat diganti: The process cannot access the file\r\n"
                   "'C:\\S\\Qt6Core.dll' because it is being used by another process.\r\n"
        << int(AkhirPasang::gagal)
        << u"Berkas tidak dapat diganti: The process cannot access the file\n'C:\\S\\Qt6Core.dll' because it is "
           "being used by another process."_s;
    // The second run begins with a byte order mark in the middle of the log, and its start line
    // must still be recognised. The failure of the first run is then forgotten.
    QTest::newRow("yang terakhir dihitung")
        << mulai + "[2025-03-10T08:15:04] GAGAL: lama\r\n\xEF\xBB\xBF" + mulai + "[2025-03-11T08:00:00] Berhasil\r\n"
        << int(AkhirPasang::berhasil) << QString();
    // The success belongs to the earlier run and must not be credited to the one that never
    // finished.
    QTest::newRow("terakhir terhenti") << mulai + "[2025-03-10T08:15:04] Berhasil\n" + mulai
                                       << int(AkhirPasang::terhenti) << QString();
    // The reason ends at the next line with a time stamp. Lines without one, as in the failure
    // over several lines above, continue it.
    QTest::newRow("mulai ulang gagal sesudahnya")
        << mulai + "[2025-03-10T08:15:04] GAGAL: Arsip tidak berisi berkas.\n"
                   "[2025-03-10T08:15:04] Salvaro tidak dapat dimulai ulang: x\n"
        << int(AkhirPasang::gagal) << u"Arsip tidak berisi berkas."_s;
    // Bare line feeds, forward slashes and a space in the archive name are read just as well.
    QTest::newRow("baris Linux") << QByteArray("[2025-03-10T08:15:02] Mulai pasang /t/a b.zip ke /s\n"
                                               "[2025-03-10T08:15:03] GAGAL: Arsip tidak dapat dibaca: x\n")
                                 << int(AkhirPasang::gagal) << u"Arsip tidak dapat dibaca: x"_s;
}

void TstUpdate::hasilLog()
{
    QFETCH(QByteArray, log);
    QFETCH(int, akhir);
    QFETCH(QString, alasan);
    const HasilPasang h = hasilTerakhir(log);
    QCOMPARE(int(h.akhir), akhir);
    QCOMPARE(h.alasan, alasan);
    // adaMulai must agree with hasilTerakhir: it finds a start line in each log whose outcome is
    // anything but tidakDimulai.
    QCOMPARE(adaMulai(log), akhir != int(AkhirPasang::tidakDimulai));
}

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TstUpdate)
#include "tst_update.moc"
