#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

#include <functional>
#include <memory>
#include <optional>

/// @brief The application's data directory, its files and the one queue that writes them.
namespace localstore {

/// The per-user application-support directory, or the one set by setDirektoriData.
[[nodiscard]] QString direktoriData();
/// Replaces the data directory (tests and --data-dir); an empty path restores the default.
void setDirektoriData(const QString &dir);

/// Path of a file of the data directory; creates the directory when it is missing.
[[nodiscard]] QString _file(const QString &nama);

/// Where the stored answers lie: the data directory, except on Windows, where it is the local
/// (not roaming) application-data folder unless a data directory was set.
[[nodiscard]] QString direktoriCache();
/// Path of a stored answer's file, as _file.
[[nodiscard]] QString _fileCache(const QString &nama);

/// The pool of the write queue: one thread, so jobs run strictly in the order queued.
QThreadPool *_antrian();

/// Waits up to `batas` for every queued file job to end; false when some are still running.
/// The process calls it before it exits, so that a closing save reaches the disk.
bool tungguAntrian(std::chrono::milliseconds batas);

/// Runs a file job on the write queue, off the UI thread. A failing job (an exception) reaches
/// only its own caller through the future; the queue goes on with the next job.
template<typename Job>
auto _serial(Job &&job)
{
    return QtConcurrent::run(_antrian(), std::forward<Job>(job));
}

/// Writes bytes to a file atomically: a ".tmp" beside it, flushed to disk, renamed over.
/// Throws std::runtime_error with the reason on failure.
void tulisAtomik(const QString &path, const QByteArray &isi);

/// @brief Stored answers of read requests, one file per cache key.
namespace ApiCache {

struct Tersimpan
{
    QByteArray teks;
    QDateTime waktu;
};

/// The cache key: company, path and the parameters sorted by key.
[[nodiscard]] QString kunci(const QString &company, const QString &path,
                            const QList<std::pair<QString, QString>> &params);
[[nodiscard]] QString _nama(const QString &kunci);
/// The stored answer and when it was stored, or none; never fails. Reads off the UI thread.
[[nodiscard]] QFuture<std::optional<Tersimpan>> baca(const QString &kunci);
/// Queues the write of a new answer for the key.
QFuture<void> tulis(const QString &kunci, const QByteArray &teks);

/// A big answer written beside the key's stored one before it is read, so that it can be read
/// from the file while its copy in memory goes. It takes the stored one's place only through
/// `simpan`, once it proved good; otherwise its file goes with it.
class Calon
{
public:
    /// Writes `teks` and maps it; none when that could not be done whole (a full disk), and
    /// then nothing is left behind.
    [[nodiscard]] static std::shared_ptr<Calon> tulis(const QString &kunci, const QByteArray &teks);
    ~Calon();
    Calon(const Calon &) = delete;
    Calon &operator=(const Calon &) = delete;

    /// The answer as written, read from the file.
    [[nodiscard]] QByteArray isi() const;
    /// The bytes before `sampai` will not be read soon: they leave the process's memory (they are
    /// read from the file again if needed).
    void lupakan(qsizetype sampai);

private:
    Calon() = default;
    friend QFuture<void> simpan(std::shared_ptr<Calon> calon);
    void pasang();
    struct Data;
    std::unique_ptr<Data> d;
};

/// Queues putting a candidate in place as its key's stored answer.
QFuture<void> simpan(std::shared_ptr<Calon> calon);

} // namespace ApiCache

} // namespace localstore
