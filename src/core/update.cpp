#include "update.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

#include <cmath>

namespace {

// Whole-valued JSON numbers (12.0) count as that number; any other fraction is not a build.
qint64 buildDariJson(const Json &v)
{
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // This is 2^63, which a double holds exactly, while the largest qint64 would be rounded up
        // to it. The upper test is therefore strict and the lower one inclusive: 12.0 gives 12,
        // while 12.5 and 1e300 give 0.
        constexpr double batas = 9223372036854775808.0;
        if (std::isfinite(d) && d == std::trunc(d) && d >= -batas && d < batas)
            return qint64(d);
        return 0;
    }
    // Other kinds of value are parsed as text by angkaBuild, so a build that cannot be read ends
    // as 0 here too.
    return pembaruan::angkaBuild(nilai::teks(v));
}

} // namespace

InfoUpdate InfoUpdate::fromJson(const Json &j)
{
    InfoUpdate info;
    info.versi = nilai::_s(j, "versi");
    info.build = buildDariJson(nilai::anggota(j, "build"));
    info.url = nilai::_s(j, "url");
    info.sha256 = nilai::_s(j, "sha256").toLower();
    info.ukuran = std::max<qint64>(0, buildDariJson(nilai::anggota(j, "ukuran")));
    return info;
}

QString InfoUpdate::label() const
{
    return build < 1 ? versi : versi + u'+' + QString::number(build);
}

QString InfoUpdate::namaArsip() const
{
    // The version text comes from the server; it must not lead the file out of the temp directory.
    QString nama = label();
    // Each forbidden character is replaced in place by one "_", and "+" is kept: version "1.4/0"
    // with build 12 becomes "salvaro-1.4_0+12.zip".
    for (QChar &c : nama) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    }
    return QStringLiteral("salvaro-") + nama + QStringLiteral(".zip");
}

namespace pembaruan {

qint64 angkaBuild(const QString &teks)
{
    const QString t = teks.trimmed();
    qsizetype i = 0;
    const bool negatif = t.startsWith(u'-');
    if (negatif || t.startsWith(u'+'))
        ++i;
    if (i == t.size())
        return 0;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // Only ASCII digits pass. QChar::isDigit would also accept the digits of other scripts,
        // for which the subtraction below gives wrong values.
        if (c < u'0' || c > u'9')
            return 0;
        const qint64 digit = c - u'0';
        // The sign is applied to each digit, so "-12" runs 0, -1, -12. Building the positive
        // number and negating it at the end could not reach the lowest qint64. An overflow gives 0
        // instead of a wrapped number.
        if (__builtin_mul_overflow(v, qint64(10), &v) || __builtin_add_overflow(v, negatif ? -digit : digit, &v))
            return 0;
    }
    return v;
}

std::array<qint64, 4> _angkaVersi(const QString &versi, qint64 build)
{
    // Text from the first "+" on is dropped, because the build comes in as its own argument:
    // "1.4.0+12" is split as "1.4.0".
    const QStringList bagian = versi.section(u'+', 0, 0).split(u'.');
    std::array<qint64, 4> angka{0, 0, 0, build};
    // Missing parts stay 0 and unreadable ones become 0, so "1.4" gives {1, 4, 0, build} and the
    // last part of "1.4.2-beta" counts as 0.
    for (qsizetype i = 0; i < 3 && i < bagian.size(); ++i)
        angka[size_t(i)] = angkaBuild(bagian[i]);
    return angka;
}

bool lebihBaru(const VersiPasangan &a, const VersiPasangan &b)
{
    // Arrays compare from left to right as numbers, so 1.10.0 beats 1.9.9, and the build decides
    // only between equal versions. The test is strict: an equal pair is not newer.
    return _angkaVersi(a.versi, a.build) > _angkaVersi(b.versi, b.build);
}

HasilManifest bacaManifest(int statusHttp, QByteArrayView body)
{
    if (statusHttp != 200)
        return {std::nullopt, QStringLiteral("Server pembaruan menjawab HTTP %1.").arg(statusHttp)};
    Json j;
    try {
        // When parsing throws, j stays null, so the object test below handles broken JSON as well
        // as a valid body of another type.
        j = nilai::bacaJson(std::string_view(body.data(), size_t(body.size())));
    } catch (const Json::exception &) {
    }
    if (!j.is_object())
        return {std::nullopt, QStringLiteral("version.json tidak valid.")};
    InfoUpdate info = InfoUpdate::fromJson(j);
    // The build is not required: a manifest without one passes with build 0 and is compared by its
    // version alone.
    if (info.versi.isEmpty() || info.url.isEmpty() || info.sha256.isEmpty())
        return {std::nullopt, QStringLiteral("version.json tidak lengkap.")};
    return {std::move(info), {}};
}

QString pesanUnduhanGagal(int statusHttp)
{
    return QStringLiteral("Unduhan gagal (HTTP %1).").arg(statusHttp);
}

QString pesanChecksumRusak()
{
    return QStringLiteral("Berkas pembaruan rusak (checksum tidak cocok).");
}

QString kutipPs(const QString &teks)
{
    QString out;
    out.reserve(teks.size() + 2);
    out += u'\'';
    for (QChar c : teks) {
        // A quote is written twice, using the same character again, which PowerShell reads as one
        // literal quote: a folder named it's becomes 'it''s'.
        out += c;
        // PowerShell also ends a single-quoted string at the typographic single quotes.
        if (c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B')
            out += c;
    }
    out += u'\'';
    return out;
}

QString barisPerintahWindows(const QStringList &argumen)
{
    QStringList bagian;
    for (const QString &a : argumen) {
        // An empty argument must be quoted too, or it would vanish from the joined line and shift
        // the ones after it.
        if (!a.isEmpty() && !a.contains(u' ') && !a.contains(u'\t') && !a.contains(u'"')) {
            bagian << a;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled, and the quote escaped.
        QString q = QStringLiteral("\"");
        qsizetype miring = 0;
        for (QChar c : a) {
            if (c == u'\\') {
                ++miring;
                continue;
            }
            // The backslashes held back are written once the next character is known. One before a
            // quote becomes three and then the quote; one before a letter stays one.
            q += QString(c == u'"' ? miring * 2 + 1 : miring, u'\\');
            miring = 0;
            q += c;
        }
        q += QString(miring * 2, u'\\') + u'"';
        bagian << q;
    }
    return bagian.join(u' ');
}

QString skripPemasang(const IsiSkrip &isi)
{
    // PowerShell 5.1 as Windows ships it. .NET calls rather than cmdlets wherever a path is
    // handled: they read no wildcard ('[' in a user's TEMP) and every failure of theirs throws.
    const QString mulai = isi.argumen.isEmpty()
        ? QStringLiteral("    [void][System.Diagnostics.Process]::Start($Exe)")
        : QStringLiteral("    [void][System.Diagnostics.Process]::Start($Exe, ")
            + kutipPs(barisPerintahWindows(isi.argumen)) + u')';
    const QStringList baris {
        QStringLiteral("$ErrorActionPreference = 'Stop'"),
        QStringLiteral("$ProcId = ") + QString::number(isi.pid),
        QStringLiteral("$BatasTunggu = ") + QString::number(isi.batasTungguDetik),
        QStringLiteral("$Zip = ") + kutipPs(isi.zip),
        QStringLiteral("$Tujuan = ") + kutipPs(isi.folder),
        QStringLiteral("$Exe = ") + kutipPs(isi.exe),
        QStringLiteral("$Temp = ") + kutipPs(isi.dirTemp),
        QStringLiteral("$log = [System.IO.Path]::Combine($Temp, 'salvaro_update.log')"),
        QStringLiteral("function Catat([string]$teks) {"),
        QStringLiteral("  $baris = '[' + (Get-Date -Format s) + '] ' + $teks + \"`r`n\""),
        QStringLiteral("  try { [System.IO.File]::AppendAllText($log, $baris, [System.Text.Encoding]::UTF8) } catch { }"),
        QStringLiteral("}"),
        QStringLiteral("function Alasan($galat) { $galat.Exception.GetBaseException().Message }"),
        // The program ends only once it reads this line: written unguarded, so that a script
        // that cannot log stops here instead of working behind a program that stays open.
        QStringLiteral("[System.IO.File]::AppendAllText($log, ('[' + (Get-Date -Format s) + \"] Mulai pasang $Zip ke $Tujuan`r`n\"), [System.Text.Encoding]::UTF8)"),
        QStringLiteral("$mulaiUlang = $true"),
        QStringLiteral("$tmp = $null"),
        QStringLiteral("try {"),
        // A program that has not ended keeps its files open: nothing is replaced, and it is not
        // started a second time.
        QStringLiteral("  $p = Get-Process -Id $ProcId -ErrorAction SilentlyContinue"),
        QStringLiteral("  if ($p -and -not $p.WaitForExit($BatasTunggu * 1000)) {"),
        QStringLiteral("    $mulaiUlang = $false"),
        QStringLiteral("    throw \"Salvaro masih berjalan setelah $BatasTunggu detik; tidak ada berkas yang diganti.\""),
        QStringLiteral("  }"),
        QStringLiteral("  Start-Sleep -Milliseconds 600"),
        QStringLiteral("  $tmp = [System.IO.Path]::Combine($Temp, 'salvaro_update_' + [guid]::NewGuid())"),
        QStringLiteral("  $isi = [System.IO.Path]::Combine($tmp, 'isi')"),
        QStringLiteral("  $lama = [System.IO.Path]::Combine($tmp, 'lama')"),
        QStringLiteral("  [void][System.IO.Directory]::CreateDirectory($isi)"),
        QStringLiteral("  Add-Type -AssemblyName System.IO.Compression.FileSystem"),
        QStringLiteral("  try { $arsip = [System.IO.Compression.ZipFile]::OpenRead($Zip) }"),
        QStringLiteral("  catch { throw ('Arsip tidak dapat dibaca: ' + (Alasan $_)) }"),
        QStringLiteral("  try {"),
        // Every entry is checked before the first is written.
        QStringLiteral("    $akar = [System.IO.Path]::GetFullPath($isi) + [System.IO.Path]::DirectorySeparatorChar"),
        QStringLiteral("    foreach ($e in $arsip.Entries) {"),
        QStringLiteral("      $ke = [System.IO.Path]::GetFullPath([System.IO.Path]::Combine($isi, $e.FullName))"),
        QStringLiteral("      if (-not $ke.StartsWith($akar, [System.StringComparison]::OrdinalIgnoreCase)) {"),
        QStringLiteral("        throw ('Arsip berisi entri di luar folder tujuan: ' + $e.FullName)"),
        QStringLiteral("      }"),
        QStringLiteral("    }"),
        QStringLiteral("    foreach ($e in $arsip.Entries) {"),
        QStringLiteral("      $ke = [System.IO.Path]::GetFullPath([System.IO.Path]::Combine($isi, $e.FullName))"),
        QStringLiteral("      if ($e.FullName.EndsWith('/') -or $e.FullName.EndsWith('\\')) {"),
        QStringLiteral("        [void][System.IO.Directory]::CreateDirectory($ke)"),
        QStringLiteral("        continue"),
        QStringLiteral("      }"),
        QStringLiteral("      [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($ke))"),
        QStringLiteral("      [System.IO.Compression.ZipFileExtensions]::ExtractToFile($e, $ke, $true)"),
        QStringLiteral("    }"),
        QStringLiteral("  } finally { $arsip.Dispose() }"),
        // An archive whose only entry is one folder is unwrapped.
        QStringLiteral("  $src = $isi"),
        QStringLiteral("  $atas = @([System.IO.Directory]::GetFileSystemEntries($isi))"),
        QStringLiteral("  if ($atas.Count -eq 1 -and [System.IO.Directory]::Exists($atas[0])) { $src = $atas[0] }"),
        QStringLiteral("  $berkas = @([System.IO.Directory]::GetFiles($src, '*', [System.IO.SearchOption]::AllDirectories))"),
        QStringLiteral("  if ($berkas.Count -eq 0) { throw 'Arsip tidak berisi berkas.' }"),
        // Each replaced file is kept aside first: one that cannot be replaced (locked, denied)
        // puts every earlier one back, so the folder holds one whole version or the other.
        QStringLiteral("  $diganti = New-Object System.Collections.Generic.List[string]"),
        QStringLiteral("  $dibuat = New-Object System.Collections.Generic.List[string]"),
        QStringLiteral("  try {"),
        QStringLiteral("    foreach ($f in $berkas) {"),
        QStringLiteral("      $rel = $f.Substring($src.Length).TrimStart([char[]]'\\/')"),
        QStringLiteral("      $ke = [System.IO.Path]::Combine($Tujuan, $rel)"),
        QStringLiteral("      if ([System.IO.File]::Exists($ke)) {"),
        QStringLiteral("        $simpan = [System.IO.Path]::Combine($lama, $rel)"),
        QStringLiteral("        [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($simpan))"),
        QStringLiteral("        [System.IO.File]::Copy($ke, $simpan, $true)"),
        QStringLiteral("        $diganti.Add($rel)"),
        QStringLiteral("      } else {"),
        QStringLiteral("        [void][System.IO.Directory]::CreateDirectory([System.IO.Path]::GetDirectoryName($ke))"),
        QStringLiteral("        $dibuat.Add($ke)"),
        QStringLiteral("      }"),
        QStringLiteral("      [System.IO.File]::Copy($f, $ke, $true)"),
        QStringLiteral("    }"),
        QStringLiteral("  } catch {"),
        QStringLiteral("    $sebab = Alasan $_"),
        QStringLiteral("    foreach ($rel in $diganti) {"),
        QStringLiteral("      try { [System.IO.File]::Copy([System.IO.Path]::Combine($lama, $rel), [System.IO.Path]::Combine($Tujuan, $rel), $true) } catch { }"),
        QStringLiteral("    }"),
        QStringLiteral("    foreach ($ke in $dibuat) { try { [System.IO.File]::Delete($ke) } catch { } }"),
        QStringLiteral("    throw ('Berkas tidak dapat diganti, versi lama dipulihkan: ' + $sebab)"),
        QStringLiteral("  }"),
        QStringLiteral("  try { [System.IO.Directory]::Delete($tmp, $true) } catch { }"),
        QStringLiteral("  try { [System.IO.File]::Delete($Zip) } catch { }"),
        QStringLiteral("  Catat 'Berhasil'"),
        QStringLiteral("} catch {"),
        // The archive stays for the next attempt.
        QStringLiteral("  Catat ('GAGAL: ' + (Alasan $_))"),
        QStringLiteral("  if ($tmp) { try { [System.IO.Directory]::Delete($tmp, $true) } catch { } }"),
        QStringLiteral("}"),
        QStringLiteral("if ($mulaiUlang) {"),
        QStringLiteral("  try {"),
        mulai,
        QStringLiteral("  } catch {"),
        QStringLiteral("    Catat ('Salvaro tidak dapat dimulai ulang: ' + (Alasan $_))"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
    };
    return baris.join(u'\n') + u'\n';
}

QByteArray utf8Bom(const QString &teks)
{
    // Windows PowerShell reads a script without this mark in the ANSI code page, which would
    // garble paths with other characters.
    return QByteArray("\xEF\xBB\xBF") + teks.toUtf8();
}

QByteArray utf16Bom(const QString &teks)
{
    // Two bytes hold the mark and two each UTF-16 unit, so "AB" takes 6 bytes. The buffer starts
    // uninitialized, and the writes below must fill all of it.
    QByteArray out(2 + teks.size() * 2, Qt::Uninitialized);
    out[0] = char(0xFF);
    out[1] = char(0xFE);
    qToLittleEndian<quint16>(teks.utf16(), teks.size(), out.data() + 2);
    return out;
}

QString jalurPowerShell(const QString &dirSistem)
{
    QString dir = dirSistem;
    while (dir.endsWith(u'\\'))
        dir.chop(1);
    return dir + QStringLiteral("\\WindowsPowerShell\\v1.0\\powershell.exe");
}

QString perintahPeluncur(const QString &skrip, const QString &powershell)
{
    return u'"' + powershell + QStringLiteral("\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden ")
           + QStringLiteral("-File \"") + skrip + u'"';
}

namespace {

// A VBScript string expression of `teks` in ASCII: anything else spelled with ChrW.
QString teksVbs(const QString &teks)
{
    QString kutip = QStringLiteral("\"");
    for (const QChar c : teks) {
        if (c == u'"')
            kutip += QStringLiteral("\"\"");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            kutip += QStringLiteral("\" & ChrW(%1) & \"").arg(c.unicode());
        else
            kutip += c;
    }
    return kutip + u'"';
}

} // namespace

QString teksPeluncur(const QString &powershell)
{
    // ASCII, since Script Hosts guess a file's encoding differently (Wine's reads every script as
    // ANSI). The script's path, which holds the user's %TEMP%, is not written here at all: Script
    // Host gives this file's own path, whatever it holds, and the script lies beside it. (Wine's
    // VBScript has no ChrW, which only a system folder outside ASCII would need.)
    const QString perintah = perintahPeluncur(QStringLiteral("\x01"), powershell);
    const qsizetype i = perintah.indexOf(u'\x01');
    return QStringLiteral("Dim skrip\r\n"
                          "skrip = Left(WScript.ScriptFullName, Len(WScript.ScriptFullName) - 4) & \".ps1\"\r\n"
                          "CreateObject(\"WScript.Shell\").Run ")
        + teksVbs(perintah.left(i)) + QStringLiteral(" & skrip & ") + teksVbs(perintah.mid(i + 1))
        + QStringLiteral(", 0, False\r\n");
}

QStringList argumenWscript(const QString &peluncur)
{
    // Batch mode keeps script errors and prompts from showing dialogs, and //Nologo drops the
    // banner.
    return {QStringLiteral("//B"), QStringLiteral("//Nologo"), peluncur};
}

QStringList argumenCmd(const QString &skrip, const QString &powershell)
{
    return {QStringLiteral("/c"), QStringLiteral("start"), QString(), QStringLiteral("/min"),
            powershell, QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
            QStringLiteral("Bypass"), QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"),
            QStringLiteral("-File"), skrip};
}

namespace {

// "[2025-03-10T08:15:02] " and what follows it; the log may hold byte-order marks (each writer
// that created it wrote one) and either line end.
const QRegularExpression &polaBaris()
{
    static const QRegularExpression pola(QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\] (.*)$)"));
    return pola;
}

QStringList barisLog(QByteArrayView log)
{
    QString teks = QString::fromUtf8(log);
    teks.remove(QChar(0xFEFF));
    teks.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return teks.split(u'\n');
}

} // namespace

HasilPasang hasilTerakhir(QByteArrayView log)
{
    const QStringList baris = barisLog(log);
    qsizetype awal = -1;
    for (qsizetype i = baris.size() - 1; i >= 0 && awal < 0; --i) {
        const QRegularExpressionMatch m = polaBaris().match(baris[i]);
        if (m.hasMatch() && m.capturedView(1).startsWith(u"Mulai pasang "))
            awal = i;
    }
    if (awal < 0)
        return {};
    for (qsizetype i = awal + 1; i < baris.size(); ++i) {
        const QRegularExpressionMatch m = polaBaris().match(baris[i]);
        if (!m.hasMatch())
            continue;
        const QString isi = m.captured(1);
        if (isi == u"Berhasil")
            return {AkhirPasang::berhasil, {}};
        if (!isi.startsWith(u"GAGAL: "))
            continue;
        // A reason goes on over the lines until the next stamped one.
        QStringList alasan {isi.mid(7)};
        for (qsizetype j = i + 1; j < baris.size() && !polaBaris().match(baris[j]).hasMatch(); ++j)
            alasan << baris[j];
        return {AkhirPasang::gagal, alasan.join(u'\n').trimmed()};
    }
    return {AkhirPasang::terhenti, {}};
}

bool adaMulai(QByteArrayView log)
{
    return hasilTerakhir(log).akhir != AkhirPasang::tidakDimulai;
}

} // namespace pembaruan
