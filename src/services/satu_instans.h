#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QLocalServer;
class QLocalSocket;

/// @brief One running program per user and data folder: a lock file in the data folder says who
/// runs, and a local socket (a named pipe on Windows) lets a later start hand its arguments over
/// to it and end.
///
/// Two programs on one data folder would each write the draft file from their own stale batch,
/// so a second start never goes on while another program holds the folder.
class SatuInstans : public QObject
{
    Q_OBJECT

public:
    enum class Hasil {
        utama, ///< this is the one running program now
        diteruskan, ///< the running one took the arguments and comes to the front; end with 0
        gagal, ///< another program holds the folder and neither answers nor ends (see galat())
    };

    /// The lock lives in `dirData`, which is created when missing.
    explicit SatuInstans(const QString &dirData, QObject *parent = nullptr);
    ~SatuInstans() override;

    /// Blocking, meant for the start of main, before any window. Takes the folder, or hands
    /// `argumen` to the program holding it. A holder that is ending, still starting or busy is
    /// waited for up to `batas`; a lock left by a program that died is taken over.
    Hasil mulai(const QStringList &argumen, std::chrono::milliseconds batas = std::chrono::seconds(15));

    /// This program is closing: a later start waits for the folder instead of handing over to it.
    /// Called by itself when the application is about to quit.
    void berakhir();

    /// Why mulai() gave up, in Indonesian.
    [[nodiscard]] QString galat() const { return m_galat; }

    /// The name of the local socket for a data folder: the same for every start of this user on
    /// that folder, different for another user or folder. Creates the folder, whose real path it
    /// follows (links, and on Windows letter case, do not make another folder).
    [[nodiscard]] static QString namaSoket(const QString &dirData);

Q_SIGNALS:
    /// A later start handed over its arguments; the window should come to the front.
    void diminta(const QStringList &argumen);
    /// A later start came while this program is ending and was told to wait for the folder.
    void disuruhMenunggu();

private:
    enum class Jawaban { diterima, berakhir, tidakMenjawab };

    [[nodiscard]] bool cobaKunci();
    [[nodiscard]] Jawaban kirim(const QStringList &argumen, qint64 pidPemegang, int batasMs) const;
    void dengarkan();
    void baca(QLocalSocket *s);

    QString m_dir;
    QString m_nama;
    QLockFile m_kunci;
    bool m_tanpaKunci = false;
    QLocalServer *m_server = nullptr;
    bool m_berakhir = false;
    QString m_galat;
};
