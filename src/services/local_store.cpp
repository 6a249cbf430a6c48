#include "local_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace localstore {

namespace {

QString &direktoriKhusus()
{
    static QString dir;
    return dir;
}

} // namespace

QString direktoriData()
{
    if (!direktoriKhusus().isEmpty())
        return direktoriKhusus();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setDirektoriData(const QString &dir)
{
    direktoriKhusus() = dir;
}

namespace {

#ifdef Q_OS_WIN
// Only this user, the system and administrators, inherited by every file inside and not by
// anything from above: a folder given with --data-dir, or a profile whose folders let everyone
// in (as Wine's do), is made private all the same.
void hanyaPemilik(const QString &dir)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    alignas(TOKEN_USER) char buf[256];
    DWORD n = 0;
    LPWSTR sid = nullptr;
    const bool ada = GetTokenInformation(token, TokenUser, buf, sizeof buf, &n)
                     && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buf)->User.Sid, &sid);
    CloseHandle(token);
    if (!ada)
        return;
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
        return;
    BOOL adaDacl = FALSE;
    BOOL bawaan = FALSE;
    PACL dacl = nullptr;
    if (GetSecurityDescriptorDacl(sd, &adaDacl, &dacl, &bawaan) && adaDacl) {
        std::wstring nama = QDir::toNativeSeparators(dir).toStdWString();
        SetNamedSecurityInfoW(nama.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              dacl, nullptr);
    }
    LocalFree(sd);
}
#endif

// The folder holds customers' identity numbers, phone numbers and addresses: it is made (and
// kept) open to its owner only.
void siapkanDirektori(const QString &dir)
{
    static QMutex kunci;
    static QString siap;
    const QMutexLocker terkunci(&kunci);
    if (dir == siap && QFileInfo::exists(dir))
        return;
    QDir().mkpath(dir);
#ifdef Q_OS_WIN
    hanyaPemilik(dir);
#else
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    siap = dir;
}

} // namespace

QString _file(const QString &nama)
{
    const QString dir = direktoriData();
    siapkanDirektori(dir);
    return QDir(dir).filePath(nama);
}

QThreadPool *_antrian()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

bool tungguAntrian(std::chrono::milliseconds batas)
{
    return _antrian()->waitForDone(int(batas.count()));
}

namespace {

// Returns false, with the reason in *alasan, only when the final rename did not happen; any other
// failure throws.
bool cobaTulisAtomik(const QString &path, const QByteArray &isi, QString *alasan)
{
    // QSaveFile writes beside the target, fsyncs and renames over it on commit.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(f.errorString().toStdString());
#ifndef Q_OS_WIN
    // A new file would get the umask's 644 and a replaced one its old mode; these hold personal data.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // Qt keeps a small write in its buffer, and a flush that fails inside commit() does not stop
    // the rename: a full disk would put an empty file in place of the old one. Flushed and checked
    // here, the old file stays whenever the new one did not land whole.
    if (f.write(isi) != isi.size() || !f.flush() || f.size() != isi.size())
        throw std::runtime_error(f.errorString().isEmpty() ? "penulisan tidak lengkap"
                                                           : f.errorString().toStdString());
    if (!f.commit()) {
        // commit() removes its temporary file when the rename fails.
        if (f.error() == QFileDevice::RenameError) {
            *alasan = f.errorString();
            return false;
        }
        throw std::runtime_error(f.errorString().toStdString());
    }
#ifndef Q_OS_WIN
    // The rename itself reaches the disk only with its folder.
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
    return true;
}

} // namespace

void tulisAtomik(const QString &path, const QByteArray &isi)
{
#ifdef Q_OS_WIN
    // Windows refuses to replace a file that someone has open (our own reader on another thread,
    // a second copy of the program, a virus scanner); such a hold lasts milliseconds. The old file
    // stays whole in the meantime, so the write is simply tried again for a while.
    constexpr int percobaan = 40;
#else
    constexpr int percobaan = 1;
#endif
    QString alasan;
    for (int i = 1; i <= percobaan; ++i) {
        if (cobaTulisAtomik(path, isi, &alasan))
            return;
        if (i < percobaan)
            QThread::msleep(25);
    }
    throw std::runtime_error(alasan.toStdString());
}

namespace ApiCache {

QString kunci(const QString &company, const QString &path, const QList<std::pair<QString, QString>> &params)
{
    QList<std::pair<QString, QString>> urut = params;
    std::stable_sort(urut.begin(), urut.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList bagian;
    for (const auto &[k, v] : urut)
        bagian << k + u'=' + v;
    return company + u' ' + path + u' ' + bagian.join(u' ');
}

QString _nama(const QString &kunci)
{
    // Every run of other characters than ASCII letters and digits becomes one '_'. A plain loop,
    // not a regular expression: the first one compiled keeps its compiler's pages resident.
    QString nama = QStringLiteral("cache_");
    nama.reserve(nama.size() + kunci.size());
    for (const QChar c : kunci) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            nama.append(c);
        else if (!nama.endsWith(u'_'))
            nama.append(u'_');
    }
    // A file name may hold 255 bytes, and the atomic write adds a suffix to it for its temporary
    // file: a long key (the booking list's) keeps its readable start and ends in its own hash.
    constexpr qsizetype batas = 150;
    if (nama.size() > batas) {
        const QByteArray hash = QCryptographicHash::hash(kunci.toUtf8(), QCryptographicHash::Sha256).toHex();
        nama = nama.left(batas - 1 - 32) + u'_' + QString::fromLatin1(hash.left(32));
    }
    return nama + QStringLiteral(".json");
}

QFuture<std::optional<Tersimpan>> baca(const QString &kunci)
{
    const QString path = _file(_nama(kunci));
    return QtConcurrent::run([path]() -> std::optional<Tersimpan> {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        Tersimpan t{f.readAll(), QFileInfo(f).lastModified()};
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        return t;
    });
}

QFuture<void> tulis(const QString &kunci, const QByteArray &teks)
{
    const QString path = _file(_nama(kunci));
    // An empty answer would only hide the last good one.
    if (teks.trimmed().isEmpty())
        return QtFuture::makeReadyFuture();
    return _serial([path, teks] { tulisAtomik(path, teks); });
}

} // namespace ApiCache

} // namespace localstore
