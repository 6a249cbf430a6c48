#include "local_store.h"

#include "latar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>
#else
#include <fcntl.h>
#include <sys/mman.h>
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

QString direktoriCache()
{
    if (!direktoriKhusus().isEmpty())
        return direktoriKhusus();
#ifdef Q_OS_WIN
    // Tens of megabytes of stored answers must not travel with a roaming profile.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    return direktoriData();
#endif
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
// kept) open to its owner only. True when it was prepared now, the first time in this process.
bool siapkanDirektori(const QString &dir)
{
    static QMutex kunci;
    static QStringList siap;
    const QMutexLocker terkunci(&kunci);
    if (siap.contains(dir) && QFileInfo::exists(dir))
        return false;
    QDir().mkpath(dir);
#ifdef Q_OS_WIN
    hanyaPemilik(dir);
#else
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    siap.append(dir);
    return true;
}

#ifdef Q_OS_WIN
// Earlier versions kept their stored answers in the roaming folder: moved once (a rename, so they
// keep their times), or dropped where a newer one is already in place.
void pindahkanCacheLama(const QString &tujuan)
{
    const QString asal = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (asal.isEmpty() || QDir(asal) == QDir(tujuan))
        return;
    QDirIterator it(asal, {QStringLiteral("cache_*.json")}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString lama = it.next();
        const QString baru = QDir(tujuan).filePath(it.fileName());
        if (QFileInfo::exists(baru) || !QFile::rename(lama, baru))
            QFile::remove(lama);
    }
}
#endif

// A process killed while it wrote a stored answer leaves its temporary file beside it ("cache_….json."
// and a suffix: a big answer's, or QSaveFile's), as big as the answer. The first use of the folder
// in a run removes those older than an hour; one being written now, by another run, is younger.
void hapusSisa(const QString &dir)
{
    const QDateTime batas = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QDirIterator it(dir, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString berkas = it.next();
        const QString nama = it.fileName();
        if (nama.startsWith(QLatin1StringView("cache_")) && nama.contains(QLatin1StringView(".json."))
            && it.fileInfo().lastModified().toUTC() < batas)
            QFile::remove(berkas);
    }
}

} // namespace

QString _file(const QString &nama)
{
    const QString dir = direktoriData();
    if (siapkanDirektori(dir))
        _serial([dir] { hapusSisa(dir); });
    return QDir(dir).filePath(nama);
}

QString _fileCache(const QString &nama)
{
    const QString dir = direktoriCache();
    if (siapkanDirektori(dir)) {
#ifdef Q_OS_WIN
        if (direktoriKhusus().isEmpty())
            pindahkanCacheLama(dir);
#endif
        _serial([dir] { hapusSisa(dir); });
    }
    return QDir(dir).filePath(nama);
}

QThreadPool *_antrian()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        // Its one thread stays for the whole run: lowered once, it stays below the UI thread.
        p->start([] { latar::rendahkan(); });
        return p;
    }();
    return pool;
}

bool tungguAntrian(std::chrono::milliseconds batas)
{
    return _antrian()->waitForDone(int(batas.count()));
}

namespace {

// Runs `coba` until it has replaced its file. Windows refuses to replace a file that someone has
// open (our own reader on another thread, a second copy of the program, a virus scanner); such a
// hold lasts milliseconds. The old file stays whole in the meantime, so it is simply tried again
// for a while.
void denganUlang(const std::function<bool(QString *)> &coba)
{
#ifdef Q_OS_WIN
    constexpr int percobaan = 40;
#else
    constexpr int percobaan = 1;
#endif
    QString alasan;
    for (int i = 1; i <= percobaan; ++i) {
        if (coba(&alasan))
            return;
        if (i < percobaan)
            QThread::msleep(25);
    }
    throw std::runtime_error(alasan.toStdString());
}

// The folder's entry of a rename reaches the disk only with the folder itself.
void syncFolder([[maybe_unused]] const QString &path)
{
#ifndef Q_OS_WIN
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
}

// Writes `isi` a megabyte at a time, with a pause between: an answer of tens of megabytes written
// in one call kept a processor, which the UI thread may be queued for, for tens of milliseconds at
// a time, whatever the writer's priority. Paused, the writer hands the processor over after every
// megabyte, at the cost of a few tens of milliseconds on the biggest answers.
bool tulisBertahap(QFileDevice &f, const QByteArray &isi)
{
    constexpr qsizetype irisan = qsizetype(1) << 20;
    for (qsizetype i = 0; i < isi.size(); i += irisan) {
        if (i > 0)
            QThread::usleep(500);
        const qsizetype n = std::min(irisan, isi.size() - i);
        if (f.write(isi.constData() + i, n) != n)
            return false;
    }
    return true;
}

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
    if (!tulisBertahap(f, isi) || !f.flush() || f.size() != isi.size())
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
    syncFolder(path);
    return true;
}

} // namespace

void tulisAtomik(const QString &path, const QByteArray &isi)
{
    denganUlang([&](QString *alasan) { return cobaTulisAtomik(path, isi, alasan); });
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
    const QString path = _fileCache(_nama(kunci));
    return QtConcurrent::run([path]() -> std::optional<Tersimpan> {
        latar::rendahkan();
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
    const QString path = _fileCache(_nama(kunci));
    // An empty answer would only hide the last good one.
    if (teks.trimmed().isEmpty())
        return QtFuture::makeReadyFuture();
    return _serial([path, teks] { tulisAtomik(path, teks); });
}

struct Calon::Data
{
    QFile file;
    bool dibuat = false; // by us: it goes unless put in place
    bool terpasang = false;
    QString tujuan;
    uchar *peta = nullptr;
    qint64 besar = 0;
    qsizetype terlupa = 0;
};

std::shared_ptr<Calon> Calon::tulis(const QString &kunci, const QByteArray &teks)
{
    std::shared_ptr<Calon> c(new Calon);
    c->d = std::make_unique<Data>();
    Data &d = *c->d;
    d.tujuan = _fileCache(_nama(kunci));
    // Beside the stored answer, so that putting it in place is a rename; open to its owner only.
    // (Not a QTemporaryFile: it keeps its file open after close(), and Windows renames no open file.)
    if (teks.isEmpty())
        return nullptr;
    for (int i = 0; i < 8 && !d.file.isOpen(); ++i) {
        d.file.setFileName(d.tujuan + u'.' + QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!d.file.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && d.file.error() != QFileDevice::OpenError)
            break;
    }
    if (!d.file.isOpen())
        return nullptr;
    d.dibuat = true;
    if (!tulisBertahap(d.file, teks) || !d.file.flush())
        return nullptr;
    d.besar = teks.size();
    d.peta = d.file.map(0, d.besar);
    if (!d.peta)
        return nullptr;
    return c;
}

Calon::~Calon()
{
    if (d && d->dibuat && !d->terpasang) {
        d->file.close();
        d->file.remove();
    }
}

QByteArray Calon::isi() const
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(d->peta), qsizetype(d->besar));
}

void Calon::lupakan(qsizetype sampai)
{
    // Whole pages only; the file stays the same, so dropping them loses nothing.
    constexpr qsizetype halaman = 4096;
    const qsizetype dari = (d->terlupa + halaman - 1) / halaman * halaman, ke = sampai / halaman * halaman;
    if (ke <= dari)
        return;
#ifdef Q_OS_WIN
    // Unlocking pages that are not locked takes them out of the working set.
    VirtualUnlock(d->peta + dari, SIZE_T(ke - dari));
#else
    madvise(d->peta + dari, size_t(ke - dari), MADV_DONTNEED);
#endif
    d->terlupa = ke;
}

void Calon::pasang()
{
    // Flushed to disk before it replaces the stored answer, which otherwise stays whole.
    d->file.unmap(d->peta);
    d->peta = nullptr;
    const QString dari = d->file.fileName();
#ifdef Q_OS_WIN
    // Windows renames no file that is open, and Qt gives no handle of its own to flush: the file
    // is opened again for that.
    d->file.close();
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(dari).utf16()),
                                 GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool tersimpan = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!tersimpan)
        throw std::runtime_error("penulisan tidak lengkap");
#else
    if (::fsync(d->file.handle()) != 0)
        throw std::runtime_error("penulisan tidak lengkap");
    d->file.close();
#endif
    denganUlang([&](QString *alasan) {
#ifdef Q_OS_WIN
        if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(dari).utf16()),
                        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(d->tujuan).utf16()),
                        MOVEFILE_REPLACE_EXISTING))
            return true;
        *alasan = QStringLiteral("gagal mengganti berkas (%1)").arg(GetLastError());
#else
        if (::rename(QFile::encodeName(dari).constData(), QFile::encodeName(d->tujuan).constData()) == 0)
            return true;
        *alasan = QString::fromLocal8Bit(strerror(errno));
#endif
        return false;
    });
    d->terpasang = true;
    syncFolder(d->tujuan);
}

QFuture<void> simpan(std::shared_ptr<Calon> calon)
{
    return _serial([calon = std::move(calon)] { calon->pasang(); });
}

} // namespace ApiCache

} // namespace localstore
