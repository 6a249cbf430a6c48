// Stands in for powershell.exe, which Wine does not ship. It writes the arguments it got (one per
// line, UTF-8) and a copy of the script named after -File into the folder SALVARO_PS_CATATAN names.
// With SALVARO_PS_LAKUKAN=1 it then does what the installation script says, step by step: waits
// for the process, unpacks the archive over the folder, deletes the archive and starts the program
// with its arguments; each step goes to langkah.txt.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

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

bool salinIsi(const QString &dari, const QString &ke)
{
    QDirIterator it(dari, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString tujuan = QDir(ke).filePath(QDir(dari).relativeFilePath(path));
        QDir().mkpath(QFileInfo(tujuan).absolutePath());
        QFile::remove(tujuan);
        if (!QFile::copy(path, tujuan))
            return false;
    }
    return true;
}

int lakukan(const QString &skrip)
{
    const qint64 pid = QRegularExpression(u"^\\$ProcId = (\\d+)$"_s, QRegularExpression::MultilineOption)
                           .match(skrip)
                           .captured(1)
                           .toLongLong();
    const QString zip = nilai(skrip, u"Zip"_s);
    const QString tujuan = nilai(skrip, u"Tujuan"_s);
    const QString exe = nilai(skrip, u"Exe"_s);
    const QRegularExpressionMatch mulai
        = QRegularExpression(u"^Start-Process -FilePath \\$Exe(?: -ArgumentList '(.*)')?$"_s,
                             QRegularExpression::MultilineOption)
              .match(skrip);
    if (pid <= 0 || zip.isEmpty() || tujuan.isEmpty() || exe.isEmpty() || !mulai.hasMatch()) {
        langkah(u"skrip tidak terbaca"_s);
        return 3;
    }

    // Wait-Process -Id $ProcId -Timeout 60
    if (HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid))) {
        const DWORD hasil = WaitForSingleObject(h, 60000);
        CloseHandle(h);
        langkah(hasil == WAIT_OBJECT_0 ? u"proses %1 berakhir"_s.arg(pid) : u"proses %1 masih jalan"_s.arg(pid));
    } else {
        langkah(u"proses %1 sudah tidak ada"_s.arg(pid));
    }
    QThread::msleep(600);

    // Expand-Archive into a temporary folder, its single top folder copied over $Tujuan.
    QTemporaryDir tmp;
    QZipReader arsip(zip);
    const bool terbuka = arsip.status() == QZipReader::NoError && arsip.extractAll(tmp.path());
    arsip.close(); // Windows deletes no file that is still open
    QString sumber = tmp.path();
    const QStringList isi = QDir(sumber).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (isi.size() == 1 && QFileInfo(QDir(sumber).filePath(isi.first())).isDir())
        sumber = QDir(sumber).filePath(isi.first());
    if (terbuka && salinIsi(sumber, tujuan)) {
        QFile::remove(zip);
        langkah(u"dipasang ke "_s + tujuan);
    } else {
        langkah(u"GAGAL memasang "_s + zip);
    }

    // Start-Process -FilePath $Exe -ArgumentList '...'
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
