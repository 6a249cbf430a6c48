// Stands in for powershell.exe, which Wine does not ship; tests put it where Windows keeps the real
// one. It writes the arguments it got (one per line, UTF-8) and a copy of the script named after
// -File into the folder SALVARO_PS_CATATAN names. With SALVARO_PS_LAKUKAN=1 it then does what the
// installation script does, with the script's values and log lines: logs its start, fails when the
// process does not end in time (and starts nothing), refuses an archive that is none or has an
// entry outside the folder, puts every replaced file back when one cannot be replaced, deletes the
// archive on success and starts the program with its arguments; each step goes to langkah.txt.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <optional>

#include <private/qzipreader_p.h>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

QString catatan;

void langkah(const QString &teks)
{
    QFile f(catatan + u"/langkah.txt"_s);
    if (f.open(QIODevice::Append))
        f.write((teks + u'\n').toUtf8());
}

/// A single-quoted PowerShell literal's text: every quote character is written twice in it.
QString bukaKutip(QString teks)
{
    for (const QChar k : {u'\'', u'\u2018', u'\u2019', u'\u201A', u'\u201B'})
        teks.replace(QString(2, k), QString(k));
    return teks;
}

QString nilai(const QString &skrip, const QString &nama)
{
    const QRegularExpression re(u"^\\$"_s + nama + u" = '(.*)'$"_s, QRegularExpression::MultilineOption);
    return bukaKutip(re.match(skrip).captured(1));
}

QString logPath;

void catat(const QString &teks)
{
    QFile f(logPath);
    if (f.open(QIODevice::Append))
        f.write((u"[%1] %2\r\n"_s.arg(QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s), teks)).toUtf8());
}

template<typename T> T angkaLe(const QByteArray &b, qsizetype i)
{
    T v = 0;
    for (qsizetype k = qsizetype(sizeof(T)) - 1; k >= 0; --k)
        v = T(v << 8) | T(quint8(b.at(i + k)));
    return v;
}

// The entries' names exactly as the central directory holds them, as ZipArchiveEntry.FullName
// gives them (QZipReader drops leading dots and slashes); none when it cannot be read.
std::optional<QStringList> namaEntri(const QByteArray &arsip)
{
    const qsizetype akhir = arsip.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (akhir < 0 || akhir + 22 > arsip.size())
        return std::nullopt;
    const auto jumlah = angkaLe<quint16>(arsip, akhir + 10);
    qsizetype i = angkaLe<quint32>(arsip, akhir + 16);
    QStringList nama;
    for (quint16 n = 0; n < jumlah; ++n) {
        if (i + 46 > arsip.size() || angkaLe<quint32>(arsip, i) != 0x02014b50)
            return std::nullopt;
        const auto panjang = angkaLe<quint16>(arsip, i + 28);
        if (i + 46 + panjang > arsip.size())
            return std::nullopt;
        nama << QString::fromUtf8(arsip.mid(i + 46, panjang));
        i += 46 + panjang + angkaLe<quint16>(arsip, i + 30) + angkaLe<quint16>(arsip, i + 32);
    }
    return nama;
}

// The archive unpacked into `ke`; the reason when it is refused.
QString bongkar(const QString &zip, const QString &ke)
{
    // ZipFile.OpenRead needs the central directory, which QZipReader does not insist on: it
    // reads any other file as an empty archive.
    QFile berkas(zip);
    const std::optional<QStringList> isi = berkas.open(QIODevice::ReadOnly) ? namaEntri(berkas.readAll()) : std::nullopt;
    berkas.close();
    QZipReader arsip(zip);
    if (!isi || arsip.status() != QZipReader::NoError || !arsip.isReadable())
        return u"Arsip tidak dapat dibaca: bukan arsip zip."_s;
    const QString akar = QDir::cleanPath(QFileInfo(ke).absoluteFilePath()) + u'/';
    for (const QString &e : *isi) {
        const QString nama = QString(e).replace(u'\\', u'/');
        const QString jalur = QDir::cleanPath(QDir::isAbsolutePath(nama) || nama.startsWith(u'/') ? nama : akar + nama);
        if (!(jalur + u'/').startsWith(akar, Qt::CaseInsensitive) || jalur + u'/' == akar)
            return u"Arsip berisi entri di luar folder tujuan: "_s + e;
    }
    const bool baik = arsip.extractAll(ke);
    arsip.close(); // Windows deletes no file that is still open
    return baik ? QString() : u"Arsip tidak dapat dibuka."_s;
}

// Copies every file of `dari` over `ke`; on the first that cannot be replaced, every earlier one
// is put back. The reason, or empty.
QString salinIsi(const QString &dari, const QString &ke, const QString &lama)
{
    QStringList diganti, dibuat, semua;
    QDirIterator it(dari, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        semua << it.next();
    // In NTFS's order, by name, as Directory.GetFiles gives them there (Wine's follows the Unix folder).
    std::sort(semua.begin(), semua.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &path : std::as_const(semua)) {
        const QString rel = QDir(dari).relativeFilePath(path);
        const QString tujuan = QDir(ke).filePath(rel);
        QDir().mkpath(QFileInfo(tujuan).absolutePath());
        bool ok = true;
        if (QFileInfo::exists(tujuan)) {
            const QString simpan = QDir(lama).filePath(rel);
            QDir().mkpath(QFileInfo(simpan).absolutePath());
            ok = QFile::copy(tujuan, simpan);
            if (ok)
                diganti << rel;
        } else {
            dibuat << tujuan;
        }
        // CopyFile as File.Copy does: a file another program holds open is not replaced.
        ok = ok && CopyFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                             reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(tujuan).utf16()), FALSE);
        if (!ok) {
            for (const QString &r : diganti)
                CopyFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(QDir(lama).filePath(r)).utf16()),
                          reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(QDir(ke).filePath(r)).utf16()),
                          FALSE);
            for (const QString &b : dibuat)
                QFile::remove(b);
            return u"Berkas tidak dapat diganti, versi lama dipulihkan: "_s + QDir::toNativeSeparators(tujuan);
        }
    }
    return {};
}

int lakukan(const QString &skrip)
{
    const auto angka = [&](const QString &nama) {
        return QRegularExpression(u"^\\$"_s + nama + u" = (\\d+)$"_s, QRegularExpression::MultilineOption)
            .match(skrip)
            .captured(1)
            .toLongLong();
    };
    const qint64 pid = angka(u"ProcId"_s);
    const qint64 batas = angka(u"BatasTunggu"_s);
    const QString zip = nilai(skrip, u"Zip"_s);
    const QString tujuan = nilai(skrip, u"Tujuan"_s);
    const QString exe = nilai(skrip, u"Exe"_s);
    const QString temp = nilai(skrip, u"Temp"_s);
    const QRegularExpressionMatch mulai
        = QRegularExpression(u"^    \\[void\\]\\[System\\.Diagnostics\\.Process\\]::Start\\(\\$Exe(?:, '(.*)')?\\)$"_s,
                             QRegularExpression::MultilineOption)
              .match(skrip);
    if (pid <= 0 || zip.isEmpty() || tujuan.isEmpty() || exe.isEmpty() || temp.isEmpty() || !mulai.hasMatch()) {
        langkah(u"skrip tidak terbaca"_s);
        return 3;
    }
    logPath = QDir(temp).filePath(u"salvaro_update.log"_s);
    catat(u"Mulai pasang %1 ke %2"_s.arg(zip, tujuan));

    QString gagal;
    bool mulaiUlang = true;
    if (HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid))) {
        const DWORD hasil = WaitForSingleObject(h, DWORD(batas * 1000));
        CloseHandle(h);
        langkah(hasil == WAIT_OBJECT_0 ? u"proses %1 berakhir"_s.arg(pid) : u"proses %1 masih jalan"_s.arg(pid));
        if (hasil != WAIT_OBJECT_0) {
            mulaiUlang = false;
            gagal = u"Salvaro masih berjalan setelah %1 detik; tidak ada berkas yang diganti."_s.arg(batas);
        }
    } else {
        langkah(u"proses %1 sudah tidak ada"_s.arg(pid));
    }
    if (gagal.isEmpty()) {
        QThread::msleep(600);
        QTemporaryDir tmp(QDir(temp).filePath(u"salvaro_update_XXXXXX"_s));
        const QString isi = tmp.filePath(u"isi"_s);
        gagal = bongkar(zip, isi);
        QString sumber = isi;
        const QStringList atas = QDir(sumber).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (gagal.isEmpty() && atas.size() == 1 && QFileInfo(QDir(sumber).filePath(atas.first())).isDir())
            sumber = QDir(sumber).filePath(atas.first());
        if (gagal.isEmpty() && !QDirIterator(sumber, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories).hasNext())
            gagal = u"Arsip tidak berisi berkas."_s;
        if (gagal.isEmpty())
            gagal = salinIsi(sumber, tujuan, tmp.filePath(u"lama"_s));
    }
    if (gagal.isEmpty()) {
        QFile::remove(zip);
        langkah(u"dipasang ke "_s + tujuan);
        catat(u"Berhasil"_s);
    } else {
        langkah(u"GAGAL memasang "_s + zip);
        catat(u"GAGAL: "_s + gagal);
    }
    if (!mulaiUlang)
        return 0;

    // [System.Diagnostics.Process]::Start($Exe, '...')
    std::wstring baris = (u'"' + exe + u"\" "_s + bukaKutip(mulai.captured(1))).toStdWString();
    STARTUPINFOW si {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi {};
    if (!CreateProcessW(nullptr, baris.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        langkah(u"GAGAL memulai "_s + exe);
        return 4;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    langkah(u"dimulai: "_s + QString::fromStdWString(baris));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    catatan = qEnvironmentVariable("SALVARO_PS_CATATAN");
    if (catatan.isEmpty())
        return 2;
    const QStringList argumen = app.arguments().mid(1);
    const qsizetype i = argumen.indexOf(u"-File"_s);
    const QString berkas = i >= 0 && i + 1 < argumen.size() ? argumen.at(i + 1) : QString();
    QFile f(berkas);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QFile salinan(catatan + u"/skrip.bin"_s);
    if (salinan.open(QIODevice::WriteOnly))
        salinan.write(bytes);
    salinan.close();
    // The argument list last and renamed into place: the test waits for it, so the copy is whole.
    QFile daftar(catatan + u"/argumen.tmp"_s);
    if (daftar.open(QIODevice::WriteOnly))
        daftar.write((argumen.join(u'\n') + u'\n').toUtf8());
    daftar.close();
    QFile::remove(catatan + u"/argumen.txt"_s);
    QFile::rename(catatan + u"/argumen.tmp"_s, catatan + u"/argumen.txt"_s);

    if (qEnvironmentVariable("SALVARO_PS_LAKUKAN") != u"1")
        return 0;
    QString skrip = QString::fromUtf8(bytes);
    if (skrip.startsWith(QChar(0xFEFF)))
        skrip.remove(0, 1);
    return lakukan(skrip);
}
