#include "satu_instans.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A hand-over is a 4-byte big-endian length and the arguments in UTF-8, each ended by a NUL; the
// answer is one byte. Only this user can connect, yet a stray peer must not make it allocate much.
constexpr quint32 batasPesan = 1 << 20;
constexpr char jawabDiterima = 'Y';
constexpr char jawabBerakhir = 'B';

QString pemakai()
{
#ifdef Q_OS_WIN
    wchar_t nama[257] = {};
    DWORD n = 257;
    if (GetUserNameW(nama, &n))
        return QString::fromWCharArray(nama);
    return qEnvironmentVariable("USERNAME");
#else
    return QString::number(::getuid());
#endif
}

// The folder will hold the drafts: made open to its owner only, as the data folder always is.
void siapkanFolder(const QString &dir)
{
    if (QFileInfo::exists(dir) || !QDir().mkpath(dir))
        return;
#ifndef Q_OS_WIN
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

// The host name as QLockFile writes it into the lock.
QString namaMesin()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

bool mesinIni(const QString &host)
{
    return host.isEmpty() || host == namaMesin();
}

QString folderKanonik(const QString &dir)
{
    QString path = QFileInfo(dir).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(dir).absoluteFilePath();
#ifdef Q_OS_WIN
    path = path.toLower();
#endif
    return path;
}

} // namespace

SatuInstans::SatuInstans(const QString &dirData, QObject *parent)
    : QObject(parent)
    , m_dir(dirData)
    , m_nama(namaSoket(dirData))
    , m_kunci(QDir(dirData).filePath(u"salvaro.lock"_s))
{
    // Only a dead owner makes a lock stale: a program may run for weeks.
    m_kunci.setStaleLockTime(0);
}

SatuInstans::~SatuInstans()
{
    if (m_server)
        m_server->close();
    if (m_kunci.isLocked())
        m_kunci.unlock();
}

QString SatuInstans::namaSoket(const QString &dirData)
{
    siapkanFolder(dirData);
    const QByteArray kunci = pemakai().toUtf8() + '\0' + folderKanonik(dirData).toUtf8();
    const QString nama = u"salvaro-"_s
        + QString::fromLatin1(QCryptographicHash::hash(kunci, QCryptographicHash::Sha256).toHex().left(24));
#ifndef Q_OS_WIN
    // Among the user's own sockets where there is such a folder, else in the temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(nama);
#endif
    return nama;
}

bool SatuInstans::cobaKunci()
{
    if (m_kunci.tryLock(0))
        return true;
    if (m_kunci.error() != QLockFile::LockFailedError) {
        // A folder that cannot hold a lock file cannot hold the drafts either: nothing to guard.
        m_tanpaKunci = true;
        return true;
    }
    // A killed predecessor whose process id came back as this very process (Windows reuses them
    // soon) looks alive to QLockFile; it is as dead as any other.
    qint64 pid = 0;
    QString host;
    QString app;
    if (m_kunci.getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid() && mesinIni(host)
        && m_kunci.removeStaleLockFile())
        return m_kunci.tryLock(0);
    return false;
}

SatuInstans::Hasil SatuInstans::mulai(const QStringList &argumen, std::chrono::milliseconds batas)
{
    siapkanFolder(m_dir);
    const QDeadlineTimer akhir(batas);
    for (;;) {
        if (cobaKunci()) {
            if (!m_tanpaKunci)
                dengarkan();
            return Hasil::utama;
        }
        qint64 pid = 0;
        QString host;
        QString app;
        m_kunci.getLockInfo(&pid, &host, &app);
        const int sisa = int(qBound(qint64(50), akhir.remainingTime(), qint64(2000)));
        switch (kirim(argumen, pid, sisa)) {
        case Jawaban::diterima:
            return Hasil::diteruskan;
        case Jawaban::berakhir:
        case Jawaban::tidakMenjawab:
            break;
        }
        if (akhir.hasExpired()) {
            m_galat = mesinIni(host) ? u"Salvaro lain sedang memakai folder data ini (%1) dan tidak menjawab."_s.arg(
                          QDir::toNativeSeparators(m_dir))
                                     : u"Folder data ini (%1) sedang dipakai Salvaro di komputer %2."_s.arg(
                                         QDir::toNativeSeparators(m_dir), host);
            return Hasil::gagal;
        }
        QThread::msleep(100);
    }
}

SatuInstans::Jawaban SatuInstans::kirim(const QStringList &argumen, qint64 pidPemegang, int batasMs) const
{
    QLocalSocket s;
    s.connectToServer(m_nama);
    if (!s.waitForConnected(batasMs))
        return Jawaban::tidakMenjawab;
#ifdef Q_OS_WIN
    // This start was begun by the user and may take the foreground; it lends that to the program
    // it hands over to, or Windows would only flash that one's taskbar button.
    if (pidPemegang > 0)
        AllowSetForegroundWindow(DWORD(pidPemegang));
#else
    Q_UNUSED(pidPemegang);
#endif
    QByteArray isi;
    for (const QString &a : argumen)
        isi += a.toUtf8() + '\0';
    QByteArray pesan(4, '\0');
    qToBigEndian(quint32(isi.size()), pesan.data());
    pesan += isi;
    s.write(pesan);
    if (!s.waitForBytesWritten(batasMs))
        return Jawaban::tidakMenjawab;
    while (s.bytesAvailable() < 1)
        if (!s.waitForReadyRead(batasMs))
            break;
    char c = 0;
    if (!s.getChar(&c))
        return Jawaban::tidakMenjawab;
    return c == jawabDiterima ? Jawaban::diterima : Jawaban::berakhir;
}

void SatuInstans::dengarkan()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed predecessor; holding the lock, nobody else listens on it.
    QLocalServer::removeServer(m_nama);
    // Without the socket no later start can hand over, yet the lock still keeps them out.
    m_server->listen(m_nama);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] { baca(s); });
            // A peer that never finishes its message does not stay.
            QTimer::singleShot(std::chrono::seconds(5), s, [s] {
                s->abort();
                s->deleteLater();
            });
            baca(s);
        }
    });
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SatuInstans::berakhir);
}

void SatuInstans::baca(QLocalSocket *s)
{
    if (s->bytesAvailable() < 4)
        return;
    char kepala[4];
    s->peek(kepala, 4);
    const quint32 panjang = qFromBigEndian<quint32>(kepala);
    if (panjang > batasPesan) {
        s->abort();
        s->deleteLater();
        return;
    }
    if (s->bytesAvailable() < 4 + qint64(panjang))
        return;
    s->skip(4);
    const QByteArray isi = s->read(panjang);
    QStringList argumen;
    for (qsizetype awal = 0; awal < isi.size();) {
        qsizetype akhir = isi.indexOf('\0', awal);
        if (akhir < 0)
            akhir = isi.size();
        argumen.append(QString::fromUtf8(isi.mid(awal, akhir - awal)));
        awal = akhir + 1;
    }
    const bool maju = !m_berakhir;
    s->putChar(maju ? jawabDiterima : jawabBerakhir);
    s->flush();
    s->disconnectFromServer();
    if (maju)
        Q_EMIT diminta(argumen);
    else
        Q_EMIT disuruhMenunggu();
}

void SatuInstans::berakhir()
{
    m_berakhir = true;
}
