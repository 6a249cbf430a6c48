#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

/// The test stand-in for powershell.exe where Windows keeps the real one (the launcher names that
/// path, never PATH), for as long as this lives; whatever was there before is put back.
class PowershellPalsu
{
public:
    explicit PowershellPalsu(const QString &palsu)
        : m_sistem(QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot"))
                   + QStringLiteral("/system32/WindowsPowerShell/v1.0/powershell.exe"))
        , m_asli(m_sistem + QStringLiteral(".uji-%1").arg(QCoreApplication::applicationPid()))
        , m_adaAsli(QFileInfo::exists(m_sistem))
    {
        QDir().mkpath(QFileInfo(m_sistem).absolutePath());
        if (m_adaAsli)
            m_siap = QFile::rename(m_sistem, m_asli);
        else
            m_siap = true;
        m_siap = m_siap && QFile::copy(palsu, m_sistem);
    }
    ~PowershellPalsu()
    {
        // A stand-in still on its way out cannot be deleted yet.
        const QDeadlineTimer batas(20000);
        while (QFileInfo::exists(m_sistem) && !QFile::remove(m_sistem) && !batas.hasExpired())
            QThread::msleep(100);
        if (m_adaAsli)
            QFile::rename(m_asli, m_sistem);
    }
    PowershellPalsu(const PowershellPalsu &) = delete;
    PowershellPalsu &operator=(const PowershellPalsu &) = delete;

    [[nodiscard]] bool siap() const { return m_siap; }

private:
    QString m_sistem;
    QString m_asli;
    bool m_adaAsli;
    bool m_siap = false;
};

/// Keeps an environment variable changed for one test.
class Lingkungan
{
public:
    Lingkungan(const char *nama, const QByteArray &nilai)
        : m_nama(nama)
        , m_lama(qgetenv(nama))
        , m_ada(qEnvironmentVariableIsSet(nama))
    {
        qputenv(nama, nilai);
    }
    ~Lingkungan()
    {
        if (m_ada)
            qputenv(m_nama, m_lama);
        else
            qunsetenv(m_nama);
    }
    Lingkungan(const Lingkungan &) = delete;
    Lingkungan &operator=(const Lingkungan &) = delete;

private:
    const char *m_nama;
    QByteArray m_lama;
    bool m_ada;
};
