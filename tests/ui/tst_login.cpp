/*
 * Drives LoginController against a simulated server and an in-memory credential store, both
 * installed process-wide once for the whole class. Each test fills in the fields and calls submit,
 * then waits for the masuk signal or for busy to clear, because the answer arrives through the
 * event loop. What is checked right after submit is the part that must happen at once, such as
 * validation. The simulator's request log shows what was really sent, and its faults stand in for
 * a slow, broken or cut connection.
 */
#include "bantu.h"
#include "config.h"
#include "login_controller.h"
#include "nexorasim.h"
#include "pesan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TstLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void awal();
    void hurufBesar();
    void validasi_data();
    void validasi();
    void berhasilDenganRapikan();
    void satuLoginSaja();
    void gagal_data();
    void gagal();
    void tidakTerhubung();
    void sesiTidakDiingat_data();
    void sesiTidakDiingat();

private:
    // One simulator serves every test, so request counts are compared with a count taken just
    // before, not with zero.
    NexoraSim m_sim;
    // Installed by pointer as the global store, so it has to outlive every controller that uses
    // it.
    KredensialMemori m_kunci;
};

void TstLogin::initTestCase()
{
    QString galat;
    QVERIFY2(m_sim.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(m_sim.apiUrl(QString())));
    CredentialStore::setInstance(&m_kunci);
    // Kept short for the silent store in sesiTidakDiingat: signing in must still finish within the
    // default five seconds of QTRY_COMPARE.
    CredentialStore::setBatasWaktu(std::chrono::milliseconds(200));
}

void TstLogin::init()
{
    // Runs before every test and every data row. A failed check leaves its test early, so faults
    // and refusals are undone here rather than at the end of each test.
    m_sim.clearFaults();
    m_kunci.tolakTulis = false;
    m_kunci.jawab();
}

void TstLogin::cleanupTestCase()
{
    // Takes the pointer back before the member it refers to is destroyed.
    CredentialStore::setInstance(nullptr);
}

void TstLogin::awal()
{
    LoginController c;
    // A new controller already holds a company code; later tests rely on this and set only the
    // username and password.
    QCOMPARE(c.company(), u"QTN"_s);
    QVERIFY(c.username().isEmpty());
    QVERIFY(c.password().isEmpty());
    QVERIFY(!c.busy());
    QVERIFY(c.sandiTersembunyi());
    c.tukarSandi();
    QVERIFY(!c.sandiTersembunyi());
}

void TstLogin::hurufBesar()
{
    LoginController c;
    c.setCompany(u"qtn"_s);
    // Read back without submitting, so the conversion to capitals has to happen in the setter
    // itself.
    QCOMPARE(c.company(), u"QTN"_s);
}

void TstLogin::validasi_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("galat"); // company, username, password
    // All three fields are reported in one attempt, not just the first one found empty. In the
    // other rows an empty string means that the field has no error.
    QTest::newRow("semua kosong") << QString() << QString() << QString()
                                  << QStringList{u"Kode perusahaan wajib diisi"_s, u"Username wajib diisi"_s,
                                                 u"Password wajib diisi"_s};
    QTest::newRow("kode hanya spasi") << u"   "_s << u"kasir"_s << u"x"_s
                                      << QStringList{u"Kode perusahaan wajib diisi"_s, QString(), QString()};
    QTest::newRow("username hanya spasi") << u"QTN"_s << u"  "_s << u"x"_s
                                          << QStringList{QString(), u"Username wajib diisi"_s, QString()};
}

void TstLogin::validasi()
{
    QFETCH(QString, company);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QStringList, galat);
    const qsizetype sebelum = m_sim.requests(u"Welcome/login"_s).size();
    LoginController c;
    c.setCompany(company);
    c.setUsername(username);
    c.setPassword(password);
    c.submit();
    // Checked without waiting: validation has to finish inside submit.
    QCOMPARE(QStringList({c.galatCompany(), c.galatUsername(), c.galatPassword()}), galat);
    QVERIFY(!c.busy());
    // An unchanged count shows that invalid input was stopped before any request was sent.
    QCOMPARE(m_sim.requests(u"Welcome/login"_s).size(), sebelum);
}

void TstLogin::berhasilDenganRapikan()
{
    LoginController c;
    QSignalSpy masuk(&c, &LoginController::masuk);
    // The spaces and small letters must be gone both from the session and from the request: " qtn
    // " becomes "QTN" and "  kasir " becomes "kasir".
    c.setCompany(u" qtn "_s);
    c.setUsername(u"  kasir "_s);
    c.setPassword(u"kasir123"_s);
    c.submit();
    QVERIFY(c.busy());
    QTRY_COMPARE(masuk.size(), 1);
    QVERIFY(!c.busy());
    QVERIFY(c.galat().isEmpty());
    const UserSession s = masuk.first().first().value<UserSession>();
    QCOMPARE(s.username, u"kasir"_s);
    QCOMPARE(s.company, u"QTN"_s);
    const QJsonArray log = m_sim.requests(u"Welcome/login"_s);
    QJsonObject f;
    // The log keeps form fields as [name, value] pairs; they are gathered into an object for
    // lookup by name. last() is used because earlier tests may have logged logins of their own.
    for (const auto &p : log.last().toObject().value(u"fields"_s).toArray())
        f.insert(p.toArray().at(0).toString(), p.toArray().at(1));
    QCOMPARE(f.value(u"company"_s).toString(), u"QTN"_s);
    QCOMPARE(f.value(u"uname"_s).toString(), u"kasir"_s);
}

void TstLogin::satuLoginSaja()
{
    // Holds the first answer back for 400 ms, so the second and third submit arrive while the
    // first is still running.
    QVERIFY(m_sim.addFault(QJsonObject{{u"path"_s, u"Welcome/login"_s}, {u"kind"_s, u"delay"_s},
                                        {u"delay_ms"_s, 400}, {u"count"_s, 1}}));
    const qsizetype sebelum = m_sim.requests(u"Welcome/login"_s).size();
    LoginController c;
    QSignalSpy masuk(&c, &LoginController::masuk);
    c.setUsername(u"kasir"_s);
    c.setPassword(u"kasir123"_s);
    c.submit();
    c.submit();
    c.submit();
    QTRY_COMPARE(masuk.size(), 1);
    // Leaves time for a surplus signal to arrive; without the pause, a second one just behind the
    // first would go unnoticed.
    QTest::qWait(50);
    QCOMPARE(masuk.size(), 1);
    QCOMPARE(m_sim.requests(u"Welcome/login"_s).size(), sebelum + 1);
}

void TstLogin::gagal_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("pesan"); // empty: the server's own message, not checked word for word
    // No fault is set: the simulator itself refuses the password, and only the presence of a
    // message is checked.
    QTest::newRow("password salah") << u"salah"_s << QJsonObject() << QString();
    QTest::newRow("html 500") << u"kasir123"_s
                              << QJsonObject{{u"path"_s, u"Welcome/login"_s}, {u"kind"_s, u"html"_s},
                                             {u"status"_s, 500}}
                              << u"Respon server tidak valid (HTTP 500)."_s;
    QTest::newRow("terputus") << u"kasir123"_s
                              << QJsonObject{{u"path"_s, u"Welcome/login"_s}, {u"kind"_s, u"drop"_s}}
                              << u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s;
}

void TstLogin::gagal()
{
    QFETCH(QString, password);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, pesan);
    if (!fault.isEmpty())
        QVERIFY(m_sim.addFault(fault));
    LoginController c;
    QSignalSpy masuk(&c, &LoginController::masuk);
    c.setUsername(u"kasir"_s);
    c.setPassword(password);
    c.submit();
    // Waits on busy because a failed login sends no masuk signal to wait for.
    QTRY_VERIFY(!c.busy());
    QCOMPARE(masuk.size(), 0);
    QVERIFY(!c.galat().isEmpty());
    if (!pesan.isEmpty())
        QCOMPARE(c.galat(), pesan);
    // The fields stay as typed, ready for another try.
    QCOMPARE(c.username(), u"kasir"_s);
    // Clearing the password after a failure would break this check.
    QCOMPARE(c.password(), password);
}

void TstLogin::tidakTerhubung()
{
    const QUrl asli = config::apiUrl();
    QVERIFY(config::setApiUrl(QUrl(u"http://127.0.0.1:9/api"_s)));
    LoginController c;
    c.setUsername(u"kasir"_s);
    // A single space counts as a password, unlike in the other two fields: the attempt gets past
    // validation and fails only at the connection.
    c.setPassword(u" "_s);
    c.submit();
    QTRY_VERIFY(!c.busy());
    QCOMPARE(c.galat(), u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s);
    // The address is process-wide, so the simulator's is put back for the tests that follow.
    QVERIFY(config::setApiUrl(asli));
}

void TstLogin::sesiTidakDiingat_data()
{
    QTest::addColumn<bool>("bisu");
    QTest::newRow("ditolak") << false;
    QTest::newRow("tidak-menjawab") << true;
}

// The user is signed in all the same, and told that the next start will ask again.
void TstLogin::sesiTidakDiingat()
{
    QFETCH(bool, bisu);
    // Exactly one flag is set per row: the store either refuses the write or does not answer.
    m_kunci.tolakTulis = !bisu;
    m_kunci.bisu = bisu;
    LoginController c;
    QSignalSpy masuk(&c, &LoginController::masuk);
    QSignalSpy pesan(Pesan::instance(), &Pesan::muncul);
    c.setUsername(u"admin"_s);
    c.setPassword(u"admin123"_s);
    c.submit();
    QTRY_COMPARE(masuk.size(), 1);
    // Checked without a further wait, so the notice has to be out by the time the sign-in is seen,
    // and only once.
    QCOMPARE(pesan.size(), 1);
    QCOMPARE(pesan.first().first().toString(), LoginController::pesanTidakDiingat());
}

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
