/*
 * Drives the Nexora client, the login service, the updater and the shared master data against a
 * NexoraSim server, and checks both the results and the requests the simulator recorded.
 * initTestCase points the configuration, the local data folder and the credential store at test
 * doubles and logs in once; the session it gets feeds nearly every later request through api(). A
 * typical test adds a fault to the simulator, runs a task to its end with tunggu or pesanGagal,
 * then compares the result, the message, the stored file or the request log. Recorded requests and
 * stored answers pile up from test to test, so counts are compared as differences and the newest
 * request is read with last(). Faults are cleared before each test and data row.
 */
#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "folder_kecil.h"
#include "local_store.h"
#include "master_data.h"
#include "nexora_api.h"
#include "nexorasim.h"
#include "updater.h"
#include "uji.h"

#include <QCoroTask>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs a task to its end and gives back the message of the exception it ended with.
template<typename T>
QString pesanGagal(QCoro::Task<T> &&task)
{
    // The result falls into three groups that cannot be confused: the bare message of a
    // PesanException, the text of another std::exception behind "lain: ", or the marker
    // "<berhasil>" when nothing was thrown. A test that expects a message therefore also fails
    // when the task succeeds or ends with an unexpected kind of exception.
    try {
        tunggu(std::move(task));
    } catch (const PesanException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("lain: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("<berhasil>");
}

// The simulator records a form as an array of [name, value] pairs. The first pair with the name
// wins, and a missing field gives "<tidak ada>", so a field that was never sent differs from one
// sent empty.
QString nilaiField(const QJsonObject &req, const QString &nama)
{
    for (const QJsonValue &f : req[QStringLiteral("fields")].toArray())
        if (f.toArray().at(0).toString() == nama)
            return f.toArray().at(1).toString();
    return QStringLiteral("<tidak ada>");
}

// Must stay equal to what fetchTagUnit sends: the cache tests build the name of its stored file
// from these parameters, and a differing value would make them wait for a file that never appears.
// "company" is not in here because the cache key takes it separately.
const FormFields paramTag{{"tag_id", ""}, {"tag_title", ""}, {"modul", "unit_stock"}};

// One request of the client, started on the client given.
using MintaApi = std::function<QCoro::Task<void>(const NexoraApi &)>;

} // namespace

// Lets Qt Test keep the std::function in a data column; permintaanLepasDariKlien fetches it back
// from there.
Q_DECLARE_METATYPE(MintaApi)

class TstNexoraApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before the tests, init before each test function and each
    // data row, and cleanupTestCase at the end. The tests run in the order declared here, and a
    // slot ending in _data fills the table of the test with the same name.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loginDanPermintaan();
    void loginGagal_data();
    void loginGagal();
    void loginTanpaPenyimpanan_data();
    void loginTanpaPenyimpanan();
    void jawabanSalah_data();
    void jawabanSalah();
    void daftarSalah_data();
    void daftarSalah();
    void latin1TanpaCharset();
    void waktuHabis();
    void lewatHttps();
    void cacheDanOffline();
    void ditolakTidakMenggantiCache();
    void jawabanBesarLewatBerkas();
    void nomorBookingTanpaCache();
    void buatBooking();
    void buatBookingGagal_data();
    void buatBookingGagal();
    void daftarDanDetailBooking();
    void detailDuaBentuk_data();
    void detailDuaBentuk();
    void permintaanLepasDariKlien_data();
    void permintaanLepasDariKlien();
    void jabatan();
    void masterDataBerbagi();
    void masterDataUlangSetelahGagal();

private:
    // Builds a new client on each call, so a test never inherits anything held in an earlier
    // client object; what the tests do share is the session, the stored answers and the simulator.
    [[nodiscard]] NexoraApi api() const { return NexoraApi(m_session); }
    // The log is not emptied between tests, so callers take the count first and compare it with
    // the count afterwards.
    int jumlahPermintaan(const QString &route) { return int(m_sim->requests(route).size()); }

    // Created in initTestCase, since the simulator can only be started and asked for its address
    // there.
    std::unique_ptr<NexoraSim> m_sim;
    QTemporaryDir m_dir;
    // Handed to CredentialStore by address, so it has to outlive every use made through that
    // class; cleanupTestCase takes the address back before this object dies.
    KredensialMemori m_store;
    // The cashier's session from initTestCase. Tests that need another token, user or company
    // change a copy, because later tests still log their requests under this one.
    UserSession m_session;
};

void TstNexoraApi::initTestCase()
{
    // loginDanPermintaan reads the password field and the bearer token back from the requests this
    // simulator records.
    m_sim = std::make_unique<NexoraSim>(QStringList{QStringLiteral("--log-secrets")});
    QString galat;
    QVERIFY2(m_sim->start(&galat), qPrintable(galat));
    // The address is known only after start(). Asking for an empty path gives the base address,
    // and its trailing slash is removed before it is stored.
    QVERIFY(config::setApiUrl(m_sim->apiUrl(QString()).adjusted(QUrl::StripTrailingSlash)));
    QVERIFY(config::setWebOrigin(QStringLiteral("https://erp.contoh.id")));
    // The data folder and the credential store must be replaced before the login below, because a
    // login writes the session into the store and reads write their answers into the folder.
    localstore::setDirektoriData(m_dir.path());
    CredentialStore::setInstance(&m_store);

    const HasilLogin h = tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("kasir"),
                                                            QStringLiteral("kasir123")));
    m_session = h.session;
}

void TstNexoraApi::init()
{
    // A fault without "count" keeps acting on every matching request, as cacheDanOffline relies
    // on, so one left over would break the next test or row.
    m_sim->clearFaults();
}

void TstNexoraApi::cleanupTestCase()
{
    tunggu(localstore::_serial([] {})); // queued cache writes land before the folder goes
    // The store is a member of this object; the pointer is dropped before the member is destroyed.
    CredentialStore::setInstance(nullptr);
}

void TstNexoraApi::loginDanPermintaan()
{
    QVERIFY(!m_session.token.isEmpty());
    QCOMPARE(m_session.company, "QTN");
    QCOMPARE(m_session.username, "kasir");
    QVERIFY(!m_session.idKaryawan.isEmpty());
    // The login itself saves the session under namaSesi, and loadSession has to give back an equal
    // one, so no field that takes part in the comparison may be lost on the way.
    QVERIFY(m_store.isi.contains(AuthService::namaSesi));
    QCOMPARE(tunggu(AuthService().loadSession()), std::optional<UserSession>(m_session));

    const QJsonObject login = m_sim->requests(QStringLiteral("Welcome/login")).last().toObject();
    QVERIFY(login[QStringLiteral("multipart")].toBool());
    // The password leaves the client as the lower-case hex of its MD5 digest, never as typed; the
    // simulator must see exactly that text.
    QCOMPARE(nilaiField(login, QStringLiteral("passwd")),
             QString::fromLatin1(QCryptographicHash::hash("kasir123", QCryptographicHash::Md5).toHex()));

    // A read carries the session headers and sends "company" first, even when a caller names it.
    tunggu(api()._json(QStringLiteral("Tag/getAll"), FormFields{{"modul", "unit_stock"}, {"company", "QTN"}}));
    const QJsonObject req = m_sim->requests(QStringLiteral("Tag/getAll")).last().toObject();
    const QJsonArray fields = req[QStringLiteral("fields")].toArray();
    QCOMPARE(fields.at(0).toArray().at(0).toString(), "company");
    QCOMPARE(fields.at(1).toArray().at(0).toString(), "modul");
    // The caller above named two fields, one of them "company". Two recorded fields, company and
    // then modul, prove that the client's own "company" replaced the caller's instead of being
    // sent beside it.
    QCOMPARE(fields.size(), 2);
    // Header names are matched without regard to case in HTTP, so they are lowered before the
    // comparison; the values keep their case.
    QStringList headers;
    for (const QJsonValue &h : req[QStringLiteral("headers")].toArray())
        headers << h.toArray().at(0).toString().toLower() + u'=' + h.toArray().at(1).toString();
    QVERIFY(headers.contains(QStringLiteral("authorization=Bearer ") + m_session.token));
    QVERIFY(headers.contains(QStringLiteral("x-qrv-company-code=QTN")));
    QVERIFY(headers.contains(QStringLiteral("origin=https://erp.contoh.id")));
    // The referer is the configured web origin with a slash added, while the origin header carries
    // it without one.
    QVERIFY(headers.contains(QStringLiteral("referer=https://erp.contoh.id/")));
    QVERIFY(headers.contains(QStringLiteral("access-device=w")));
}

void TstNexoraApi::loginGagal_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("pesan");
    // An empty expected message means that the wording is left to the server: loginGagal then only
    // asks that there is a message and that it came as a PesanException.
    QTest::newRow("sandi-salah") << "QTN" << "salah" << QJsonObject() << "";
    QTest::newRow("bukan-json") << "QTN" << "kasir123"
                                << QJsonObject{{"path", "Welcome/login"}, {"kind", "not_json"}}
                                << "Respon server tidak valid (HTTP 200).";
    QTest::newRow("html-500") << "QTN" << "kasir123"
                              << QJsonObject{{"path", "Welcome/login"}, {"kind", "html"}, {"status", 500}}
                              << "Respon server tidak valid (HTTP 500).";
    QTest::newRow("putus") << "QTN" << "kasir123" << QJsonObject{{"path", "Welcome/login"}, {"kind", "drop"}}
                           << "Tidak dapat terhubung ke server. Periksa koneksi internet Anda.";
    // A refusal without a message falls back to a text of the login's own; the same refusal of a
    // read gives "Permintaan ditolak server." in jawabanSalah.
    QTest::newRow("ditolak-tanpa-pesan")
        << "QTN" << "kasir123" << QJsonObject{{"path", "Welcome/login"}, {"kind", "status_false"}} << "Login gagal.";
}

void TstNexoraApi::loginGagal()
{
    QFETCH(QString, company);
    QFETCH(QString, password);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, pesan);
    if (!fault.isEmpty())
        QVERIFY(m_sim->addFault(fault));
    // Taken before the attempt, so the comparison at the end holds whatever an earlier test left
    // in the store.
    const QString sebelum = m_store.isi.value(AuthService::namaSesi);
    const QString hasil = pesanGagal(AuthService().login(company, QStringLiteral("kasir"), password));
    // Three results are ruled out here: an empty message, the marker for success, and the "lain"
    // prefix of an exception that is not meant for the user.
    if (pesan.isEmpty())
        QVERIFY2(!hasil.isEmpty() && hasil != u"<berhasil>" && !hasil.startsWith(u"lain"), qPrintable(hasil));
    else
        QCOMPARE(hasil, pesan);
    QCOMPARE(m_store.isi.value(AuthService::namaSesi), sebelum); // a failed login keeps the stored session
}

void TstNexoraApi::loginTanpaPenyimpanan_data()
{
    QTest::addColumn<bool>("bisu");
    // false makes the store fail at once, true makes it stay silent, so that the login has to give
    // up waiting.
    QTest::newRow("tanpa-layanan") << false;
    QTest::newRow("tidak-menjawab") << true;
}

// A login must succeed even when the session cannot be saved. It then reports diingat as false,
// the session lives in memory until logout, and a write that was still waiting must not bring it
// back afterwards.
void TstNexoraApi::loginTanpaPenyimpanan()
{
    QFETCH(bool, bisu);
    const auto batas = CredentialStore::batasWaktu();
    // The silent row waits out this limit, so it is cut to 200 ms. The guard puts the old limit
    // back and answers calls still waiting, also when a check leaves the test early.
    CredentialStore::setBatasWaktu(std::chrono::milliseconds(200));
    const auto pulihkan = qScopeGuard([&] {
        m_store.jawab();
        CredentialStore::setBatasWaktu(batas);
    });
    // Exactly one of the two defects is on in each row.
    m_store.rusak = !bisu;
    m_store.bisu = bisu;
    const HasilLogin h = tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("admin"),
                                                            QStringLiteral("admin123")));
    // The store works again before the logout, so in the first row the removal is not met by the
    // same failure as the write.
    m_store.rusak = false;
    QVERIFY(!h.diingat);
    QCOMPARE(h.session.username, "admin");
    // Kept for the rest of this run.
    QCOMPARE(tunggu(AuthService().loadSession())->username, "admin");
    tunggu(AuthService().logout());
    // Logging out has to forget the copy in memory too, or loadSession would still return the
    // admin.
    QVERIFY(!tunggu(AuthService().loadSession()).has_value());
    // A store that answers at last gets the write and then the removal: nothing stays behind.
    m_store.jawab();
    // Calls already started in the store finish later, so the test polls until none is running
    // before it looks at what is left.
    QTRY_COMPARE(m_store.berjalan, 0);
    QVERIFY(!m_store.isi.contains(AuthService::namaSesi));
    // The admin's login and logout removed the entry of the shared session; it is put back in its
    // stored JSON form so the store looks as it did after initTestCase.
    m_store.isi.insert(AuthService::namaSesi, QString::fromStdString(m_session.toJson().dump()));
}

void TstNexoraApi::jawabanSalah_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("pesan");
    const QString p = QStringLiteral("Tag/getAll");
    QTest::newRow("html-500") << QJsonObject{{"path", p}, {"kind", "html"}, {"status", 500}}
                              << "Respon server tidak valid (HTTP 500).";
    QTest::newRow("kosong-502") << QJsonObject{{"path", p}, {"kind", "empty"}, {"status", 502}}
                                << "Respon server tidak valid (HTTP 502).";
    QTest::newRow("bukan-json") << QJsonObject{{"path", p}, {"kind", "not_json"}}
                                << "Respon server tidak valid (HTTP 200).";
    QTest::newRow("array") << QJsonObject{{"path", p}, {"kind", "json_array"}} << "Respon server tidak valid (HTTP 200).";
    QTest::newRow("ditolak-pesan") << QJsonObject{{"path", p}, {"kind", "status_false"}, {"message", "Sesi habis"}}
                                   << "Sesi habis";
    QTest::newRow("ditolak-tanpa-pesan") << QJsonObject{{"path", p}, {"kind", "status_false"}}
                                         << "Permintaan ditolak server.";
    // A dropped connection has no HTTP status to report, so the text differs from the rows above;
    // the test reads without the cache, so no stored answer can step in.
    QTest::newRow("putus-tanpa-cache") << QJsonObject{{"path", p}, {"kind", "drop"}}
                                       << "Tidak dapat terhubung ke server.";
    // 1e999 is valid JSON grammar but beyond the range of a double, which ends near 1.8e308. The
    // whole answer has to be refused rather than the number turned into infinity or zero.
    QTest::newRow("angka-raksasa") << QJsonObject{{"path", p}, {"kind", "json"}, {"body", R"({"status":true,"n":1e999})"}}
                                   << "Respon server tidak valid (HTTP 200).";
    // 5000 arrays inside each other are well-formed JSON. The answer must end in the ordinary
    // message for a bad answer, not in a stack overflow of the parser.
    const QString dalam = u"{\"status\":true,\"n\":"_s + QString(5000, u'[') + QString(5000, u']') + u'}';
    QTest::newRow("terlalu-dalam") << QJsonObject{{"path", p}, {"kind", "json"}, {"body", dalam}}
                                   << "Respon server tidak valid (HTTP 200).";
}

// In this table an empty body asks daftarSalah for a refusal with "Sesi habis" that names the list
// in "member"; any other body is sent as it stands. An empty key selects the price reader, which
// has no single list name to test.
void TstNexoraApi::daftarSalah_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("pesan");
    const QString tag = QStringLiteral("Tag/getAll");
    const QString booking = QStringLiteral("Booking/getAll");
    // A refusal is told as Nexora words it, wherever its "status" stands and whatever its list
    // holds, on every reader of a list (the big ones go through a reader of their own).
    QTest::newRow("ditolak-daftar-teks") << tag << "tag" << "" << "Sesi habis";
    QTest::newRow("ditolak-booking-teks") << booking << "list_booking" << "" << "Sesi habis";
    QTest::newRow("ditolak-konsumen-teks") << "Ctrl_11800_list/list_customer" << "daftarcustomer" << "" << "Sesi habis";
    QTest::newRow("ditolak-unit-teks") << "Ctrl_11800_list/list_unit_persediaan_tersedia" << "daftarView" << ""
                                       << "Sesi habis";
    QTest::newRow("ditolak-marketing-teks") << "Ctrl_11800_list/list_marketing" << "daftarMarketing" << ""
                                            << "Sesi habis";
    // The members of a JSON object have no fixed order. Here the unusable list [1,2] comes before
    // "status", so a reader that stops at the first bad element would hide the refusal.
    QTest::newRow("ditolak-setelah-daftar") << tag << "tag" << R"({"tag":[1,2],"status":false,"message":"Sesi habis"})"
                                            << "Sesi habis";
    // The same for the bookings, with an element whose book_id is an object and one that is a bare
    // number: the message must still be "X".
    QTest::newRow("ditolak-setelah-booking")
        << booking << "list_booking" << R"({"list_booking":[{"book_id":{"x":1}},2],"status":false,"message":"X"})"
        << "X";
    // A refusal without a message gets the general text, even though the list is a number.
    QTest::newRow("ditolak-booking-angka") << booking << "list_booking" << R"({"status":false,"list_booking":5})"
                                           << "Permintaan ditolak server.";
    // An empty string in place of a list is an error that names the member; it does not pass as an
    // empty list.
    QTest::newRow("bukan-daftar") << tag << "tag" << R"({"status":true,"tag":""})"
                                  << R"(Respon server tidak valid: "tag" bukan daftar.)";
    QTest::newRow("booking-bukan-daftar") << booking << "list_booking" << R"({"status":true,"list_booking":""})"
                                          << R"(Respon server tidak valid: "list_booking" bukan daftar.)";
    // One good record before the bad one does not save the list: the whole answer fails instead of
    // returning the records that could be read.
    QTest::newRow("elemen-bukan-objek") << tag << "tag" << R"({"status":true,"tag":[{"tag_id":"1"},2]})"
                                        << R"(Respon server tidak valid: "tag" berisi nilai yang bukan objek.)";
    QTest::newRow("booking-elemen-bukan-objek")
        << booking << "list_booking" << R"({"status":true,"list_booking":[{"book_id":"1"},2]})"
        << R"(Respon server tidak valid: "list_booking" berisi nilai yang bukan objek.)";
    // Here the element is an object, but one of its fields, detail_data, is text that does not fit
    // the record. That gives a third message, apart from "bukan daftar" and "bukan objek".
    QTest::newRow("rekaman-rusak") << "Ctrl_237_set_cara_pembayaran/get_list_setting" << "data"
                                   << R"({"status":true,"data":[{"cons_id":"42","detail_data":"semua"}]})"
                                   << R"(Respon server tidak valid: "data" berisi data yang tidak dapat dibaca.)";
    QTest::newRow("unit-rusak") << "Ctrl_11800_list/list_unit_persediaan_tersedia" << "daftarView"
                                << R"({"status":true,"daftarView":[{"sprop_id":"1","tags_list":"semua"}]})"
                                << R"(Respon server tidak valid: "daftarView" berisi data yang tidak dapat dibaca.)";
    QTest::newRow("harga-bukan-daftar") << "Ctrl_11000_master/hargaunit" << "" << R"({"status":true,"harga":"-"})"
                                        << R"(Respon server tidak valid: "harga" bukan daftar.)";
    QTest::newRow("angka-raksasa") << tag << "tag" << R"({"status":true,"tag":[{"tag_id":1e999}]})"
                                   << "Respon server tidak valid (HTTP 200).";
    QTest::newRow("booking-angka-raksasa") << booking << "list_booking"
                                           << R"({"status":true,"list_booking":[{"book_id":1e999}]})"
                                           << "Respon server tidak valid (HTTP 200).";
    // The loop includes its upper bound, so it writes anggotaMaks + 1 members, and tag_id makes
    // one more. With a limit of 3 these would be k0 to k3 and tag_id, five in all, so the object
    // is over the limit whatever its value.
    QString banyak = QStringLiteral(R"({"status":true,"tag":[{)");
    for (int i = 0; i <= nilai::anggotaMaks; ++i)
        banyak += u"\"k%1\":0,"_s.arg(i);
    banyak += QStringLiteral(R"("tag_id":"1"}]})");
    QTest::newRow("anggota-terlalu-banyak") << tag << "tag" << banyak << "Respon server tidak valid (HTTP 200).";
}

void TstNexoraApi::daftarSalah()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(QString, body);
    QFETCH(QString, pesan);
    // A body that is empty cannot itself be a test case, since it stands for the refusal built
    // here.
    if (body.isEmpty())
        QVERIFY(m_sim->addFault({{"path", path}, {"kind", "status_false"}, {"message", "Sesi habis"}, {"member", key}}));
    else
        QVERIFY(m_sim->addFault({{"path", path}, {"kind", "json"}, {"body", body}}));
    // Picks the public method that reads the list, because the bad answer has to pass through the
    // reader of that route. Tags go through _list directly; a key that matches no branch ends at
    // fetchCaraBayar, so a new route in the table needs a branch of its own.
    if (key.isEmpty())
        QCOMPARE(pesanGagal(api().fetchHargaUnit(u"42"_s, u"7"_s, u"1"_s)), pesan);
    else if (path == u"Tag/getAll")
        QCOMPARE(pesanGagal(api()._list(path, paramTag, key)), pesan);
    else if (path == u"Booking/getAll")
        QCOMPARE(pesanGagal(api().fetchBooking(QString())), pesan);
    else if (key == u"daftarcustomer")
        QCOMPARE(pesanGagal(api().fetchKonsumen(QString())), pesan);
    else if (key == u"daftarView")
        QCOMPARE(pesanGagal(api().fetchUnitTersedia()), pesan);
    else if (key == u"daftarMarketing")
        QCOMPARE(pesanGagal(api().fetchMarketing(QString())), pesan);
    else
        QCOMPARE(pesanGagal(api().fetchCaraBayar()), pesan);
}

// Asks through _json, so these rows check the answer as a whole; what is wrong inside a list is
// left to daftarSalah.
void TstNexoraApi::jawabanSalah()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, pesan);
    QVERIFY(m_sim->addFault(fault));
    // Without the cache a failure is never hidden by a stored answer.
    QCOMPARE(pesanGagal(api()._json(QStringLiteral("Tag/getAll"), paramTag, false)), pesan);
}

void TstNexoraApi::latin1TanpaCharset()
{
    // With a count of 1 the fault is used up by the one request that follows.
    QVERIFY(m_sim->addFault({{"path", "Ctrl_11800_list/list_customer"}, {"kind", "latin1"}, {"count", 1}}));
    const QList<Konsumen> k = tunggu(api().fetchKonsumen(QStringLiteral("")));
    QVERIFY(!k.isEmpty());
    // U+00E9 is the single byte E9 in Latin-1. Read as UTF-8, that byte followed by plain text is
    // malformed and would not give the letter, so finding it in a name or address proves the right
    // decoding.
    bool adaE = false;
    for (const Konsumen &x : k)
        adaE = adaE || x.cus_nm.contains(QChar(0xE9)) || x.cus_alm.contains(QChar(0xE9));
    QVERIFY2(adaE, "a Latin-1 body must decode as Latin-1");
    // The client sorts the customers by name; equal names may stand next to each other.
    QVERIFY(std::is_sorted(k.begin(), k.end(), [](const Konsumen &a, const Konsumen &b) { return a.cus_nm < b.cus_nm; }));
}

void TstNexoraApi::waktuHabis()
{
    // The answer is held back for 3000 ms, longer than the limit passed as the last argument
    // below. Running out of time gives the same text as a broken connection, and the cache is off
    // so that it shows.
    QVERIFY(m_sim->addFault({{"path", "Karyawan/getAll"}, {"kind", "delay"}, {"delay_ms", 3000}, {"count", 1}}));
    QCOMPARE(pesanGagal(api()._json(QStringLiteral("Karyawan/getAll"), {}, false, 1)), "Tidak dapat terhubung ke server.");
}

// Login and the update check over HTTPS, as every cashier reaches the back office (Schannel and
// the user's trusted roots on Windows); a server whose certificate nobody vouches for gets neither
// the password nor the question.
void TstNexoraApi::lewatHttps()
{
    // Locals are destroyed in reverse order: the simulators go first, then the address and the
    // store are restored, then the trust is withdrawn, and the folders with the certificates go
    // last.
    QTemporaryDir dipercaya, asing, web;
    const auto lupakan = qScopeGuard([] { NexoraSim::forgetTrusted(); });
    const QStringList tlsDipercaya = NexoraSim::tlsArguments(dipercaya.path());
    // The second argument, false, is the difference between the two: this certificate is not made
    // known as trusted, so the client has to refuse it.
    const QStringList tlsAsing = NexoraSim::tlsArguments(asing.path(), false);
    QVERIFY2(!tlsDipercaya.isEmpty() && !tlsAsing.isEmpty(), "openssl made no certificate");
    QFile manifest(web.filePath(QStringLiteral("version.json")));
    QVERIFY(manifest.open(QIODevice::WriteOnly));
    // The checksum is 64 hex digits, the length of a SHA-256, so the manifest is well-formed
    // although no package is ever fetched. Closing the file writes out its buffer before a server
    // reads it.
    manifest.write(R"({"versi":"99.0.0","build":7,"url":"https://unduh.example/salvaro.zip","sha256":")"
                   + QByteArray(64, 'a') + "\"}");
    manifest.close();
    const QStringList webArgs {QStringLiteral("--update-dir"), web.path(), QStringLiteral("--update-max-age"),
                               QStringLiteral("0")};
    // The login below replaces the stored session and the address is shared by the whole program,
    // so both are kept here and put back by the guard even when a check fails.
    const QUrl semula = config::apiUrl();
    const auto simpanan = m_store.isi;
    const auto pulihkan = qScopeGuard([&] {
        (void)config::setApiUrl(semula);
        m_store.isi = simpanan;
    });

    NexoraSim aman(tlsDipercaya + webArgs);
    QString galat;
    QVERIFY2(aman.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(aman.apiUrl(QString()).adjusted(QUrl::StripTrailingSlash)));
    QCOMPARE(config::apiUrl().scheme(), u"https");
    const HasilLogin h = tunggu(AuthService().login(QStringLiteral("QTN"), QStringLiteral("kasir"),
                                                    QStringLiteral("kasir123")));
    QCOMPARE(h.session.username, "kasir");
    // This simulator is new, so a count of 1 shows that the login reached it over HTTPS and was
    // sent once.
    QCOMPARE(aman.requests(QStringLiteral("Welcome/login")).size(), 1);
    OpsiUpdater opsi;
    opsi.manifest = aman.updateUrl(QStringLiteral("version.json"));
    QCOMPARE(opsi.manifest.scheme(), u"https");
    const std::optional<InfoUpdate> baru = tunggu(Updater(opsi).cek());
    QVERIFY(baru.has_value());
    // The label joins "versi" and "build" with a plus sign: 99.0.0 and 7 give 99.0.0+7.
    QCOMPARE(baru->label(), u"99.0.0+7");

    // Serves the same update folder as the first simulator, so the certificate is the only thing
    // that can make the login and the update check fail.
    NexoraSim palsu(tlsAsing + webArgs);
    QVERIFY2(palsu.start(&galat), qPrintable(galat));
    QVERIFY(config::setApiUrl(palsu.apiUrl(QString()).adjusted(QUrl::StripTrailingSlash)));
    const QString sebelum = m_store.isi.value(AuthService::namaSesi);
    QCOMPARE(pesanGagal(AuthService().login(QStringLiteral("QTN"), QStringLiteral("kasir"), QStringLiteral("kasir123"))),
             "Tidak dapat terhubung ke server. Periksa koneksi internet Anda.");
    QCOMPARE(m_store.isi.value(AuthService::namaSesi), sebelum);
    opsi.manifest = palsu.updateUrl(QStringLiteral("version.json"));
    QCOMPARE(pesanGagal(Updater(opsi).cek()), "Tidak dapat terhubung ke server pembaruan.");
}

void TstNexoraApi::cacheDanOffline()
{
    OfflineStatus *off = OfflineStatus::instance();
    // Fills the cache while the server answers; the same list has to come back later without a
    // connection.
    const QList<UnitTag> daring = tunggu(api().fetchTagUnit());
    QVERIFY(!off->offline());
    // The file name follows from company, route and parameters, so a change of any of them means
    // another stored answer.
    const QString kunciTag = localstore::ApiCache::kunci(QStringLiteral("QTN"), QStringLiteral("Tag/getAll"), paramTag);
    const QString fileTag = localstore::_file(localstore::ApiCache::_nama(kunciTag));
    // The write is queued and may land after the fetch has returned, hence the polling.
    QTRY_VERIFY(QFile::exists(fileTag));
    for (const UnitTag &t : daring)
        QVERIFY(t.tag_id != u"0");

    tunggu(api().fetchGrupMarketing());
    // The group list is stored with prj_id "0", which has to be repeated here to find its file.
    const QString fileGrup = localstore::_file(localstore::ApiCache::_nama(localstore::ApiCache::kunci(
        QStringLiteral("QTN"), QStringLiteral("Ctrl_20302_marketing/listMarkGroup"), {{"prj_id", "0"}})));
    QTRY_VERIFY(QFile::exists(fileGrup));

    // Setting a file time needs an open file. ReadWrite opens it without emptying it; WriteOnly
    // would cut the stored answer to nothing.
    auto setWaktu = [](const QString &f, const QDateTime &t) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(t, QFileDevice::FileModificationTime));
    };
    // The age of a stored answer is taken from the modification time of its file, so fixed times
    // of 09:00 and 08:00 make the expected values exact.
    const QDateTime jam9 = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    const QDateTime jam8 = jam9.addSecs(-3600);
    setWaktu(fileTag, jam9);
    setWaktu(fileGrup, jam8);

    QSignalSpy spy(off, &OfflineStatus::sejakChanged);
    // The path "*" drops the requests of all routes until the faults are cleared.
    QVERIFY(m_sim->addFault({{"path", "*"}, {"kind", "drop"}}));
    QCOMPARE(tunggu(api().fetchTagUnit()), daring);
    QCOMPARE(off->sejak(), jam9);
    tunggu(api().fetchGrupMarketing());
    QCOMPARE(off->sejak(), jam8); // the oldest stored answer in use wins
    tunggu(api().fetchTagUnit());
    QCOMPARE(off->sejak(), jam8);
    // The time moves from unset to 09:00 and then back to 08:00. The last fetch uses the 09:00
    // file again and changes nothing, so two signals are expected, not three.
    QCOMPARE(spy.count(), 2);

    // Without a stored answer the failure shows.
    QCOMPARE(pesanGagal(api().fetchMarketing(QStringLiteral("tidak-pernah"))), "Tidak dapat terhubung ke server.");

    // One answer from the server is enough to end the offline state.
    m_sim->clearFaults();
    tunggu(api().fetchTagUnit());
    QVERIFY(!off->offline());
}

// A refusal is a valid answer over a working connection, so it neither falls back to the stored
// answer nor overwrites it: the message shows and the file stays the same byte for byte.
void TstNexoraApi::ditolakTidakMenggantiCache()
{
    tunggu(api().fetchTagUnit());
    const QString file = localstore::_file(localstore::ApiCache::_nama(
        localstore::ApiCache::kunci(QStringLiteral("QTN"), QStringLiteral("Tag/getAll"), paramTag)));
    QTRY_VERIFY(QFile::exists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray sebelum = f.readAll();
    f.close();
    QVERIFY(m_sim->addFault({{"path", "Tag/getAll"}, {"kind", "status_false"}, {"message", "X"}}));
    QCOMPARE(pesanGagal(api().fetchTagUnit()), "X");
    tunggu(localstore::_serial([] {})); // every queued write has run
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), sebelum);
}

// A big answer to be stored is written first and read from its file: the records are the same,
// the file takes the stored answer's place only when the answer is good, and nothing is left
// beside it. Without room on the disk it is read from memory.
void TstNexoraApi::jawabanBesarLewatBerkas()
{
    const QString rute = QStringLiteral("Ctrl_11800_list/list_marketing");
    const QString proyek = QStringLiteral("besar");
    // All four parameters belong to the key, including the empty ones; without them this would
    // name another file.
    const QString file = localstore::_file(localstore::ApiCache::_nama(localstore::ApiCache::kunci(
        QStringLiteral("QTN"), rute, {{"prj_id", proyek}, {"nama", ""}, {"group", ""}, {"alamat", ""}})));
    // A record with a five-digit id takes 121 bytes with its comma, so 70000 of them make about
    // 8.4 million bytes, only just above the 8 MiB (8388608) checked below. Fewer or shorter
    // records would fail that check.
    constexpr int n = 70000;
    // The names count down while the ids count up: record 0 is "Marketing 070000" and record 69999
    // is "Marketing 000001". The client therefore has to reverse the whole list to sort it, and
    // the zeros in front make the text order equal the numeric one.
    auto jawaban = [&](bool status, const QString &akhiran) {
        QByteArray b = status ? R"({"status":true,"daftarMarketing":[)" : R"({"status":false,"message":"X","daftarMarketing":[)";
        for (int i = 0; i < n; ++i)
            b += (i ? "," : "") + uR"({"kry_id":"%1","kry_nm":"Marketing %2 %3","kry_group":"G%4","kry_atasan":"0","atasan_nm":null,"kry_hp":"0812%1"})"_s
                                     .arg(i).arg(n - i, 6, 10, QChar(u'0')).arg(akhiran).arg(i % 9).toUtf8();
        return b + "]}";
    };
    // Matches only names that go on after ".json", so the stored answers themselves do not count,
    // just files left beside them.
    auto sisaDiFolder = [] {
        return QDir(localstore::direktoriData()).entryList({QStringLiteral("cache_*.json.*")}, QDir::Files);
    };
    // A file that cannot be opened gives an empty array, which never equals the big answers it is
    // compared with.
    auto isiFile = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    const QByteArray pertama = jawaban(true, QStringLiteral("a"));
    QVERIFY(pertama.size() > 8 * 1024 * 1024);
    QVERIFY(m_sim->addFault({{"path", rute}, {"kind", "json"}, {"body", QString::fromUtf8(pertama)}, {"count", 1}}));
    const QList<MarketingItem> l = tunggu(api().fetchMarketing(proyek));
    QCOMPARE(l.size(), n);
    QCOMPARE(l.first().kry_nm, "Marketing 000001 a"); // sorted by name: the last one sent
    QCOMPARE(l.first().kry_id, QString::number(n - 1));
    // Waits for the local store's queue, so the file and the folder are looked at after the last
    // write and removal.
    tunggu(localstore::_serial([] {}));
    // The file holds the answer exactly as the server sent it, not a rewritten form of the
    // records.
    QCOMPARE(isiFile(), pertama);
    QCOMPARE(sisaDiFolder(), QStringList());

    // Refused: the stored answer stays, the written one goes.
    QVERIFY(m_sim->addFault({{"path", rute}, {"kind", "json"}, {"body", QString::fromUtf8(jawaban(false, u"b"_s))}, {"count", 1}}));
    // "status" comes before the 70000 good records here, and still none of them may be returned or
    // stored.
    QCOMPARE(pesanGagal(api().fetchMarketing(proyek)), "X");
    tunggu(localstore::_serial([] {}));
    QCOMPARE(isiFile(), pertama);
    QCOMPARE(sisaDiFolder(), QStringList());

    // A full disk: read where it is, nothing stored and nothing left behind.
    FolderKecil kecil(64);
    // Where the small folder cannot be set up, only this last part is skipped; the checks above
    // have already run.
    if (!kecil.siap())
        QSKIP(kecil.alasan());
    const QString dataLama = localstore::direktoriData();
    localstore::setDirektoriData(kecil.path());
    const QByteArray ketiga = jawaban(true, QStringLiteral("c"));
    QVERIFY(m_sim->addFault({{"path", rute}, {"kind", "json"}, {"body", QString::fromUtf8(ketiga)}, {"count", 1}}));
    const QList<MarketingItem> l3 = tunggu(api().fetchMarketing(proyek));
    tunggu(localstore::_serial([] {}));
    // The folder is listed after the queue has run and before the old data folder is put back. The
    // checks come after that, so a failing one cannot leave later tests writing into the small
    // folder.
    const QStringList sisa = QDir(kecil.path()).entryList(QDir::Files);
    localstore::setDirektoriData(dataLama);
    QCOMPARE(l3.size(), n);
    QCOMPARE(l3.first().kry_nm, "Marketing 000001 c");
    QCOMPARE(sisa, QStringList());
}

// A booking number has to be fresh each time, so it must come from the server: a stored one could
// already be taken.
void TstNexoraApi::nomorBookingTanpaCache()
{
    const QString nomor = tunggu(api().fetchNomorBooking(QStringLiteral("7"), QDate(2026, 3, 5)));
    QVERIFY(!nomor.isEmpty());
    const QJsonObject req = m_sim->requests(QStringLiteral("Booking/getBooking_nomor")).last().toObject();
    // Dates are sent as year-month-day with zeros in front, and mrk_id goes out as "0" when the
    // caller names none.
    QCOMPARE(nilaiField(req, QStringLiteral("book_tgl")), "2026-03-05");
    QCOMPARE(nilaiField(req, QStringLiteral("mrk_id")), "0");
    QVERIFY(QDir(localstore::direktoriData()).entryList({QStringLiteral("*getBooking_nomor*")}).isEmpty());

    // The same question was answered a moment ago; the failure must show all the same, which it
    // would not if that answer had been kept.
    QVERIFY(m_sim->addFault({{"path", "Booking/getBooking_nomor"}, {"kind", "drop"}}));
    QCOMPARE(pesanGagal(api().fetchNomorBooking(QStringLiteral("7"), QDate(2026, 3, 5))),
             "Tidak dapat terhubung ke server.");
}

// Sends the same form twice. createBooking reports a refusal in its result and does not throw, so
// the second call has to come back with berhasil false and a message to show.
void TstNexoraApi::buatBooking()
{
    const FormFields form = m_sim->exampleBooking(QStringLiteral("7"));
    const BookingResult r = tunggu(api().createBooking(form));
    QVERIFY2(r.berhasil, qPrintable(r.pesan));
    const BookingResult lagi = tunggu(api().createBooking(form));
    QVERIFY(!lagi.berhasil);
    QVERIFY(!lagi.pesan.isEmpty());
    const QJsonObject req = m_sim->requests(QStringLiteral("Booking/create")).last().toObject();
    // Pins the size of the form as it goes over the wire, 68 fields; a field lost or added by the
    // client shows here.
    QCOMPARE(req[QStringLiteral("fields")].toArray().size(), 68);
}

void TstNexoraApi::buatBookingGagal_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("takPasti");
    // isiPesan is only a part of the message, because buatBookingGagal checks the beginning of the
    // uncertain ones separately.
    QTest::addColumn<QString>("isiPesan");
    QTest::addColumn<int>("batasMs");
    const QString p = QStringLiteral("Booking/create");
    // After the request went out whole, only a success or Nexora's own refusal is an answer:
    // whatever else comes, Nexora may have stored the booking.
    QTest::newRow("putus") << QJsonObject{{"path", p}, {"kind", "drop"}} << true
                           << "koneksi terputus setelah data terkirim" << 60000;
    // The answer outlasts the time allowed: the message says so, not that the connection broke.
    QTest::newRow("waktu-habis") << QJsonObject{{"path", p}, {"kind", "delay"}, {"delay_ms", 5000}} << true
                                 << "server tidak menjawab dalam batas waktu" << 300;
    QTest::newRow("html-500") << QJsonObject{{"path", p}, {"kind", "html"}, {"status", 500}} << true
                              << "Jawaban server: Server Nexora sedang mengalami gangguan (HTTP 500)." << 60000;
    QTest::newRow("kosong-502") << QJsonObject{{"path", p}, {"kind", "empty"}, {"status", 502}} << true
                                << "Jawaban server: Server error (HTTP 502) tanpa keterangan." << 60000;
    // The one row where the outcome is certain: the server said no in its own words, so takPasti
    // is false and the booking may be sent again.
    QTest::newRow("ditolak") << QJsonObject{{"path", p}, {"kind", "status_false"}, {"message", "Unit terkunci"}}
                             << false << "Unit terkunci" << 60000;
}

void TstNexoraApi::buatBookingGagal()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, takPasti);
    QFETCH(QString, isiPesan);
    QFETCH(int, batasMs);
    QVERIFY(m_sim->addFault(fault));
    const BookingResult r = tunggu(
        api().createBooking(m_sim->exampleBooking(QStringLiteral("7")), std::chrono::milliseconds(batasMs)));
    QVERIFY(!r.berhasil);
    // takPasti tells the caller that a second attempt could book twice; it must be set exactly
    // when no clear answer came.
    QCOMPARE(r.takPasti, takPasti);
    QVERIFY2(r.pesan.contains(isiPesan), qPrintable(r.pesan));
    // An HTML error page is put into words; none of its markup may reach the user.
    QVERIFY2(!r.pesan.contains(u'<'), qPrintable(r.pesan));
    if (takPasti)
        QVERIFY2(r.pesan.startsWith(u"Hasil pengiriman tidak diketahui"), qPrintable(r.pesan));
}

void TstNexoraApi::daftarDanDetailBooking()
{
    const QList<BookingRingkas> semua = tunggu(api().fetchBooking(QString()));
    QVERIFY(!semua.isEmpty());
    const QJsonObject req = m_sim->requests(QStringLiteral("Booking/getAll")).last().toObject();
    // Without dates the period filter is switched off with "0"; the call with two dates further
    // down turns it to "1" and sends both ends.
    QCOMPARE(nilaiField(req, QStringLiteral("is_periode")), "0");
    QCOMPARE(nilaiField(req, QStringLiteral("isHttpStatus")), "true");
    QCOMPARE(req[QStringLiteral("fields")].toArray().size(), 20);

    tunggu(api().fetchBooking(QStringLiteral("7"), QDate(2026, 3, 4), QDate(2026, 3, 10)));
    const QJsonObject req2 = m_sim->requests(QStringLiteral("Booking/getAll")).last().toObject();
    QCOMPARE(nilaiField(req2, QStringLiteral("is_periode")), "1");
    QCOMPARE(nilaiField(req2, QStringLiteral("tanggal_awal")), "2026-03-04");
    QCOMPARE(nilaiField(req2, QStringLiteral("tanggal_akhir")), "2026-03-10");

    // Takes an id from the list, so the list and the detail have to agree on what identifies a
    // booking.
    const BookingDetail d = tunggu(api().fetchBookingDetail(semua.first().id()));
    QCOMPARE(d.s("book_id"), semua.first().id());
    // The schedule and the checklist come with the booking.
    QVERIFY(!d.cicilan.isEmpty());
    QVERIFY(!d.dokumen.isEmpty());
    QCOMPARE(pesanGagal(api().fetchBookingDetail(QStringLiteral("tidak-ada"))), "Booking tidak ditemukan.");
}

void TstNexoraApi::detailDuaBentuk_data()
{
    QTest::addColumn<QString>("jawaban");
    QTest::addColumn<QList<qint64>>("termin");
    QTest::addColumn<int>("titipan");
    QTest::addColumn<int>("dokumen");
    QTest::addColumn<int>("hadiah");

    // A piece of JSON without outer braces, so the same four lists can be placed inside the
    // booking or beside it. The instalments stand as 2 and 1 and as text, while the rows expect
    // the numbers 1 and 2 in order.
    const QString daftar = uR"("jadwal_pembayaran_cicilan":[{"bookd_termin":"2"},{"bookd_termin":"1"}],
        "jadwal_pembayaran_titipan":[{"bookd3_ttp_termin":"1"}],"kelengkapan_dokumen_konsumen":[{"dok_nama":"KTP"}],
        "list_hadiah":[{"nama":"Kulkas"}])"_s;
    QTest::newRow("di-dalam") << uR"({"status":true,"booking":[{"book_id":"9",%1}]})"_s.arg(daftar)
                              << QList<qint64>{1, 2} << 1 << 1 << 1;
    QTest::newRow("di-samping") << uR"({"status":true,"booking":[{"book_id":"9"}],%1})"_s.arg(daftar)
                                << QList<qint64>{1, 2} << 1 << 1 << 1;
    // The booking's own list wins, even an empty one; only a missing one is taken from beside it.
    QTest::newRow("keduanya") << uR"({"status":true,"booking":[{"book_id":"9","jadwal_pembayaran_cicilan":
        [{"bookd_termin":"5"}],"list_hadiah":[]}],%1})"_s.arg(daftar)
                              << QList<qint64>{5} << 1 << 1 << 0;
    // With none of the lists in either place the detail is still good and has four empty lists.
    QTest::newRow("tidak-ada") << uR"({"status":true,"booking":[{"book_id":"9"}]})"_s << QList<qint64>{} << 0 << 0
                               << 0;
}

void TstNexoraApi::detailDuaBentuk()
{
    QFETCH(QString, jawaban);
    QFETCH(QList<qint64>, termin);
    QFETCH(int, titipan);
    QFETCH(int, dokumen);
    QFETCH(int, hadiah);
    QVERIFY(m_sim->addFault({{"path", "Booking/getById"}, {"kind", "json"}, {"body", jawaban}}));
    const BookingDetail d = tunggu(api().fetchBookingDetail(u"9"_s));
    QCOMPARE(d.s("book_id"), u"9"_s);
    // Compares the instalment numbers in the order of the result, so the sorting is checked along
    // with the choice of the list.
    QList<qint64> t;
    for (const TerminDetail &c : d.cicilan)
        t << c.termin;
    QCOMPARE(t, termin);
    QCOMPARE(d.titipan.size(), titipan);
    QCOMPARE(d.dokumen.size(), dokumen);
    QCOMPARE(d.hadiah.size(), hadiah);
}

void TstNexoraApi::permintaanLepasDariKlien_data()
{
    using Minta = MintaApi;
    QTest::addColumn<Minta>("minta");
    // The fetch methods return tasks of different types. This wraps each into a task without a
    // result, so all of them fit one data column.
    auto jadi = [](auto f) {
        return Minta([f](const NexoraApi &api) -> QCoro::Task<void> {
            // A QCoro task starts running when it is called, so the client is used here before the
            // first wait and the reference is not touched after it. The test depends on this,
            // because it replaces the client while the task is waiting.
            auto t = f(api);
            co_await std::move(t);
        });
    };
    QTest::newRow("tag") << jadi([](const NexoraApi &a) { return a.fetchTagUnit(); });
    QTest::newRow("unit") << jadi([](const NexoraApi &a) { return a.fetchUnitTersedia(); });
    QTest::newRow("marketing") << jadi([](const NexoraApi &a) { return a.fetchMarketing(u"7"_s); });
    QTest::newRow("konsumen") << jadi([](const NexoraApi &a) { return a.fetchKonsumen(u"7"_s); });
    QTest::newRow("harga") << jadi([](const NexoraApi &a) { return a.fetchHargaUnit(u"42"_s, u"7"_s, u"1"_s); });
    QTest::newRow("nomor") << jadi([](const NexoraApi &a) { return a.fetchNomorBooking(u"7"_s, QDate(2026, 3, 5)); });
    QTest::newRow("jabatan") << jadi([](const NexoraApi &a) { return a.cariJabatan(); });
    QTest::newRow("booking") << jadi([](const NexoraApi &a) { return a.fetchBooking(QString()); });
    QTest::newRow("detail") << jadi([](const NexoraApi &a) { return a.fetchBookingDetail(u"1"_s); });
}

// A request belongs to the session it was started with, not to the client object: the object may
// be gone, or another one may stand in its place, by the time Nexora refuses the token.
void TstNexoraApi::permintaanLepasDariKlien()
{
    QFETCH(MintaApi, minta);
    UserSession lama = m_session;
    // Only the token differs from the good session, so the refusal can come from nothing else.
    lama.token = u"token-kedaluwarsa"_s;
    UserSession lain = m_session;
    lain.username = u"pengguna-lain"_s;
    lain.company = u"LAIN"_s;

    QSignalSpy ditolak(SesiStatus::instance(), &SesiStatus::ditolak);
    // The optional gives the client a fixed place: emplace destroys the first one and builds the
    // second at the same address. A task that still reached through the old object would pick up
    // the other user's session.
    std::optional<NexoraApi> api(std::in_place, lama);
    QCoro::Task<void> t = minta(*api);
    api.emplace(lain);
    // The request was started before the exchange, and its answer is awaited only now, with the
    // other client in place.
    QCOMPARE(pesanGagal(std::move(t)), u"Sesi Anda telah berakhir. Silakan login kembali."_s);
    api.reset();
    QCOMPARE(ditolak.count(), 1);
    // The signal has to carry the session the request was started with; with that of the other
    // user the wrong login would be ended.
    QCOMPARE(ditolak.first().at(0).value<UserSession>(), lama);
}

void TstNexoraApi::jabatan()
{
    QVERIFY(isKasir(tunggu(api().fetchJabatan())));
    // Without an employee id there is nobody to look up, so the result is empty rather than an
    // error.
    UserSession tanpaId = m_session;
    tanpaId.idKaryawan.clear();
    QVERIFY(!tunggu(NexoraApi(tanpaId).fetchJabatan()).has_value());
    QVERIFY(m_sim->addFault({{"path", "Karyawan/getAll"}, {"kind", "html"}, {"status", 500}}));
    QVERIFY(!tunggu(api().fetchJabatan()).has_value()); // never fails
}

void TstNexoraApi::masterDataBerbagi()
{
    MasterData md(api());
    const int sebelum = jumlahPermintaan(QStringLiteral("Ctrl_11800_list/list_unit_persediaan_tersedia"));
    // All three are started before any is awaited, so they are under way at once. The project list
    // comes along without a request of its own to the unit route, so the count may rise by one
    // only.
    auto a = md.unit();
    auto b = md.unit();
    auto proyek = md.proyek();
    QCOMPARE(tunggu(a).size(), tunggu(b).size());
    const QList<Proyek> p = tunggu(proyek);
    QVERIFY(!p.isEmpty());
    QCOMPARE(jumlahPermintaan(QStringLiteral("Ctrl_11800_list/list_unit_persediaan_tersedia")), sebelum + 1);
    QVERIFY(std::is_sorted(p.begin(), p.end(), [](const Proyek &x, const Proyek &y) { return x.nama < y.nama; }));

    const int cb = jumlahPermintaan(QStringLiteral("Ctrl_237_set_cara_pembayaran/get_list_setting"));
    const QList<CaraBayar> c1 = tunggu(md.caraBayar(p[0].id));
    // Asks for a second project, or an invented one if there is just one. The payment methods are
    // loaded once and filtered per project, so the count still rises by one.
    tunggu(md.caraBayar(p.size() > 1 ? p[1].id : QStringLiteral("lain")));
    QCOMPARE(jumlahPermintaan(QStringLiteral("Ctrl_237_set_cara_pembayaran/get_list_setting")), cb + 1);
    for (const CaraBayar &c : c1)
        QVERIFY(c.projects.contains(p[0].id));

    const QList<Koordinator> k = tunggu(md.koordinator(p[0].id));
    // An empty id or "0" stands for no coordinator and must not appear as an entry.
    for (const Koordinator &x : k)
        QVERIFY(!x.id.isEmpty() && x.id != u"0");
    const auto saran = tunggu(md.saranProfesi(p[0].id));
    QVERIFY(!saran.first.isEmpty());
}

void TstNexoraApi::masterDataUlangSetelahGagal()
{
    MasterData md(api());
    const QString route = QStringLiteral("Ctrl_11800_list/list_marketing");
    // The time in the name makes a project that was not asked for before, so no list held or
    // stored earlier can answer.
    const QString proyek = QStringLiteral("belum-pernah-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // Only the first request fails; the retry further down meets a working server.
    QVERIFY(m_sim->addFault({{"path", route}, {"kind", "html"}, {"status", 500}, {"count", 1}}));
    const int awal = jumlahPermintaan(route);
    auto gagal = md.koordinator(proyek);
    // Without this flag the test would also pass when nothing is thrown, since the check of the
    // message sits in the catch block.
    bool dilempar = false;
    try {
        tunggu(gagal);
    } catch (const ApiException &e) {
        dilempar = true;
        QCOMPARE(e.message(), "Respon server tidak valid (HTTP 500).");
    }
    QVERIFY(dilempar);
    // The coordinators are drawn from the marketing list, so one failure touches two entries. Both
    // must be let go, or each later call would get the old failure back.
    QVERIFY(!md.memegang(QStringLiteral("marketing:") + proyek));
    QVERIFY(!md.memegang(QStringLiteral("koordinator:") + proyek));

    // The first call asks the server again and the second uses the list that call left behind.
    tunggu(md.koordinator(proyek));
    tunggu(md.marketing(proyek));
    QCOMPARE(jumlahPermintaan(route), awal + 2); // one failed, one kept
}

// Runs on a QCoreApplication, so the tests have the event loop the network and the tasks need but
// no display.
QTEST_GUILESS_MAIN(TstNexoraApi)
#include "tst_nexora_api.moc"
