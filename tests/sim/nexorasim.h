#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QUrl>

using FormFields = QList<QPair<QString, QString>>;

/// @brief Starts nexora-sim on a free loopback port for one test and steers it through /_sim/.
class NexoraSim
{
public:
    static QString program();
    // Makes a throwaway certificate for 127.0.0.1 in `folder` (with the openssl program), trusts it
    // in this process from now on unless `trusted` is false, and gives the arguments that make the
    // server speak HTTPS with it; none when openssl could not make it.
    // On Windows the certificate is made on the Linux side and trusted the way an administrator
    // would: in the user's root store, which Schannel reads (until forgetTrusted()).
    static QStringList tlsArguments(const QString &folder, bool trusted = true);
    // Takes the throwaway certificates out of the Windows root store again; nothing elsewhere.
    static void forgetTrusted();
    // Runs a tool of the Linux side (openssl, pdftotext, pdftoppm) and gives its exit code, or -1
    // when it could not run; its output goes to *out. On Windows the test runner's broker runs it,
    // with the Windows paths among the arguments mapped.
    static int runLinux(const QString &program, const QStringList &arguments, QByteArray *out = nullptr,
                        QString *error = nullptr);

    explicit NexoraSim(QStringList arguments = {});
    ~NexoraSim();
    NexoraSim(const NexoraSim &) = delete;
    NexoraSim &operator=(const NexoraSim &) = delete;

    // Starts the server with --port 0 and the given arguments, and waits for
    // the port on the first line of its output.
    bool start(QString *error = nullptr);
    // SIGTERM, then waits; the exit code, or -1 when it crashed or hung.
    int stop();
    [[nodiscard]] bool isRunning() const;

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QUrl url(const QString &path) const;
    [[nodiscard]] QUrl apiUrl(const QString &route) const;
    [[nodiscard]] QUrl updateUrl(const QString &file) const;

    // One control call; the status goes to *status when given.
    QJsonDocument control(const QByteArray &verb, const QString &path, const QJsonDocument &body = {},
                          int *status = nullptr);
    void reset();
    bool addFault(const QJsonObject &rule);
    void clearFaults();
    QJsonArray requests(const QString &route = {}, qint64 since = 0);
    // A complete Booking/create form for an available unit.
    FormFields exampleBooking(const QString &prjId = {});

private:
    QJsonDocument send(const QUrl &target, const QByteArray &verb, const QByteArray &payload, int *status);
#ifdef Q_OS_WIN
    // The test runner's broker, which starts and stops the Linux simulator for this test.
    QJsonDocument broker(const QByteArray &verb, const QString &path, const QJsonDocument &body = {});
    int m_brokerId = -1;
#endif

    QStringList m_arguments;
    QString m_prefix = QStringLiteral("/api");
    QString m_updatePrefix = QStringLiteral("/update");
    bool m_https = false;
    QProcess m_process;
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;
};
