/*
 * Runs a nexora-sim server for a test and talks to it over loopback HTTP or HTTPS. The constructor
 * picks the path prefixes and the scheme out of the server arguments, and start() then learns the
 * port that the URL helpers and control calls depend on, so it has to succeed first. On Windows,
 * starting, stopping and polling are requests to a broker named by SALVARO_SIM_BROKER; elsewhere
 * the server is a child QProcess. Control and broker requests both end in send(), which blocks in
 * a local event loop until the reply or a timeout.
 */
#include "nexorasim.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Limit in milliseconds for one wait, not for a whole call: runLinux() allows four times this (60
// s), and stop() on a child process may wait twice, once after terminate() and once after kill().
constexpr int kWaitMs = 15000;

} // namespace

QString NexoraSim::program()
{
    return QStringLiteral(NEXORA_SIM_PATH);
}

// Creates a key and a self-signed certificate in folder and returns the server arguments that use
// them. An empty list means failure and must be checked: passed on to the constructor, it would
// leave url() on plain http.
QStringList NexoraSim::tlsArguments(const QString &folder, bool trusted)
{
    const QString cert = folder + QStringLiteral("/cert.pem");
    const QString key = folder + QStringLiteral("/key.pem");
    // The subjectAltName must match the host that url() sets, or the client's host name check
    // fails. -nodes leaves the key without a passphrase, so nothing has to prompt for one.
    const int made = runLinux(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
         QStringLiteral("-out"), cert});
    if (made != 0)
        return {};
    if (trusted) {
#ifdef Q_OS_WIN
        if (QProcess::execute(QStringLiteral(PEMBANTU_UJI), {QStringLiteral("percaya"), cert}) != 0)
            return {};
#else
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        if (!ssl.addCaCertificates(cert))
            return {};
        // The default configuration belongs to the whole process, so the certificate stays
        // accepted after this object is gone; forgetTrusted() acts only on Windows.
        QSslConfiguration::setDefaultConfiguration(ssl);
#endif
    }
    return {QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key};
}

void NexoraSim::forgetTrusted()
{
#ifdef Q_OS_WIN
    QProcess::execute(QStringLiteral(PEMBANTU_UJI), {QStringLiteral("lupakan")});
#endif
}

// Runs a program to its end and returns its exit code, or -1 if it could not be run, crashed or
// took too long. Both out and error may be null. On Windows the broker runs it and sends the
// result back as JSON.
int NexoraSim::runLinux(const QString &program, const QStringList &arguments, QByteArray *out, QString *error)
{
#ifdef Q_OS_WIN
    const QString broker = qEnvironmentVariable("SALVARO_SIM_BROKER");
    if (broker.isEmpty()) {
        if (error)
            *error = QStringLiteral("SALVARO_SIM_BROKER is not set (run under tests/windows/wine-run)");
        return -1;
    }
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(broker + QStringLiteral("/run")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body {{"program", program}, {"args", QJsonArray::fromStringList(arguments)}};
    QNetworkReply *reply = nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(4 * kWaitMs, &loop, &QEventLoop::quit);
    // quit() has no effect before exec(), so entering the loop with a finished reply would sit
    // there until the timer fires. After a timeout the body does not parse, and the missing "exit"
    // value becomes -1.
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    if (out)
        *out = answer.value(QStringLiteral("stdout")).toString().toUtf8();
    if (error)
        *error = answer.value(QStringLiteral("stderr")).toString(answer.value(QStringLiteral("error")).toString());
    return answer.value(QStringLiteral("exit")).toInt(-1);
#else
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(4 * kWaitMs) || process.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = process.errorString();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (error)
        *error = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
#endif
}

NexoraSim::NexoraSim(QStringList arguments)
    : m_arguments(std::move(arguments))
{
    // Stopping one short of the end keeps i + 1 valid, so a flag given last without a value is
    // ignored. For example, "--prefix", "/v1" sets m_prefix to "/v1".
    for (qsizetype i = 0; i + 1 < m_arguments.size(); ++i) {
        if (m_arguments[i] == QLatin1String("--prefix"))
            m_prefix = m_arguments[i + 1];
        if (m_arguments[i] == QLatin1String("--update-prefix"))
            m_updatePrefix = m_arguments[i + 1];
        if (m_arguments[i] == QLatin1String("--tls-cert"))
            m_https = true;
    }
    // A proxy from the environment must never see loopback test traffic.
    m_nam.setProxy(QNetworkProxy::NoProxy);
    // Server errors show up in the test's own stderr, while stdout stays captured because start()
    // reads the port from it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

NexoraSim::~NexoraSim()
{
    if (isRunning())
        stop();
}

#ifdef Q_OS_WIN
bool NexoraSim::start(QString *error)
{
    const QJsonObject answer
        = broker("POST", QStringLiteral("start"), QJsonDocument(QJsonObject {{"args", QJsonArray::fromStringList(m_arguments)}}))
              .object();
    m_port = quint16(answer.value(QStringLiteral("port")).toInt());
    m_brokerId = answer.value(QStringLiteral("id")).toInt(-1);
    // Missing values read as port 0 and id -1, so a timeout or an unparsable answer fails here
    // too.
    if (m_port == 0 || m_brokerId < 0) {
        if (error)
            *error = QStringLiteral("nexora-sim broker: %1").arg(answer.value(QStringLiteral("error")).toString(QStringLiteral("no answer")));
        return false;
    }
    return true;
}

int NexoraSim::stop()
{
    if (m_brokerId < 0)
        return -1;
    return broker("POST", QStringLiteral("stop?id=%1").arg(m_brokerId)).object().value(QStringLiteral("exit")).toInt(-1);
}

bool NexoraSim::isRunning() const
{
    if (m_brokerId < 0)
        return false;
    return const_cast<NexoraSim *>(this)
        ->broker("GET", QStringLiteral("running?id=%1").arg(m_brokerId))
        .object()
        .value(QStringLiteral("running"))
        .toBool();
}

// Sends one request to the broker. If the variable is unset, the result is an object with an
// "error" text, which start() puts into its message and the other callers read as their default
// value.
QJsonDocument NexoraSim::broker(const QByteArray &verb, const QString &path, const QJsonDocument &body)
{
    const QString alamat = qEnvironmentVariable("SALVARO_SIM_BROKER");
    if (alamat.isEmpty())
        return QJsonDocument(QJsonObject {{"error", "SALVARO_SIM_BROKER is not set (run under tests/windows/wine-run)"}});
    QUrl target(alamat + QLatin1Char('/') + path.section(QLatin1Char('?'), 0, 0));
    if (path.contains(QLatin1Char('?')))
        target.setQuery(path.section(QLatin1Char('?'), 1));
    return send(target, verb, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact), nullptr);
}
#else
bool NexoraSim::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

// Starts the child and waits for the port, which the server must print as its first line on
// stdout. Port 0 leaves the choice of port to the server side, so a fixed number cannot clash
// between tests.
bool NexoraSim::start(QString *error)
{
    // A test that crashes must not leave its server running.
    const QStringList fixed = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--exit-with-parent")};
    m_process.start(program(), fixed + m_arguments);
    if (!m_process.waitForStarted(kWaitMs)) {
        if (error)
            *error = QStringLiteral("cannot start %1: %2").arg(program(), m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(kWaitMs);
    // Waiting for a full line matters: output may arrive in pieces, and "54" from "54321" would
    // parse as a valid port. The deadline covers all passes together, as each wait gets only the
    // time left.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()
            || !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // The line may have arrived just as the process ended or the wait ran out, so the
            // buffer is checked once more before giving up.
            if (m_process.canReadLine())
                break;
            if (error)
                *error = QStringLiteral("nexora-sim printed no port (exit code %1)").arg(m_process.exitCode());
            return false;
        }
    }
    bool ok = false;
    // toUShort() also rejects numbers above 65535, such as 70000.
    m_port = QString::fromLatin1(m_process.readLine()).trimmed().toUShort(&ok);
    if (!ok || m_port == 0) {
        if (error)
            *error = QStringLiteral("nexora-sim printed no port");
        return false;
    }
    return true;
}

int NexoraSim::stop()
{
    if (!isRunning())
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    // A server killed by the signal itself counts as a crash and gives -1; a real exit code needs
    // it to catch the signal and exit normally.
    m_process.terminate();
    if (!m_process.waitForFinished(kWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
#endif

// path must begin with a slash, since a URL with a host is invalid otherwise. A "?" in it would be
// encoded as part of the path, which is why control() splits off the query first.
QUrl NexoraSim::url(const QString &path) const
{
    QUrl u;
    u.setScheme(m_https ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(m_port);
    u.setPath(path);
    return u;
}

QUrl NexoraSim::apiUrl(const QString &route) const
{
    return url(m_prefix + QLatin1Char('/') + route);
}

QUrl NexoraSim::updateUrl(const QString &file) const
{
    return url(m_updatePrefix + QLatin1Char('/') + file);
}

// Calls the server's own /_sim/ routes. "requests?since=5" becomes the path /_sim/requests with
// the query since=5. A null body is sent as no payload.
QJsonDocument NexoraSim::control(const QByteArray &verb, const QString &path, const QJsonDocument &body, int *status)
{
    QUrl target = url(QStringLiteral("/_sim/") + path.section(QLatin1Char('?'), 0, 0));
    if (path.contains(QLatin1Char('?')))
        target.setQuery(path.section(QLatin1Char('?'), 1));
    return send(target, verb, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact), status);
}

// Blocks until the reply is finished or the time is up; other events of the thread still run
// meanwhile. Without an HTTP response, status becomes 0 and the document is null.
QJsonDocument NexoraSim::send(const QUrl &target, const QByteArray &verb, const QByteArray &payload, int *status)
{
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = m_nam.sendCustomRequest(request, verb, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return answer;
}

void NexoraSim::reset()
{
    // An empty object is not a null document, so the payload is {} rather than nothing.
    control("POST", QStringLiteral("reset"), QJsonDocument(QJsonObject {}));
}

bool NexoraSim::addFault(const QJsonObject &rule)
{
    int status = 0;
    control("POST", QStringLiteral("faults"), QJsonDocument(rule), &status);
    // Only 201 counts as success; a failed connection leaves 0 and so returns false.
    return status == 201;
}

void NexoraSim::clearFaults()
{
    control("DELETE", QStringLiteral("faults"));
}

// An empty route leaves out that filter. A failed request also gives an empty array, so the result
// alone cannot tell it from no matches.
QJsonArray NexoraSim::requests(const QString &route, qint64 since)
{
    QUrlQuery query;
    if (!route.isEmpty())
        query.addQueryItem(QStringLiteral("route"), route);
    query.addQueryItem(QStringLiteral("since"), QString::number(since));
    return control("GET", QStringLiteral("requests?") + query.toString(QUrl::FullyEncoded))
        .object()
        .value(QStringLiteral("requests"))
        .toArray();
}

// Fields arrive as [name, value] arrays, which keeps their order and repeated names. A missing or
// non-string element becomes an empty string, and a failed request gives an empty list.
FormFields NexoraSim::exampleBooking(const QString &prjId)
{
    const QJsonArray fields = control("GET", QStringLiteral("example-booking?prj_id=") + prjId)
                                  .object()
                                  .value(QStringLiteral("fields"))
                                  .toArray();
    FormFields out;
    for (const QJsonValue &pair : fields)
        out.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return out;
}
