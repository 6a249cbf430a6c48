/*
 * Reads the update manifest, decides whether it is newer, and produces the texts needed to install
 * it. bacaManifest checks the HTTP status and the JSON and yields an InfoUpdate, whose version
 * pair lebihBaru can compare with another. skripPemasang writes the PowerShell script,
 * perintahPeluncur makes the command that runs a script file, and teksPeluncur wraps such a
 * command in VBScript. The functions keep no state and only return values, so saving the files in
 * a suitable encoding and starting the processes is left to the caller.
 */
#include "update.h"

#include <QtEndian>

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
    // QByteArray::toHex gives lower-case digits, so a digest printed that way can be compared
    // directly with this text.
    info.sha256 = nilai::_s(j, "sha256").toLower();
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

QString skripPemasang(const QString &exe, qint64 pid, const QString &folder, const QString &zip,
                      const QStringList &argumen)
{
    const QString log = QStringLiteral(" | Out-File $log -Append -Encoding utf8");
    // The paths enter once, as quoted literals, and later lines use the variables, so no path is
    // parsed as script code. The script waits up to 60 seconds for the old process and unpacks
    // into a fresh folder. If the archive holds just one folder, that folder's contents are
    // copied. Start-Process stands after the catch block, so the program starts again after a
    // logged failure too. Its arguments are quoted twice, first for the Windows command line and
    // then for PowerShell.
    const QStringList baris{
        QStringLiteral("$ProcId = ") + QString::number(pid),
        QStringLiteral("$Zip = ") + kutipPs(zip),
        QStringLiteral("$Tujuan = ") + kutipPs(folder),
        QStringLiteral("$Exe = ") + kutipPs(exe),
        QStringLiteral("$log = Join-Path $env:TEMP 'salvaro_update.log'"),
        QStringLiteral("\"[$(Get-Date -Format s)] Mulai pasang $Zip ke $Tujuan\"") + log,
        QStringLiteral("try {"),
        QStringLiteral("  Wait-Process -Id $ProcId -Timeout 60 -ErrorAction SilentlyContinue"),
        QStringLiteral("  Start-Sleep -Milliseconds 600"),
        QStringLiteral("  $tmp = Join-Path $env:TEMP ('salvaro_update_' + [guid]::NewGuid())"),
        QStringLiteral("  Expand-Archive -LiteralPath $Zip -DestinationPath $tmp -Force"),
        QStringLiteral("  $src = $tmp"),
        QStringLiteral("  $isi = @(Get-ChildItem -LiteralPath $tmp)"),
        QStringLiteral("  if ($isi.Count -eq 1 -and $isi[0].PSIsContainer) { $src = $isi[0].FullName }"),
        QStringLiteral("  Copy-Item -Path (Join-Path $src '*') -Destination $Tujuan -Recurse -Force"),
        QStringLiteral("  Remove-Item -LiteralPath $tmp -Recurse -Force -ErrorAction SilentlyContinue"),
        QStringLiteral("  Remove-Item -LiteralPath $Zip -Force -ErrorAction SilentlyContinue"),
        QStringLiteral("  \"[$(Get-Date -Format s)] Berhasil\"") + log,
        QStringLiteral("} catch {"),
        QStringLiteral("  \"[$(Get-Date -Format s)] GAGAL: $_\"") + log,
        QStringLiteral("  if ($tmp) { Remove-Item -LiteralPath $tmp -Recurse -Force -ErrorAction SilentlyContinue }"),
        QStringLiteral("}"),
        argumen.isEmpty() ? QStringLiteral("Start-Process -FilePath $Exe")
                          : QStringLiteral("Start-Process -FilePath $Exe -ArgumentList ")
                + kutipPs(barisPerintahWindows(argumen)),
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

QString perintahPeluncur(const QString &skrip)
{
    return QStringLiteral("powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden ")
           + QStringLiteral("-File \"") + skrip + u'"';
}

QString teksPeluncur(const QString &perintah)
{
    // Pure ASCII, whatever the path holds: anything else is spelled with ChrW, so no Script Host
    // depends on guessing the file's encoding (Wine's reads every script as ANSI).
    QString kutip;
    // The loop sees UTF-16 units, so a character outside the basic plane is spelled as two ChrW
    // calls in a row. Each call closes the VBScript literal, is joined with "&" and opens the
    // literal again.
    for (const QChar c : perintah) {
        if (c == u'"')
            kutip += QStringLiteral("\"\"");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            kutip += QStringLiteral("\" & ChrW(%1) & \"").arg(c.unicode());
        else
            kutip += c;
    }
    return QStringLiteral("CreateObject(\"WScript.Shell\").Run \"") + kutip + QStringLiteral("\", 0, False\r\n");
}

QStringList argumenWscript(const QString &peluncur)
{
    // Batch mode keeps script errors and prompts from showing dialogs, and //Nologo drops the
    // banner.
    return {QStringLiteral("//B"), QStringLiteral("//Nologo"), peluncur};
}

QStringList argumenCmd(const QString &skrip)
{
    // The start command takes a leading quoted argument as the window title; the entry right after
    // it fills that place.
    return {QStringLiteral("/c"), QStringLiteral("start"), QString(), QStringLiteral("/min"),
            QStringLiteral("powershell.exe"), QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
            QStringLiteral("Bypass"), QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"),
            QStringLiteral("-File"), skrip};
}

} // namespace pembaruan
