/*
 * Drives a running nexora-sim server over HTTP the way a client would and checks its status codes,
 * JSON answers, stored state, injected faults and request log. One shared server is started before
 * the first test; ahead of each test or data row it is reset and the cashier signs in again, which
 * leaves a fresh token for the helpers. The request helpers build form or multipart bodies, send
 * them through one network manager and hand the reply to a single waiting routine, which copies it
 * into a plain value the tests compare. Tests that need other start options, a restart or TLS run
 * a second server of their own and pass it, with its token, to the same helpers. Option errors are
 * checked by running the program directly as a process.
 */
#include "nexorasim.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Goes out in three places that the server compares: the login form, the first form field of a
// request and the company header.
const QString kCompany = QStringLiteral("QTN");
// Given to the shared server on its command line, where it takes the place of the built-in one.
// Servers started inside single tests do not get it, so those tests sign in with the administrator
// or marketing account.
const QString kKasirPassword = QStringLiteral("kasir-rahasia");
// The exact text the request log shows where a token or password hash stood. requestLog() compares
// against it, so it must match the server's wording to the letter.
const QString kMasked = QStringLiteral("[disembunyikan]");

// A copy of what a reply held, so tests can go on reading it after the QNetworkReply has been
// handed over for deletion.
struct Answer
{
    // Stays 0 when no status line arrived, because the missing attribute converts to 0. The tests
    // for dropped connections, timeouts and plain HTTP on a TLS port rely on that.
    int http = 0;
    // Qt also sets an error for 4xx and 5xx statuses, so a refusal is judged by `http`; `error`
    // matters where the transfer itself has to fail.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Kept as raw bytes, not decoded, since the Latin-1 and archive tests compare the bytes
    // themselves.
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    // Parses again on each call. A body that is not a JSON object gives an empty one, so lookups
    // yield undefined, "" or 0 instead of failing. A check that a member is absent would pass on
    // such a body too, which is why the tests check `status` first.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    bool hasHeader(const QByteArray &name) const
    {
        // HTTP header names have no fixed case, so an exact comparison could miss a header that is
        // there.
        return std::any_of(headers.begin(), headers.end(),
                           [&](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    }
    // Gives the first header of that name. An absent header and one with an empty value both come
    // back empty; hasHeader() tells them apart.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, v] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        }
        return {};
    }
};

// Gives 32 lower-case hex digits, the form in which the login expects a password. The case
// matters: a row of login_data() sends the same digits in upper case and expects a refusal.
QByteArray md5(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

// Encodes the fields in list order, which has to be kept because the server wants `company` first.
// For example {company: QTN, tag_id: ""} becomes "company=QTN&tag_id=": a field with an empty
// value is still sent, which is not the same as leaving it out.
QByteArray formBody(const FormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // An empty body marks the first field. This holds even for an empty name and value, as
        // each field adds at least the equals sign.
        if (!body.isEmpty())
            body += '&';
        // Name and value are encoded separately, so that separators inside them cannot split a
        // field. "Ani & Budi = 100%" becomes "Ani%20%26%20Budi%20%3D%20100%25"; a space turns into
        // %20, not a plus sign.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// Gives the first field of that name. A missing field and an empty one look the same to the
// caller.
QString value(const FormFields &fields, const QString &name)
{
    for (const auto &[key, v] : fields) {
        if (key == name)
            return v;
    }
    return {};
}

// Changes each field of that name and adds none, so a name the form does not have leaves the form
// as it was.
void setValue(FormFields &fields, const QString &name, const QString &v)
{
    for (auto &field : fields) {
        if (field.first == name)
            field.second = v;
    }
}

// Turns the log's [[name, value], ...] back into fields. Order and repeated names are kept, so
// comparing the result with the sent list also checks the order.
FormFields toFields(const QJsonArray &pairs)
{
    FormFields fields;
    for (const QJsonValue &pair : pairs)
        fields.append({pair.toArray().at(0).toString(), pair.toArray().at(1).toString()});
    return fields;
}

// Reads the first matching header from a log entry, where headers are stored as [name, value]
// pairs; empty when the entry has none of that name.
QString headerOf(const QJsonObject &entry, const QString &name)
{
    for (const QJsonValue &pair : entry.value(QStringLiteral("headers")).toArray()) {
        if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.toArray().at(1).toString();
    }
    return {};
}

// Chooses what postBody() puts in the Authorization header. Forged is a real token with one
// character added, so it has the right look and must fail on its content.
enum class Token { Valid, Missing, Forged };

// Says how createRefused() spoils a good form. RaiseLastRow leaves the schedule well-formed and
// makes just its total wrong, which a fixed replacement text could not do for a generated form.
enum class Change { SetValue, RemoveField, RaiseLastRow };

} // namespace

// Lets the enums be used as columns of the data tables. The macro has to stand at global scope, so
// it comes after the unnamed namespace is closed and before the first use in addColumn.
Q_DECLARE_METATYPE(Token)
Q_DECLARE_METATYPE(Change)

class TestNexoraSim : public QObject
{
    Q_OBJECT

private:
    Answer finish(QNetworkReply *reply);
    // A null `sim` means the shared server and an empty `bearer` means m_token. A test with its
    // own server has to pass both, since m_token was issued by the shared one.
    Answer post(const QString &route, const FormFields &fields, Token token = Token::Valid,
                const QString &companyHeader = kCompany, NexoraSim *sim = nullptr, const QString &bearer = {});
    Answer postBody(const QString &route, const QByteArray &body, Token token = Token::Valid,
                    const QString &companyHeader = kCompany, NexoraSim *sim = nullptr, const QString &bearer = {});
    // Shares its name with the test slot login(). This overload is declared outside the slots
    // section, so Qt Test does not run it as a test.
    Answer login(const QString &company, const QString &uname, const QByteArray &passwd, NexoraSim *sim = nullptr);
    Answer get(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers = {});
    QString tokenOf(const QString &uname, const QString &password, NexoraSim *sim = nullptr);
    QStringList availableUnits(const QString &prjId);

    // Created in initTestCase(), because its arguments need the update directory's path, and kept
    // for the whole run. Its state is put back by init(), not by a restart.
    std::unique_ptr<NexoraSim> m_sim;
    // The folder the shared server publishes as its update host. Nothing here empties it between
    // tests, so a test that writes to it should use a file name of its own or write the file anew.
    QTemporaryDir m_updateDir;
    // Used for the tests' own requests; control calls go through the manager inside NexoraSim.
    QNetworkAccessManager m_nam;
    // The cashier's session on the shared server, renewed before each test and data row.
    // expiredSessionsAreRefused() replaces it halfway through.
    QString m_token;

private Q_SLOTS:
    // Qt Test calls the private slots by name: initTestCase() once at the start, init() before
    // each test function and each of its data rows, cleanupTestCase() at the end. A slot ending in
    // _data fills the table for the test of the same name and is not a test itself.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void login_data();
    void login();
    void authorization_data();
    void authorization();
    void expiredSessionsAreRefused();
    void demoAccountPositions_data();
    void demoAccountPositions();
    void membersOfEachPath_data();
    void membersOfEachPath();

    void createThenListAndDetail();
    void secondBookingOfUnitRefused();
    void createRefused_data();
    void createRefused();
    void nameNotUtf8Refused();

    void faultRule_data();
    void faultRule();
    void latin1BodyWithoutCharset();
    void droppedConnection();
    void delayOutlastsClientTimeout();
    void faultFromCommandLine();

    void requestLog();
    void logSecretsOption();

    void updateHostCaching();
    void updateArchiveWithoutLength();

    void stateSurvivesRestart();
    void tokenSurvivesRestartBeforeAnyBooking();
    void servesHttps();
    void invalidOptions_data();
    void invalidOptions();
    void helpPrintsUsage();
};

// Waits up to 15 seconds for the reply, copies it and gives up ownership of it. A reply not
// finished by then is read as it stands. The limit has to stay above the delays that tests expect
// a client to sit through.
Answer TestNexoraSim::finish(QNetworkReply *reply)
{
    // The finished signal comes once. Had it been sent before the spy was attached, the wait would
    // run its full 15 seconds for nothing.
    if (!reply->isFinished()) {
        // QSignalSpy::wait() runs an event loop, and the network manager needs one to send the
        // request and take in the answer.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(15000);
    }
    Answer a;
    a.error = reply->error();
    a.http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A failed reply may be closed already, and reading a closed device gives a warning and no
    // data. The body then stays empty.
    if (reply->isOpen())
        a.body = reply->readAll();
    // Status, body and headers are taken before the reply is scheduled for deletion; the returned
    // value does not refer to it.
    a.headers = reply->rawHeaderPairs();
    // Deferred deletion lets Qt finish with the reply before it goes. Objects parented to it, such
    // as the multipart body of login(), go with it.
    reply->deleteLater();
    return a;
}

// The usual way in for form requests. A test that needs bytes a QString cannot carry encodes the
// form itself and calls postBody().
Answer TestNexoraSim::post(const QString &route, const FormFields &fields, Token token, const QString &companyHeader,
                           NexoraSim *sim, const QString &bearer)
{
    return postBody(route, formBody(fields), token, companyHeader, sim, bearer);
}

// Sends a body exactly as given, with the headers a signed-in client uses. The token and company
// header can each be spoiled or left out without touching the body.
Answer TestNexoraSim::postBody(const QString &route, const QByteArray &body, Token token,
                               const QString &companyHeader, NexoraSim *sim, const QString &bearer)
{
    sim = sim ? sim : m_sim.get();
    QNetworkRequest request(sim->apiUrl(route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json, text/plain, */*");
    // An explicit bearer wins over m_token, as needed for a second server or for another account
    // on the shared one.
    const QString tokenText = bearer.isEmpty() ? m_token : bearer;
    // Token::Missing matches neither branch, so no Authorization header is sent at all, which the
    // server answers differently from a wrong one.
    if (token == Token::Valid)
        request.setRawHeader("Authorization", "Bearer " + tokenText.toUtf8());
    else if (token == Token::Forged)
        request.setRawHeader("Authorization", "Bearer " + tokenText.toUtf8() + "0");
    // An empty string leaves the header out instead of sending it blank; the row "no company
    // header" uses this.
    if (!companyHeader.isEmpty())
        request.setRawHeader("X-QRV-Company-Code", companyHeader.toUtf8());
    return finish(m_nam.post(request, body));
}

// Signs in with multipart/form-data, unlike the other requests. `passwd` is sent as given and not
// hashed here, so that tests can also send a plain password or a hash in the wrong case.
Answer TestNexoraSim::login(const QString &company, const QString &uname, const QByteArray &passwd, NexoraSim *sim)
{
    sim = sim ? sim : m_sim.get();
    // Lives on the heap because Qt reads the parts while the request is being sent, after post()
    // has returned.
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<QPair<QString, QByteArray>> fields = {
        {QStringLiteral("company"), company.toUtf8()},
        {QStringLiteral("uname"), uname.toUtf8()},
        {QStringLiteral("passwd"), passwd},
    };
    for (const auto &[name, v] : fields) {
        QHttpPart part;
        // The name goes between the quotes without escaping, which works because the three names
        // are fixed just above and hold no quotes.
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(v);
        multipart->append(part);
    }
    QNetworkRequest request(sim->apiUrl(QStringLiteral("Welcome/login")));
    QNetworkReply *reply = m_nam.post(request, multipart);
    // The reply exists only after post(), so the body is tied to it here. From then on the
    // deletion in finish() frees both.
    multipart->setParent(reply);
    return finish(reply);
}

// Sends neither token nor company header. The update host is read this way, and servesHttps() uses
// it to try plain HTTP.
Answer TestNexoraSim::get(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, v] : headers)
        request.setRawHeader(name, v);
    return finish(m_nam.get(request));
}

// Hashes the plain password and signs in. A refused login or an unreadable answer ends in an empty
// string, so callers that depend on the token should check for that.
QString TestNexoraSim::tokenOf(const QString &uname, const QString &password, NexoraSim *sim)
{
    const Answer a = login(kCompany, uname, md5(password), sim);
    return a.json()[QStringLiteral("datauser")][QStringLiteral("user_token")].toString();
}

// Asks the shared server, with the cashier's token, for the unit ids still free in a project. A
// failed request gives an empty list, so "does not contain" proves little on its own;
// createThenListAndDetail() first shows that the unit was listed.
QStringList TestNexoraSim::availableUnits(const QString &prjId)
{
    const Answer a = post(QStringLiteral("Ctrl_11800_list/list_unit_persediaan_tersedia"),
                          {{"company", kCompany}, {"idprj", prjId}, {"sumber", "5005"}});
    QStringList ids;
    for (const QJsonValue &unit : a.json()[QStringLiteral("daftarView")].toArray())
        ids << unit[QStringLiteral("sprop_id")].toString();
    return ids;
}

void TestNexoraSim::initTestCase()
{
    // The server listens on loopback, so a proxy configured for the machine must not get between
    // it and the tests.
    m_nam.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_updateDir.isValid());
    // The fixed date makes the booking dates and periods written into the tests hold on whatever
    // day they run. The update directory has to exist by now, as its path goes on the command
    // line.
    m_sim = std::make_unique<NexoraSim>(
        QStringList {"--today", "2025-03-10", "--kasir-password", kKasirPassword, "--update-dir", m_updateDir.path()});
    QString error;
    // When this fails Qt Test skips the tests, so they do not each run into the missing server.
    QVERIFY2(m_sim->start(&error), qPrintable(error));
}

// Runs before each data row as well as each test, so a booking or fault left by one cannot affect
// the next. The login comes after the reset, so that the token belongs to the state the test
// starts from. It is also a request of its own, which tests that count log entries have to allow
// for.
void TestNexoraSim::init()
{
    m_sim->reset();
    m_token = tokenOf(QStringLiteral("kasir"), kKasirPassword);
    QVERIFY(!m_token.isEmpty());
}

// stop() gives -1 for a crash or a hang, so this also catches a server that got through the tests
// but could not shut down in order.
void TestNexoraSim::cleanupTestCase()
{
    QCOMPARE(m_sim->stop(), 0);
}

// A row with status 200 is checked for its role and leaves the message empty; a refused row is
// checked for its message and leaves the role empty.
void TestNexoraSim::login_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("uname");
    QTest::addColumn<QByteArray>("passwd");
    QTest::addColumn<int>("http");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("role");

    QTest::newRow("cashier, password from the option") << "QTN"
                                                       << "kasir" << md5(kKasirPassword) << 200 << ""
                                                       << "Kasir";
    QTest::newRow("administrator, default password") << "QTN"
                                                     << "admin" << md5("admin123") << 200 << ""
                                                     << "administrator";
    QTest::newRow("marketing, default password") << "QTN"
                                                 << "marketing" << md5("marketing123") << 200 << ""
                                                 << "Marketing";
    QTest::newRow("wrong password") << "QTN"
                                    << "kasir" << md5("salah") << 401 << "Username atau password salah."
                                    << "";
    // Setting a password by option replaces the default; the two must not both work. The other
    // accounts, whose options are not given, still open with theirs.
    QTest::newRow("default replaced by the option")
        << "QTN"
        << "kasir" << md5("kasir123") << 401 << "Username atau password salah."
        << "";
    // Expects the same message as a wrong password, so the answer does not say that the format was
    // the problem.
    QTest::newRow("password not hashed") << "QTN"
                                         << "kasir" << kKasirPassword.toUtf8() << 401 << "Username atau password salah."
                                         << "";
    QTest::newRow("hash in upper case") << "QTN"
                                        << "kasir" << md5(kKasirPassword).toUpper() << 401
                                        << "Username atau password salah."
                                        << "";
    // User and password are right here, so the company code alone causes the refusal, and it has a
    // message of its own.
    QTest::newRow("unknown company") << "XYZ"
                                     << "kasir" << md5(kKasirPassword) << 401 << "Kode perusahaan tidak terdaftar."
                                     << "";
    // An empty field is a malformed request (400), not a failed sign-in (401).
    QTest::newRow("no user name") << "QTN"
                                  << "" << md5(kKasirPassword) << 400
                                  << "Kode perusahaan, username dan password wajib diisi."
                                  << "";
}

// Checks the answer to a login and then that the token in it really works on another path.
void TestNexoraSim::login()
{
    QFETCH(QString, company);
    QFETCH(QString, uname);
    QFETCH(QByteArray, passwd);
    QFETCH(int, http);
    QFETCH(QString, message);
    QFETCH(QString, role);

    const Answer a = login(company, uname, passwd);
    QCOMPARE(a.http, http);
    const QJsonObject answer = a.json();
    if (http != 200) {
        // Compared as a JSON value on purpose: toBool() would turn a missing `status` into false
        // and let a broken answer pass as a refusal.
        QCOMPARE(answer[QStringLiteral("status")], QJsonValue(false));
        QCOMPARE(answer[QStringLiteral("message")].toString(), message);
        QVERIFY(!answer.contains(QStringLiteral("datauser")));
        return;
    }
    QCOMPARE(answer[QStringLiteral("status")], QJsonValue(true));
    const QJsonObject user = answer[QStringLiteral("datauser")].toObject();
    QCOMPARE(user[QStringLiteral("namauser")].toString(), uname);
    QVERIFY(!user[QStringLiteral("namakaryawan")].toString().isEmpty());
    // The id has to be a JSON number here; toInteger() gives 0 for text. The employee list carries
    // the same id as text, see demoAccountPositions().
    QVERIFY(user[QStringLiteral("idkaryawan")].toInteger() > 0);
    QCOMPARE(user[QStringLiteral("myrole")][0][QStringLiteral("rol_nm")].toString(), role);
    QCOMPARE(answer[QStringLiteral("perusahaan")][QStringLiteral("nama")].toString(),
             QStringLiteral("PT Qirana Tata Nusantara"));

    // The token issued here opens the other paths.
    const QString token = user[QStringLiteral("user_token")].toString();
    QVERIFY(!token.isEmpty());
    // The token is passed explicitly, because m_token belongs to the cashier and would make this
    // pass whichever account had signed in.
    const Answer tags
        = post(QStringLiteral("Tag/getAll"), {{"company", kCompany}}, Token::Valid, kCompany, nullptr, token);
    QCOMPARE(tags.http, 200);
    QCOMPARE(tags.json()[QStringLiteral("status")], QJsonValue(true));
}

// The rows depart from one accepted request in a single point each, so the status and message can
// be put down to that point.
void TestNexoraSim::authorization_data()
{
    QTest::addColumn<Token>("token");
    QTest::addColumn<QString>("companyHeader");
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<int>("http");
    QTest::addColumn<QString>("message");

    // The accepted form. `company` stands first, and the empty filters are sent as empty fields.
    const FormFields proper = {{"company", "QTN"}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}};
    QTest::newRow("signed in") << Token::Valid << "QTN" << proper << 200 << "";
    QTest::newRow("no token") << Token::Missing << "QTN" << proper << 401
                              << "Token tidak ditemukan. Silakan login kembali.";
    // The answer is the one an expired session gets, so a client sees no difference between the
    // two.
    QTest::newRow("forged token") << Token::Forged << "QTN" << proper << 401
                                  << "Sesi Anda telah berakhir. Silakan login kembali.";
    QTest::newRow("no company header") << Token::Valid << "" << proper << 400
                                       << "Header X-QRV-Company-Code tidak ditemukan.";
    QTest::newRow("company header of another company")
        << Token::Valid << "XYZ" << proper << 403 << "Kode perusahaan tidak sesuai dengan sesi login.";
    // The same four fields and values as the accepted form with the first two swapped, so only the
    // order can be the reason for the 400.
    QTest::newRow("company not the first field")
        << Token::Valid << "QTN"
        << FormFields {{"tag_id", ""}, {"company", "QTN"}, {"tag_title", ""}, {"modul", "unit_stock"}} << 400
        << "Parameter company wajib dikirim sebagai field pertama.";
    // The header is right and the field is wrong, the reverse of the row with a foreign company
    // header. Both have to agree with the session.
    QTest::newRow("company field of another company")
        << Token::Valid << "QTN"
        << FormFields {{"company", "XYZ"}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}} << 403
        << "Kode perusahaan tidak sesuai dengan sesi login.";
}

void TestNexoraSim::authorization()
{
    QFETCH(Token, token);
    QFETCH(QString, companyHeader);
    QFETCH(FormFields, fields);
    QFETCH(int, http);
    QFETCH(QString, message);

    const Answer a = post(QStringLiteral("Tag/getAll"), fields, token, companyHeader);
    QCOMPARE(a.http, http);
    const QJsonObject answer = a.json();
    if (http == 200) {
        QCOMPARE(answer[QStringLiteral("status")], QJsonValue(true));
        // The list must hold something on success and be absent on refusal, so that a refusal
        // cannot carry data along.
        QVERIFY(!answer[QStringLiteral("tag")].toArray().isEmpty());
    } else {
        QCOMPARE(answer[QStringLiteral("status")], QJsonValue(false));
        QCOMPARE(answer[QStringLiteral("message")].toString(), message);
        QVERIFY(!answer.contains(QStringLiteral("tag")));
    }
}

// Shows the same request accepted, refused and accepted again, with only the session changing in
// between.
void TestNexoraSim::expiredSessionsAreRefused()
{
    const FormFields fields = {{"company", kCompany}};
    QCOMPARE(post(QStringLiteral("Karyawan/getAll"), fields).http, 200);
    // Ends the sessions through the control interface, so the test need not wait for one to run
    // out.
    m_sim->control("POST", QStringLiteral("sessions/expire"), QJsonDocument(QJsonObject {}));
    const Answer refused = post(QStringLiteral("Karyawan/getAll"), fields);
    QCOMPARE(refused.http, 401);
    QCOMPARE(refused.json()[QStringLiteral("message")].toString(),
             QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali."));

    // Replacing m_token is enough for the next post(), which reads it when no bearer is given.
    m_token = tokenOf(QStringLiteral("kasir"), kKasirPassword);
    QCOMPARE(post(QStringLiteral("Karyawan/getAll"), fields).http, 200);
}

// The flag says whether the account's position must name a cashier. Both other accounts are there
// to show that the word does not turn up for everyone.
void TestNexoraSim::demoAccountPositions_data()
{
    QTest::addColumn<QString>("uname");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("kasir");

    QTest::newRow("cashier") << "kasir" << kKasirPassword << true;
    QTest::newRow("administrator") << "admin"
                                   << "admin123" << false;
    QTest::newRow("marketing") << "marketing"
                               << "marketing123" << false;
}

// Finds a user's position in two steps: the login gives the employee id, and the employee list
// gives the position for that id.
void TestNexoraSim::demoAccountPositions()
{
    QFETCH(QString, uname);
    QFETCH(QString, password);
    QFETCH(bool, kasir);

    const QJsonObject user = login(kCompany, uname, md5(password)).json()[QStringLiteral("datauser")].toObject();
    // The login gives the id as a number and the list gives it as text, so it is converted once
    // for the comparison.
    const QString id = QString::number(user[QStringLiteral("idkaryawan")].toInteger());
    // Fetched with the cashier's token from init(), not with that of the account being looked up;
    // just the id comes from the other login.
    const Answer employees = post(QStringLiteral("Karyawan/getAll"), {{"company", kCompany}});
    QString position;
    bool found = false;
    for (const QJsonValue &e : employees.json()[QStringLiteral("list_data")].toArray()) {
        if (e[QStringLiteral("kry_id")].toString() != id)
            continue;
        found = true;
        const QJsonValue jab = e[QStringLiteral("jab_nm")];
        // `jab_nm` comes first, and `kry_jbt` stands in when it is null or absent. An empty
        // `jab_nm` is not replaced, and the check for an empty position below would then fail.
        position = (jab.isNull() || jab.isUndefined() ? e[QStringLiteral("kry_jbt")] : jab).toString().trimmed();
        break;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("no employee %1").arg(id)));
    QVERIFY(!position.isEmpty());
    // Compared in upper case, so "Kasir" and "KASIR" count alike, and as part of the text, so a
    // longer title still matches.
    QCOMPARE(position.toUpper().contains(QStringLiteral("KASIR")), kasir);
}

// Each row names a route, a form it accepts, and the members a client reads from the answer. An
// empty container means the members sit at the top level; otherwise it names a list whose first
// entry is checked. A member written "a|b" is satisfied by either name.
void TestNexoraSim::membersOfEachPath_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<FormFields>("fields");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("members");

    // "{unit}" and "{booking}" stand for an available unit and a stored booking.
    QTest::newRow("payment methods") << "Ctrl_237_set_cara_pembayaran/get_list_setting"
                                     << FormFields {{"company", "QTN"}, {"prj_id", ""}} << "data"
                                     << QStringList {"cons_id", "cons_nm", "cons_label", "detail_data"};
    QTest::newRow("marketing")
        << "Ctrl_11800_list/list_marketing"
        << FormFields {{"company", "QTN"}, {"prj_id", "7"}, {"nama", ""}, {"group", ""}, {"alamat", ""}}
        << "daftarMarketing" << QStringList {"kry_id", "kry_nm", "kry_group", "kry_atasan", "atasan_nm"};
    QTest::newRow("marketing groups") << "Ctrl_20302_marketing/listMarkGroup"
                                      << FormFields {{"company", "QTN"}, {"prj_id", "0"}} << "list_data"
                                      << QStringList {"market_grp"};
    QTest::newRow("customers") << "Ctrl_11800_list/list_customer"
                               << FormFields {{"company", "QTN"}, {"prj_id", "7"}, {"nama", ""}, {"alamat", ""}}
                               << "daftarcustomer"
                               << QStringList {"cus_id",   "cus_kd",      "cus_nm",           "cus_identitas",
                                               "cus_hp",   "cus_telp",    "cus_mail",         "cus_alm",
                                               "cus_npwp", "cus_profesi", "cus_profesi_desc", "cus_alm_surat"};
    QTest::newRow("tags") << "Tag/getAll"
                          << FormFields {{"company", "QTN"}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}}
                          << "tag" << QStringList {"tag_id", "tag_title", "tag_color"};
    QTest::newRow("available units") << "Ctrl_11800_list/list_unit_persediaan_tersedia"
                                     << FormFields {{"company", "QTN"}, {"idprj", ""},          {"idpjns", ""},
                                                    {"tipe", ""},       {"cluster", ""},        {"nomor", ""},
                                                    {"sumber", "5005"}, {"subkategori_id", ""}, {"tag", ""}}
                                     << "daftarView"
                                     << QStringList {"sprop_id",     "prj_id",       "prj_nm",       "spjns_id",
                                                     "pjns_nm",      "tp_id",        "sprop_type",   "sprop_cluster",
                                                     "sprop_blok",   "sprop_luas_b", "sprop_luas_t", "subkategori_nama",
                                                     "prop_hrg_std", "tags_list"};
    QTest::newRow("unit price")
        << "Ctrl_11000_master/hargaunit"
        << FormFields {{"company", "QTN"}, {"prjid", "7"}, {"propid", "{unit}"}, {"consid", "42"}} << "harga"
        << QStringList {"harga", "cons_add4", "cons_add3", "bookingfee", "ppn", "prop_nom_tb"};
    QTest::newRow("employees") << "Karyawan/getAll" << FormFields {{"company", "QTN"}} << "list_data"
                               << QStringList {"kry_id", "jab_nm", "kry_jbt"};
    QTest::newRow("booking number") << "Booking/getBooking_nomor"
                                    << FormFields {{"company", "QTN"},
                                                   {"prj_id", "7"},
                                                   {"mrk_id", "0"},
                                                   {"book_tgl", "2025-03-10"},
                                                   {"prop_id", "0"}}
                                    << "" << QStringList {"new_book_nomor"};
    // The period takes in both ends and the server's fixed date: 20 days from 9 to 28 February and
    // 10 in March, 30 days together.
    QTest::newRow("booking list") << "Booking/getAll"
                                  << FormFields {{"company", "QTN"},
                                                 {"prj_id", ""},
                                                 {"book_no", ""},
                                                 {"is_periode", "1"},
                                                 {"tanggal_awal", "2025-02-09"},
                                                 {"tanggal_akhir", "2025-03-10"},
                                                 {"cus_nm", ""},
                                                 {"mrk_nm", ""},
                                                 {"sprop_blok", ""},
                                                 {"sprop_cluster", ""},
                                                 {"cr_byr", ""},
                                                 {"book_cancel", ""},
                                                 {"book_va", ""},
                                                 {"book_id", ""},
                                                 {"res_no_reff", ""},
                                                 {"subkategori_id", ""},
                                                 {"tag", ""},
                                                 {"cus_sumber_id", ""},
                                                 {"spjns_id", ""},
                                                 {"isHttpStatus", "true"}}
                                  << "list_booking"
                                  << QStringList {"book_id",
                                                  "book_no",
                                                  "book_tgl",
                                                  "book_jthtempo",
                                                  "sprop_blok",
                                                  "sprop_cluster",
                                                  "tp_nm|sprop_type",
                                                  "subkategori_nama",
                                                  "tags_title",
                                                  "cus_nm",
                                                  "cus_kd",
                                                  "cus_hp|cus_telp",
                                                  "mrk_nm",
                                                  "comrk_nm",
                                                  "crbyr_nama|cara_bayar",
                                                  "nom_jual_total|book_nom_jual",
                                                  "book_cancel",
                                                  "status_label|book_status",
                                                  "status_warna"};
    // Checks just that `booking` is there at the top level; the next row goes to the same route
    // and looks inside it.
    QTest::newRow("booking detail") << "Booking/getById" << FormFields {{"company", "QTN"}, {"book_id", "{booking}"}}
                                    << ""
                                    << QStringList {"booking"};
    QTest::newRow("booking of the detail")
        << "Booking/getById" << FormFields {{"company", "QTN"}, {"book_id", "{booking}"}} << "booking"
        << QStringList {"cus_nm",         "cus_kd",         "cus_identitas",       "cus_hp",        "cus_profesi",
                        "cus_alm",        "prj_nm",         "crbyr_nama",          "book_nom_jual", "book_disc",
                        "book_ppn",       "book_nom_disc2", "nom_jual_total",      "nom_total_um",  "cr_byr",
                        "nom_kpr",        "book_nom",       "book_exclude_status", "nom_titipan",   "book_nom_bayar",
                        "book_nom_saldo", "mrk_nm",         "mrk_group",           "comrk_nm",      "usr_nm",
                        "book_ket",       "jadwal_pembayaran_cicilan", "jadwal_pembayaran_titipan",
                        "kelengkapan_dokumen_konsumen", "list_hadiah"};
}

// Fills in the placeholders, sends the form and looks for each member. Presence is what counts
// here: a member may be null or empty and still pass.
void TestNexoraSim::membersOfEachPath()
{
    QFETCH(QString, route);
    QFETCH(FormFields, fields);
    QFETCH(QString, container);
    QFETCH(QStringList, members);

    // The binding is by reference, so the replaced value lands in the local `fields` that is sent
    // afterwards.
    for (auto &[name, v] : fields) {
        if (v == QLatin1String("{unit}"))
            v = availableUnits(QStringLiteral("7")).value(0);
        if (v == QLatin1String("{booking}")) {
            const Answer list
                = post(QStringLiteral("Booking/getAll"), {{"company", kCompany}, {"prj_id", "7"}, {"is_periode", "0"}});
            v = list.json()[QStringLiteral("list_booking")][0][QStringLiteral("book_id")].toString();
        }
        // Stops at a placeholder that neither branch replaced, such as a misspelt one, before it
        // reaches the server as if it were an id.
        QVERIFY2(!v.startsWith(QLatin1Char('{')), qPrintable(name));
    }

    const Answer a = post(route, fields);
    QCOMPARE(a.http, 200);
    const QJsonObject answer = a.json();
    QCOMPARE(answer[QStringLiteral("status")], QJsonValue(true));
    QJsonObject object = answer;
    if (!container.isEmpty()) {
        const QJsonArray list = answer[container].toArray();
        // Without this an empty list would give an empty object, and the failure would name the
        // first member instead of the list.
        QVERIFY2(!list.isEmpty(), qPrintable(container));
        object = list.first().toObject();
    }
    for (const QString &alternatives : members) {
        bool present = false;
        // "cus_hp|cus_telp" splits into two names, and finding one is enough. A name without a bar
        // splits into itself.
        for (const QString &member : alternatives.split(QLatin1Char('|')))
            present = present || object.contains(member);
        QVERIFY2(present, qPrintable(alternatives));
    }
}

// Follows one booking through the server: number offered, booking stored, then seen in the list,
// in the detail, in the units that are left and in the next number offered.
void TestNexoraSim::createThenListAndDetail()
{
    const FormFields form = m_sim->exampleBooking(QStringLiteral("7"));
    // Pins the size of a complete form, so that a field added to or dropped from the example is
    // noticed here.
    QCOMPARE(form.size(), 68);
    const QString unit = value(form, QStringLiteral("prop_id"));
    const QString nomor = value(form, QStringLiteral("book_no"));
    QVERIFY(availableUnits(QStringLiteral("7")).contains(unit));
    // Uses the form's own booking date and is sent twice, before and after the booking, so that a
    // change in the answer comes from the booking alone.
    const FormFields numberRequest = {{"company", kCompany},
                                      {"prj_id", "7"},
                                      {"mrk_id", "0"},
                                      {"book_tgl", value(form, QStringLiteral("book_tgl"))},
                                      {"prop_id", "0"}};
    // Asking for a number must not use it up: the form already carries one, and the server has to
    // offer the same again until a booking is stored.
    QCOMPARE(post(QStringLiteral("Booking/getBooking_nomor"), numberRequest).json()["new_book_nomor"].toString(),
             nomor);

    const Answer created = post(QStringLiteral("Booking/create"), form);
    QCOMPARE(created.http, 200);
    QCOMPARE(created.json()[QStringLiteral("status")], QJsonValue(true));
    QCOMPARE(created.json()[QStringLiteral("message")].toString(), QStringLiteral("Data booking berhasil disimpan."));
    const QString id = created.json()[QStringLiteral("book_id")].toString();
    QVERIFY(!id.isEmpty());

    // The period runs from 4 to 10 March, both included, so its last day is the server's fixed
    // date and a booking made today has to be in it.
    const Answer list = post(QStringLiteral("Booking/getAll"),
                             {{"company", kCompany},
                              {"prj_id", "7"},
                              {"book_no", ""},
                              {"is_periode", "1"},
                              {"tanggal_awal", "2025-03-04"},
                              {"tanggal_akhir", "2025-03-10"}});
    // Stays empty when no entry has the new id, which the check after the loop reports as a
    // missing booking.
    QJsonObject summary;
    for (const QJsonValue &b : list.json()[QStringLiteral("list_booking")].toArray()) {
        if (b[QStringLiteral("book_id")].toString() == id)
            summary = b.toObject();
    }
    QVERIFY2(!summary.isEmpty(), "the new booking is not listed");
    QCOMPARE(summary[QStringLiteral("book_no")].toString(), nomor);
    QCOMPARE(summary[QStringLiteral("cus_nm")].toString(), value(form, QStringLiteral("cus_nm")));
    QCOMPARE(summary[QStringLiteral("book_cancel")].toString(), QStringLiteral("0"));
    QCOMPARE(summary[QStringLiteral("status_label")].toString(), QStringLiteral("Booking"));

    const Answer detail = post(QStringLiteral("Booking/getById"), {{"company", kCompany}, {"book_id", id}});
    const QJsonObject booking = detail.json()[QStringLiteral("booking")][0].toObject();
    QCOMPARE(booking[QStringLiteral("book_no")].toString(), nomor);
    QCOMPARE(booking[QStringLiteral("usr_nm")].toString(), QStringLiteral("kasir"));
    // The payment schedule travels as JSON text inside one form field, so it has to be parsed here
    // before it can be compared with the array the detail gives back.
    const QJsonArray sent
        = QJsonDocument::fromJson(value(form, QStringLiteral("booking_termin_cicilan")).toUtf8()).array();
    const QJsonArray stored = booking[QStringLiteral("jadwal_pembayaran_cicilan")].toArray();
    // Comes before the comparison of the last rows, which would mean little between schedules of
    // different length.
    QCOMPARE(stored.size(), sent.size());
    // Compares JSON values, so the stored subtotal must have the same type as the sent one and not
    // merely look the same.
    QCOMPARE(stored.last()[QStringLiteral("bookd_subtotal")], sent.last()[QStringLiteral("bookd_subtotal")]);

    // Meaningful because the same unit was shown to be in this list before the booking.
    QVERIFY(!availableUnits(QStringLiteral("7")).contains(unit));
    const QString next
        = post(QStringLiteral("Booking/getBooking_nomor"), numberRequest).json()["new_book_nomor"].toString();
    // Splits the number at its last slash: the front must stay the same and the counter must go up
    // by one. From a number such as "A/B/0007" the front is "A/B" and the counter 7, so the next
    // must end in 8; toInt() ignores the leading zeros.
    QCOMPARE(next.section(QLatin1Char('/'), 0, -2), nomor.section(QLatin1Char('/'), 0, -2));
    QCOMPARE(next.section(QLatin1Char('/'), -1).toInt(), nomor.section(QLatin1Char('/'), -1).toInt() + 1);
}

// Sends a second booking for the same unit and expects a conflict (409), not one of the 400
// answers for a bad form.
void TestNexoraSim::secondBookingOfUnitRefused()
{
    FormFields form = m_sim->exampleBooking(QStringLiteral("7"));
    QCOMPARE(post(QStringLiteral("Booking/create"), form).http, 200);

    const QString first = value(form, QStringLiteral("book_no"));
    // Swaps the last four characters, the counter, for another one. With a number of its own the
    // second form cannot be refused for repeating the first, which leaves the unit as the reason.
    setValue(form, QStringLiteral("book_no"), first.left(first.size() - 4) + QStringLiteral("0999"));
    // A name that no other booking in this test carries, so the search below finds the second
    // booking if it was stored after all.
    setValue(form, QStringLiteral("cus_nm"), QStringLiteral("Konsumen Kedua"));
    const Answer second = post(QStringLiteral("Booking/create"), form);
    QCOMPARE(second.http, 409);
    QCOMPARE(second.json()[QStringLiteral("status")], QJsonValue(false));
    QVERIFY2(second.json()[QStringLiteral("message")].toString().contains(QStringLiteral("sudah dibooking")),
             second.body.constData());

    // `is_periode` is 0 and no dates are sent, so the search goes by customer and project. An
    // empty result shows that the refusal left nothing behind.
    const Answer list
        = post(QStringLiteral("Booking/getAll"),
               {{"company", kCompany}, {"prj_id", "7"}, {"cus_nm", "Konsumen Kedua"}, {"is_periode", "0"}});
    QCOMPARE(list.json()[QStringLiteral("list_booking")].toArray().size(), 0);
}

// Each row spoils one field of an otherwise good form and names the message that must come back.
// `newValue` is left empty where the change does not use it.
void TestNexoraSim::createRefused_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<QString>("message");

    // The field is taken out altogether. An empty value would still count as sent.
    QTest::newRow("field missing") << Change::RemoveField << "sims_id"
                                   << ""
                                   << "Data booking tidak lengkap.";
    // Text that breaks off inside an object, so it cannot be parsed. The next row is valid JSON
    // with nothing in it and has its own message.
    QTest::newRow("schedule not JSON") << Change::SetValue << "booking_termin_cicilan"
                                       << "[{"
                                       << "Format jadwal pembayaran (booking_termin_cicilan) tidak valid.";
    QTest::newRow("schedule empty") << Change::SetValue << "booking_termin_cicilan"
                                    << "[]"
                                    << "Jadwal pembayaran kosong.";
    // Changes amounts in a schedule that is otherwise untouched, so the server has to add up the
    // rows to notice.
    QTest::newRow("schedule rows do not add up") << Change::RaiseLastRow << "booking_termin_cicilan"
                                                 << ""
                                                 << "Total jadwal pembayaran tidak sesuai dengan nilai penjualan.";
    // Two spaces, to show that blank text counts as missing. The row without a customer name does
    // the same with one space.
    QTest::newRow("blank booking number") << Change::SetValue << "book_no"
                                          << "  "
                                          << "Nomor booking wajib diisi.";
    QTest::newRow("unknown unit") << Change::SetValue << "prop_id"
                                  << "99999"
                                  << "Unit tidak ditemukan pada proyek ini.";
    QTest::newRow("payment method of another project") << Change::SetValue << "cr_byr"
                                                       << "44"
                                                       << "Cara bayar tidak tersedia untuk proyek ini.";
    QTest::newRow("VAT off its rate") << Change::SetValue << "book_ppn"
                                      << "1"
                                      << "PPN tidak sesuai dengan tarif PPN 11%.";
    QTest::newRow("no customer name") << Change::SetValue << "cus_nm"
                                      << " "
                                      << "Nama konsumen wajib diisi.";

    // Hostile values: each must be a plain refusal, never an overflow or a failing server.
    QTest::newRow("booking fee near the 64-bit limit") << Change::SetValue << "book_nom"
                                                       << "-9223372036854775807"
                                                       << "Nilai book_nom tidak valid.";
    // The value is a 1 followed by 400 zeros. The largest double is about 1.8e308, so it would
    // become infinity if it were simply converted.
    QTest::newRow("price of 400 digits") << Change::SetValue << "book_nom_jual" << "1" + QString(400, u'0')
                                         << "Nilai book_nom_jual tidak valid.";
    QTest::newRow("absurd VAT rate") << Change::SetValue << "ppn_persen"
                                     << "100000000000"
                                     << "Nilai ppn_persen tidak valid.";
    // 1e999 is correct JSON grammar but too large for a double. The amounts are JSON numbers here,
    // where the next row sends them as text, and the whole schedule is refused instead of one row.
    QTest::newRow("schedule number beyond a double")
        << Change::SetValue << "booking_termin_cicilan"
        << R"([{"bookd_termin":1,"bookd_jns":"Angsuran","bookd_jnsID":"69","bookd_tgl_Tempo":"2025-04-10",)"
           R"("bookd_nom":1e999,"bookd_ppn":0,"bookd_subtotal":1e999}])"
        << "Format jadwal pembayaran (booking_termin_cicilan) tidak valid.";
    // Times 100, the amount is 9223372036854775800, just 7 below the largest signed 64-bit number,
    // so next to nothing can be added to it in hundredths. The message names the row, counting
    // from 1.
    QTest::newRow("schedule row beyond 64 bits")
        << Change::SetValue << "booking_termin_cicilan"
        << R"([{"bookd_termin":1,"bookd_jns":"Angsuran","bookd_jnsID":"69","bookd_tgl_Tempo":"2025-04-10",)"
           R"("bookd_nom":"92233720368547758","bookd_ppn":"0","bookd_subtotal":"92233720368547758"}])"
        << "Nilai baris jadwal ke-1 tidak valid.";
    // 5000 opening and 5000 closing brackets: balanced, yet deep enough to exhaust the stack of a
    // parser that calls itself for each level.
    QTest::newRow("gifts nested thousands deep")
        << Change::SetValue << "booking_item_hadiah" << QString(5000, u'[') + QString(5000, u']')
        << "Format booking_item_hadiah tidak valid.";
}

// Spoils a fresh example form as the row says, expects a 400 with the exact message, and checks
// that the unit is still free.
void TestNexoraSim::createRefused()
{
    QFETCH(Change, change);
    QFETCH(QString, field);
    QFETCH(QString, newValue);
    QFETCH(QString, message);

    FormFields form = m_sim->exampleBooking(QStringLiteral("7"));
    // Remembered before the change, because one row overwrites `prop_id` and the last check needs
    // the unit the form was made for.
    const QString unit = value(form, QStringLiteral("prop_id"));
    if (change == Change::RemoveField) {
        // Removes the field itself, so that its name no longer appears in the body.
        form.removeIf([&](const auto &f) { return f.first == field; });
    } else if (change == Change::SetValue) {
        setValue(form, field, newValue);
    } else {
        QJsonArray rows = QJsonDocument::fromJson(value(form, field).toUtf8()).array();
        QJsonObject last = rows.last().toObject();
        // Raises the amount and the subtotal together, so the row still agrees with itself and
        // only the sum over the rows is off. The amounts are text: "2500000.00" becomes
        // "2501000.00", and the fixed format with two decimals keeps large values out of exponent
        // notation.
        for (const char *key : {"bookd_nom", "bookd_subtotal"})
            last[key] = QString::number(last[key].toString().toDouble() + 1000, 'f', 2);
        // `last` is a copy, so the changed row has to be put back into the array.
        rows.replace(rows.size() - 1, last);
        setValue(form, field, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    }

    const Answer a = post(QStringLiteral("Booking/create"), form);
    QCOMPARE(a.http, 400);
    QCOMPARE(a.json()[QStringLiteral("status")], QJsonValue(false));
    QCOMPARE(a.json()[QStringLiteral("message")].toString(), message);
    // A refused booking must not hold the unit, whichever check turned it down.
    QVERIFY(availableUnits(QStringLiteral("7")).contains(unit));
}

// Sends a customer name that is not valid UTF-8, and then reads the customer list to see that the
// server can still produce it.
void TestNexoraSim::nameNotUtf8Refused()
{
    FormFields form = m_sim->exampleBooking(QStringLiteral("7"));
    setValue(form, QStringLiteral("cus_id"), QString());
    setValue(form, QStringLiteral("cus_nm"), QStringLiteral("NAMA"));
    // The bad bytes go in after encoding, because formBody() starts from a QString and can only
    // produce valid UTF-8. The plain letters of the marker pass through the encoding unchanged and
    // so can be found; FF and FE do not occur in UTF-8 text.
    const QByteArray body = formBody(form).replace("cus_nm=NAMA", "cus_nm=Budi%FF%FE");

    const Answer a = postBody(QStringLiteral("Booking/create"), body);
    QCOMPARE(a.http, 400);
    QCOMPARE(a.json()[QStringLiteral("message")].toString(), "Data booking berisi teks yang tidak valid.");
    // Nothing was stored that the customer list could not give back.
    const Answer list = post(QStringLiteral("Ctrl_11800_list/list_customer"),
                             {{"company", kCompany}, {"prj_id", "7"}, {"nama", ""}, {"alamat", ""}});
    QCOMPARE(list.http, 200);
    QCOMPARE(list.json()[QStringLiteral("status")], QJsonValue(true));
}

// Each row gives a fault rule and the status, content type and start of the body it must produce.
// Path and count are added by faultRule(), so the rows hold just what differs.
void TestNexoraSim::faultRule_data()
{
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<int>("http");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("bodyStart");

    const QByteArray json = "application/json; charset=UTF-8";
    QTest::newRow("HTML error page") << QJsonObject {{"kind", "html"}} << 500 << QByteArray("text/html; charset=UTF-8")
                                     << QByteArray("<!DOCTYPE html>");
    // The same kind as the row above with a status in the rule, which takes the place of the 500
    // it sends otherwise.
    QTest::newRow("HTML page with another status")
        << QJsonObject {{"kind", "html"}, {"status", 404}} << 404 << QByteArray("text/html; charset=UTF-8")
        << QByteArray("<!DOCTYPE html>");
    // Both expectations are empty: the answer has no body, and it must not announce a content type
    // either.
    QTest::newRow("empty 502") << QJsonObject {{"kind", "empty"}} << 502 << QByteArray() << QByteArray();
    QTest::newRow("body not JSON") << QJsonObject {{"kind", "not_json"}} << 200
                                   << QByteArray("text/html; charset=UTF-8") << QByteArray("<br />");
    QTest::newRow("JSON array") << QJsonObject {{"kind", "json_array"}} << 200 << json << QByteArray("[]");
    QTest::newRow("refusal with message")
        << QJsonObject {{"kind", "status_false"}, {"message", "Data sedang dikunci"}} << 200 << json
        << QByteArray(R"({"status":false,"message":"Data sedang dikunci"})");
    // The member is left out completely, not sent as an empty text, so a client has to cope
    // without it.
    QTest::newRow("refusal without message")
        << QJsonObject {{"kind", "status_false"}} << 200 << json << QByteArray(R"({"status":false})");
    // `tag` is there but holds an empty text where a normal answer has a list.
    QTest::newRow("refusal keeping the list member")
        << QJsonObject {{"kind", "status_false"}, {"message", "Sesi habis"}, {"member", "tag"}} << 200 << json
        << QByteArray(R"({"status":false,"message":"Sesi habis","tag":""})");
    QTest::newRow("body as given") << QJsonObject {{"kind", "json"}, {"body", R"({"status":true,"tag":7})"}} << 200
                                   << json << QByteArray(R"({"status":true,"tag":7})");
    // The expected text ends inside the message, so the rest of the wording is left open.
    QTest::newRow("busy server") << QJsonObject {{"kind", "refuse"}} << 503 << json
                                 << QByteArray(R"({"status":false,"message":"Server sedang sibuk.)");
    QTest::newRow("Latin-1 without charset")
        << QJsonObject {{"kind", "latin1"}} << 200 << QByteArray("text/html") << QByteArray(R"({"status":true)");
}

void TestNexoraSim::faultRule()
{
    QFETCH(QJsonObject, rule);
    QFETCH(int, http);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, bodyStart);

    rule[QStringLiteral("path")] = QStringLiteral("Tag/getAll");
    // One use is enough for the request below; the request after it has to get the normal answer.
    rule[QStringLiteral("count")] = 1;
    QVERIFY(m_sim->addFault(rule));
    const FormFields fields = {{"company", kCompany}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}};

    const Answer faulted = post(QStringLiteral("Tag/getAll"), fields);
    QCOMPARE(faulted.http, http);
    QCOMPARE(faulted.header("Content-Type"), contentType);
    QVERIFY2(faulted.body.startsWith(bodyStart), faulted.body.left(120).constData());
    // Each body starts with an empty text, so the check above proves nothing in this case and
    // emptiness has to be checked separately.
    if (bodyStart.isEmpty())
        QVERIFY(faulted.body.isEmpty());
    const QJsonArray log = m_sim->requests(QStringLiteral("Tag/getAll"));
    // The log entry names the kind of fault, which shows that the odd answer came from this rule
    // and not from an error in the server.
    QCOMPARE(log.last()[QStringLiteral("fault")].toString(), rule[QStringLiteral("kind")].toString());

    // The rule was good for one request only.
    const Answer next = post(QStringLiteral("Tag/getAll"), fields);
    QCOMPARE(next.http, 200);
    QCOMPARE(next.json()[QStringLiteral("status")], QJsonValue(true));
    // A rule that has used up its count must also vanish from the list, not just stop working.
    QCOMPARE(m_sim->control("GET", QStringLiteral("faults")).object()["faults"].toArray().size(), 0);
}

// Fetches the same list twice, plain and with the fault, and checks that the text is the same
// while the bytes differ.
void TestNexoraSim::latin1BodyWithoutCharset()
{
    const FormFields fields = {{"company", kCompany}, {"prj_id", ""}, {"nama", ""}, {"alamat", ""}};
    const Answer plain = post(QStringLiteral("Ctrl_11800_list/list_customer"), fields);
    // C3 A9 is an e with an acute accent in UTF-8. Without such a letter in the data both
    // encodings would give the same bytes and the test would show nothing.
    QVERIFY2(plain.body.contains("\xc3\xa9"), "the demo customers carry an accented name");

    QVERIFY(m_sim->addFault({{"path", "Ctrl_11800_list/list_customer"}, {"kind", "latin1"}, {"count", 1}}));
    const Answer latin1 = post(QStringLiteral("Ctrl_11800_list/list_customer"), fields);
    QCOMPARE(latin1.header("Content-Type"), QByteArray("text/html"));
    // The same letter is the single byte E9 in Latin-1, so it must appear, and the two-byte form
    // must be gone.
    QVERIFY(latin1.body.contains('\xe9'));
    QVERIFY(!latin1.body.contains("\xc3\xa9"));
    QCOMPARE(QString::fromLatin1(latin1.body), QString::fromUtf8(plain.body));
}

void TestNexoraSim::droppedConnection()
{
    // No count is given, so the rule stays in force after its first use; the test later finds it
    // in the list and removes it.
    QVERIFY(m_sim->addFault({{"path", "Karyawan/getAll"}, {"kind", "drop"}}));
    const FormFields fields = {{"company", kCompany}};
    const Answer dropped = post(QStringLiteral("Karyawan/getAll"), fields);
    QVERIFY2(dropped.error != QNetworkReply::NoError, "a dropped connection must fail the request");
    // The connection closes before a status line is sent, so there is an error but no status.
    QCOMPARE(dropped.http, 0);
    QVERIFY(dropped.body.isEmpty());
    // The request has to be logged even though it got no answer, so that a test can still see what
    // the client sent.
    QCOMPARE(m_sim->requests(QStringLiteral("Karyawan/getAll")).last()[QStringLiteral("fault")].toString(),
             QStringLiteral("drop"));

    const QJsonArray faults = m_sim->control("GET", QStringLiteral("faults")).object()["faults"].toArray();
    QCOMPARE(faults.size(), 1);
    int status = 0;
    // Removes this one rule by the id the server gave it. The request after it works again, which
    // shows that the rule was the cause.
    m_sim->control("DELETE", QStringLiteral("faults/%1").arg(faults[0][QStringLiteral("id")].toInt()), {}, &status);
    QCOMPARE(status, 200);
    QCOMPARE(post(QStringLiteral("Karyawan/getAll"), fields).http, 200);
}

void TestNexoraSim::delayOutlastsClientTimeout()
{
    // The server holds its answer for 10 seconds, far beyond the client's limit of 300
    // milliseconds and still below the 15 seconds that finish() waits.
    QVERIFY(m_sim->addFault({{"path", "Tag/getAll"}, {"kind", "delay"}, {"delay_ms", 10000}, {"count", 1}}));
    // Built by hand, because postBody() has no way to set a timeout.
    QNetworkRequest request(m_sim->apiUrl(QStringLiteral("Tag/getAll")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setRawHeader("X-QRV-Company-Code", kCompany.toUtf8());
    // Makes Qt abort the request when no data has moved for that long. The status stays 0, since
    // the server sends no headers before the delay is over.
    request.setTransferTimeout(300);
    const Answer a = finish(m_nam.post(request, formBody({{"company", kCompany}})));
    QVERIFY(a.error != QNetworkReply::NoError);
    QCOMPARE(a.http, 0);
}

void TestNexoraSim::faultFromCommandLine()
{
    // Gives path, kind and options in one argument. The message has a comma of its own, and the
    // test expects it back whole, so splitting at each comma would cut it short.
    NexoraSim sim({"--fault", "Karyawan/getAll=status_false,count=1,message=Sedang pemeliharaan, coba lagi nanti."});
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    // The rule names another path, so signing in does not use up its single count.
    const QString token = tokenOf(QStringLiteral("admin"), QStringLiteral("admin123"), &sim);
    const FormFields fields = {{"company", kCompany}};

    const Answer refused = post(QStringLiteral("Karyawan/getAll"), fields, Token::Valid, kCompany, &sim, token);
    QCOMPARE(refused.json()[QStringLiteral("status")], QJsonValue(false));
    QCOMPARE(refused.json()[QStringLiteral("message")].toString(),
             QStringLiteral("Sedang pemeliharaan, coba lagi nanti."));
    const Answer next = post(QStringLiteral("Karyawan/getAll"), fields, Token::Valid, kCompany, &sim, token);
    QCOMPARE(next.json()[QStringLiteral("status")], QJsonValue(true));
    QCOMPARE(sim.stop(), 0);
}

// Sends one booking search and one login, then checks how the log describes them and that it hides
// their secrets.
void TestNexoraSim::requestLog()
{
    const QJsonArray before = m_sim->requests();
    // The login in init() may already be in the log. Starting after the last sequence number
    // leaves out whatever came before this test.
    const qint64 since = before.isEmpty() ? 0 : before.last()[QStringLiteral("seq")].toInteger();

    // The customer name contains a space, an ampersand, an equals sign and a percent sign, so the
    // log matches only if the server decodes the fields properly.
    const FormFields fields = {{"company", kCompany}, {"prj_id", "7"},      {"book_no", ""},
                               {"is_periode", "0"},   {"tanggal_awal", ""}, {"cus_nm", "Ani & Budi = 100%"}};
    QNetworkRequest request(m_sim->apiUrl(QStringLiteral("Booking/getAll")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setRawHeader("X-QRV-Company-Code", kCompany.toUtf8());
    // A header that the other requests do not send, to show that the log keeps headers as they
    // came.
    request.setRawHeader("Access-Device", "w");
    QCOMPARE(finish(m_nam.post(request, formBody(fields))).http, 200);
    QCOMPARE(login(kCompany, QStringLiteral("kasir"), md5(kKasirPassword)).http, 200);

    // Taken as the whole answer instead of through requests(), because its full text is searched
    // for secrets at the end.
    const QJsonObject raw = m_sim->control("GET", QStringLiteral("requests?since=%1").arg(since)).object();
    const QJsonArray log = raw[QStringLiteral("requests")].toArray();
    // Just the two requests made above: control calls, such as the one that fetched the log, must
    // not show up in it.
    QCOMPARE(log.size(), 2);

    const QJsonObject list = log[0].toObject();
    QCOMPARE(list[QStringLiteral("method")].toString(), QStringLiteral("POST"));
    QCOMPARE(list[QStringLiteral("target")].toString(), QStringLiteral("/api/Booking/getAll"));
    QCOMPARE(list[QStringLiteral("route")].toString(), QStringLiteral("Booking/getAll"));
    QCOMPARE(list[QStringLiteral("multipart")], QJsonValue(false));
    QCOMPARE(toFields(list[QStringLiteral("fields")].toArray()), fields);
    QCOMPARE(headerOf(list, QStringLiteral("Access-Device")), QStringLiteral("w"));
    QCOMPARE(headerOf(list, QStringLiteral("X-QRV-Company-Code")), kCompany);
    // Only the token is masked; the scheme in front of it stays readable.
    QCOMPARE(headerOf(list, QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kMasked);
    QCOMPARE(list[QStringLiteral("checks")][QStringLiteral("token")].toString(), QStringLiteral("valid"));
    QCOMPARE(list[QStringLiteral("checks")][QStringLiteral("user")].toString(), QStringLiteral("kasir"));
    QCOMPARE(list[QStringLiteral("status")].toInt(), 200);

    const QJsonObject signIn = log[1].toObject();
    QCOMPARE(signIn[QStringLiteral("multipart")], QJsonValue(true));
    // The password hash is masked as well, while company and user name stay, in the order they
    // were sent.
    const FormFields loginFields = {{"company", kCompany}, {"uname", "kasir"}, {"passwd", kMasked}};
    QCOMPARE(toFields(signIn[QStringLiteral("fields")].toArray()), loginFields);
    QCOMPARE(signIn[QStringLiteral("checks")][QStringLiteral("login")].toString(), QStringLiteral("accepted"));

    // Neither the token nor the password hash leaves the server.
    const QByteArray text = QJsonDocument(raw).toJson();
    QVERIFY(!text.contains(m_token.toUtf8()));
    QVERIFY(!text.contains(md5(kKasirPassword)));

    // Route and start are applied together: without the start, the login from init() could be
    // counted too.
    QCOMPARE(m_sim->requests(QStringLiteral("Welcome/login"), since).size(), 1);
}

// The counterpart of requestLog(): with the option given, the hash and the token must appear in
// the log as they were sent.
void TestNexoraSim::logSecretsOption()
{
    NexoraSim sim({"--log-secrets"});
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    const QString token = tokenOf(QStringLiteral("marketing"), QStringLiteral("marketing123"), &sim);
    QCOMPARE(post(QStringLiteral("Tag/getAll"), {{"company", kCompany}}, Token::Valid, kCompany, &sim, token).http,
             200);

    const QJsonArray log = sim.requests();
    // The server is new, so the log can be counted from its beginning: the login first, then the
    // tag request.
    QCOMPARE(log.size(), 2);
    // Index 2 is `passwd`, the third field login() sends. What appears is the hash, as the
    // password itself does not go over the wire.
    QCOMPARE(toFields(log[0][QStringLiteral("fields")].toArray()).value(2).second,
             QString::fromLatin1(md5(QStringLiteral("marketing123"))));
    QCOMPARE(headerOf(log[1].toObject(), QStringLiteral("Authorization")), QStringLiteral("Bearer ") + token);
    QCOMPARE(sim.stop(), 0);
}

// Changes a published file behind the cache and checks when a client sees the old copy and when
// the new one.
void TestNexoraSim::updateHostCaching()
{
    QFile manifest(m_updateDir.filePath(QStringLiteral("version.json")));
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(R"({"versi":"1.4.0","build":12,"url":"x","sha256":"y"})");
    manifest.close();

    // This first request also puts version 1.4.0 into the cache, which the later steps depend on.
    const Answer first = get(m_sim->updateUrl(QStringLiteral("version.json")));
    QCOMPARE(first.http, 200);
    QCOMPARE(first.json()[QStringLiteral("versi")].toString(), QStringLiteral("1.4.0"));
    QVERIFY(first.header("Cache-Control").contains("max-age="));
    const QByteArray etag = first.header("ETag");
    QVERIFY(!etag.isEmpty());

    // Truncating matters because the new text is one character shorter, and a leftover from the
    // old file would make the JSON invalid.
    QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
    manifest.write(R"({"versi":"1.5.0","build":1,"url":"x","sha256":"y"})");
    manifest.close();

    // The edge keeps its copy unless the client asks past it.
    const Answer cached = get(m_sim->updateUrl(QStringLiteral("version.json")));
    QCOMPARE(cached.json()[QStringLiteral("versi")].toString(), QStringLiteral("1.4.0"));
    QCOMPARE(cached.header("X-Cache"), QByteArray("HIT"));
    const Answer fresh = get(m_sim->updateUrl(QStringLiteral("version.json")), {{"Cache-Control", "no-cache"}});
    QCOMPARE(fresh.http, 200);
    QCOMPARE(fresh.json()[QStringLiteral("versi")].toString(), QStringLiteral("1.5.0"));

    // Carries the tag of the current file and asks past the cache, so the comparison is made with
    // the file as it is now. A match gives 304 and no body.
    const Answer unchanged = get(m_sim->updateUrl(QStringLiteral("version.json")),
                                 {{"Cache-Control", "no-cache"}, {"If-None-Match", fresh.header("ETag")}});
    QCOMPARE(unchanged.http, 304);
    QVERIFY(unchanged.body.isEmpty());

    QCOMPARE(get(m_sim->updateUrl(QStringLiteral("salvaro-9.9.9.zip"))).http, 404);
}

// Downloads the same archive three times: as it is, without a length, and cut short.
void TestNexoraSim::updateArchiveWithoutLength()
{
    QByteArray archive;
    // Fills the archive with a fixed pattern: 0, 138, 25 and so on, each byte below 251. It
    // repeats every 251 bytes, which does not line up with the usual block sizes, so a lost or
    // doubled block shows in the comparison. The largest product, 395942081, fits an int.
    for (int i = 0; i < 50000; ++i)
        archive.append(static_cast<char>((i * 7919) % 251));
    // The plus sign in the name is part of the test: it must reach the server as a plus and not be
    // read as a space.
    QFile file(m_updateDir.filePath(QStringLiteral("salvaro-1.4.0+12.zip")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(archive);
    file.close();
    const QUrl url = m_sim->updateUrl(QStringLiteral("salvaro-1.4.0+12.zip"));

    const Answer whole = get(url);
    QCOMPARE(whole.http, 200);
    QCOMPARE(whole.body, archive);
    // Shows that the length is normally announced, so that its absence in the next step is the
    // work of the fault.
    QCOMPARE(whole.header("Content-Length"), QByteArray::number(archive.size()));

    // The star lets the rule match whichever file is fetched from the update host.
    QVERIFY(m_sim->addFault({{"path", "update/*"}, {"kind", "no_length"}, {"count", 1}}));
    const Answer chunked = get(url);
    QCOMPARE(chunked.http, 200);
    QCOMPARE(chunked.body, archive);
    // The body still arrives complete, so a client can tell the end of the data without knowing
    // the size beforehand.
    QVERIFY(!chunked.hasHeader("Content-Length"));

    QVERIFY(m_sim->addFault({{"path", "update/*"}, {"kind", "truncate"}, {"count", 1}}));
    const Answer cut = get(url);
    // The client must notice the early end by itself: the transfer fails and fewer bytes arrive
    // than the file holds.
    QVERIFY(cut.error != QNetworkReply::NoError);
    QVERIFY(cut.body.size() < archive.size());
}

// Stores a booking, stops the server and starts another on the same state file, which must know
// both the booking and the session.
void TestNexoraSim::stateSurvivesRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file does not exist yet, so the first start also shows that a missing state file is
    // accepted.
    const QString state = dir.filePath(QStringLiteral("nexora-state.json"));
    const QStringList arguments = {"--today", "2025-03-10", "--state", state};

    QString id;
    QString nomor;
    QString token;
    {
        // Kept in its own block so that the first server is stopped and destroyed before the
        // second opens the same file.
        NexoraSim sim(arguments);
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        token = tokenOf(QStringLiteral("admin"), QStringLiteral("admin123"), &sim);
        const FormFields form = sim.exampleBooking();
        nomor = value(form, QStringLiteral("book_no"));
        const Answer created = post(QStringLiteral("Booking/create"), form, Token::Valid, kCompany, &sim, token);
        QCOMPARE(created.http, 200);
        id = created.json()[QStringLiteral("book_id")].toString();
        // The clean stop comes before the file is looked at, so the server has had its chance to
        // write it.
        QCOMPARE(sim.stop(), 0);
    }
    QVERIFY(QFile::exists(state));
    // No temporary file may stay behind next to the finished one.
    QVERIFY(!QFile::exists(state + QStringLiteral(".tmp")));

    NexoraSim again(arguments);
    QString error;
    QVERIFY2(again.start(&error), qPrintable(error));
    // The session outlives the restart too, as it does on the real server.
    const Answer detail = post(QStringLiteral("Booking/getById"), {{"company", kCompany}, {"book_id", id}},
                               Token::Valid, kCompany, &again, token);
    QCOMPARE(detail.http, 200);
    // The number was read from the form before the restart, so it can only match if the second
    // server loaded the booking.
    QCOMPARE(detail.json()[QStringLiteral("booking")][0][QStringLiteral("book_no")].toString(), nomor);
    QCOMPARE(again.stop(), 0);
}

// Here the login is the only thing that changes the state, so it has to be saved by itself and not
// just along with a booking.
void TestNexoraSim::tokenSurvivesRestartBeforeAnyBooking()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList arguments = {"--today", "2025-03-10", "--state", dir.filePath(QStringLiteral("state.json"))};
    const FormFields tags = {{"company", kCompany}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}};

    QString token;
    {
        NexoraSim sim(arguments);
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        token = tokenOf(QStringLiteral("admin"), QStringLiteral("admin123"), &sim);
        QVERIFY(!token.isEmpty());
        QCOMPARE(sim.stop(), 0);
    }
    NexoraSim again(arguments);
    QString error;
    QVERIFY2(again.start(&error), qPrintable(error));
    const Answer a = post(QStringLiteral("Tag/getAll"), tags, Token::Valid, kCompany, &again, token);
    QCOMPARE(a.http, 200);
    QCOMPARE(a.json()[QStringLiteral("status")], QJsonValue(true));
    QCOMPARE(again.stop(), 0);
}

// Runs the usual login and request over TLS, then checks that plain HTTP fails on that port and
// that a bad certificate path stops the program.
void TestNexoraSim::servesHttps()
{
    QTemporaryDir dir;
    // Also makes this process trust the new certificate, without which the requests below would
    // fail at the handshake.
    const QStringList tls = NexoraSim::tlsArguments(dir.path());
    QVERIFY2(!tls.isEmpty(), "openssl made no certificate");
    NexoraSim sim(QStringList {"--today", "2025-03-10"} + tls);
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    // Shows that the address builder follows the TLS arguments; otherwise the requests below would
    // go out unencrypted.
    QCOMPARE(sim.apiUrl(QStringLiteral("Tag/getAll")).scheme(), QStringLiteral("https"));
    const QString token = tokenOf(QStringLiteral("admin"), QStringLiteral("admin123"), &sim);
    QVERIFY(!token.isEmpty());
    const Answer tags = post(QStringLiteral("Tag/getAll"),
                             {{"company", kCompany}, {"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}},
                             Token::Valid, kCompany, &sim, token);
    QCOMPARE(tags.http, 200);
    QCOMPARE(tags.json()[QStringLiteral("status")], QJsonValue(true));
    // Plain HTTP on the same port gets no answer.
    QUrl plain = sim.apiUrl(QStringLiteral("Tag/getAll"));
    // Only the scheme changes, so the request goes to the same host and port.
    plain.setScheme(QStringLiteral("http"));
    QCOMPARE(get(plain).http, 0);
    QCOMPARE(sim.stop(), 0);

    QProcess broken;
    // Run directly, since a NexoraSim would wait for a port that is not going to be announced. The
    // last of the TLS arguments has to be the key file, so this pairs a good key with a
    // certificate that does not exist.
    broken.start(NexoraSim::program(),
                 {"--port", "0", "--tls-cert", dir.filePath(QStringLiteral("nope.pem")), "--tls-key", tls.last()});
    QVERIFY(broken.waitForFinished(15000));
    // Exit code 1 is for a start that failed; arguments that are wrong in themselves give 2, as
    // invalidOptions() checks.
    QCOMPARE(broken.exitCode(), 1);
    QVERIFY(broken.readAllStandardError().startsWith("nexora-sim: cannot load the certificate"));
}

void TestNexoraSim::invalidOptions_data()
{
    QTest::addColumn<QStringList>("arguments");

    // This row and the next check that the server refuses to listen beyond the local machine, for
    // one outside address and for the wildcard.
    QTest::newRow("address off loopback") << QStringList {"--listen", "192.0.2.10"};
    QTest::newRow("any address") << QStringList {"--listen", "0.0.0.0"};
    QTest::newRow("scale not a number") << QStringList {"--scale", "banyak"};
    // The kind is checked when the program starts, so a typing error does not wait for the first
    // matching request to show up.
    QTest::newRow("unknown fault kind") << QStringList {"--fault", "Tag/getAll=meledak"};
    QTest::newRow("unknown option") << QStringList {"--verbos"};
    QTest::newRow("certificate without its key") << QStringList {"--tls-cert", "cert.pem"};
}

void TestNexoraSim::invalidOptions()
{
    QFETCH(QStringList, arguments);

    QProcess process;
    // Port 0 comes first, so that a server which wrongly accepted the option would take a free
    // port. It would then keep running, and the wait below would fail.
    process.start(NexoraSim::program(), QStringList {"--port", "0"} + arguments);
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    // Standard output is where a start announces its port, so it must stay empty; the complaint
    // goes to the error output with the program's name in front.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(process.readAllStandardError().startsWith("nexora-sim: "));
}

// Help that was asked for is a success: it goes to standard output with exit code 0, unlike the
// usage errors above.
void TestNexoraSim::helpPrintsUsage()
{
    QProcess process;
    process.start(NexoraSim::program(), {"--help"});
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray usage = process.readAllStandardOutput();
    // The option text doubles as the failure message, so a missing one is named in the report.
    for (const char *option : {"--port", "--prefix", "--seed", "--scale", "--state", "--kasir-password",
                               "--admin-password", "--marketing-password", "--fault", "--update-dir"})
        QVERIFY2(usage.contains(option), option);
}

// Supplies main() with an event loop but no window system, so the tests also run on a machine
// without a display.
QTEST_GUILESS_MAIN(TestNexoraSim)
#include "tst_nexora_sim.moc"
