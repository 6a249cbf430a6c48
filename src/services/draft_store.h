#pragma once

#include "json.h"
#include "session.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class PenjualanInput;

/// @brief One stored draft as read back.
struct Draf
{
    QString id;
    QDateTime dibuat;
    QDateTime diubah;
    Json data;

    [[nodiscard]] std::optional<QString> gagal() const;
    [[nodiscard]] QString proyek() const;
    [[nodiscard]] QString unit() const;
    [[nodiscard]] QString nama() const;
    [[nodiscard]] std::unique_ptr<PenjualanInput> toInput() const;
};

/// @brief Counts changes of the draft file, process-wide; screens reload when it moves.
class DraftRevisi : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revisi READ revisi NOTIFY revisiChanged)

public:
    static DraftRevisi *instance();
    [[nodiscard]] int revisi() const { return m_revisi; }
    void naik();

Q_SIGNALS:
    void revisiChanged();

private:
    int m_revisi = 0;
};

/// @brief The unsent sales of one user, kept in "drafts.json" beside those of other users.
class DraftStore
{
public:
    /// The summary of one draft that the drafts screen shows.
    struct Ringkas
    {
        Draf draf;
        bool lengkap = false;
        qint64 total = 0;
        int jumlahMasalah = 0;

        [[nodiscard]] static Ringkas dari(const Draf &draf);
    };

    explicit DraftStore(const UserSession &session);

    [[nodiscard]] QString ownerKey() const { return m_owner; }

    /// Saves a batch: sent sales leave the file, the others that are not empty are written.
    /// The sales are read at the moment of the call; the result is the number written.
    QFuture<int> simpan(const QList<PenjualanInput *> &items) const;
    /// The same with the drafts' JSON already made: ids to remove, and (id, draft JSON) to write.
    QFuture<int> simpanData(const QStringList &hapusId, QList<std::pair<std::string, Json>> tulis) const;
    QFuture<void> hapus(const QStringList &ids) const;
    /// This user's drafts, newest change first.
    [[nodiscard]] QFuture<QList<Draf>> list() const;

    [[nodiscard]] static int revisi() { return DraftRevisi::instance()->revisi(); }

    /// The whole file; an empty object when it is missing or unreadable, bytes that are not
    /// UTF-8 read as U+FFFD. With `rusak`, tells whether the file could not be read as it is
    /// (unreadable, or read only with such replacements), so that a write keeps it aside.
    [[nodiscard]] static Json _bacaSemua(bool *rusak = nullptr);
    /// Writes the whole file atomically; throws std::runtime_error on failure.
    static void _tulisSemua(const Json &all);

    /// Local ISO-8601 time with milliseconds, and microseconds when they are not zero.
    [[nodiscard]] static QString waktuSekarang();

private:
    QString m_owner;
};
