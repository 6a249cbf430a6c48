#include "auth_service.h"
#include "config.h"
#include "credential_store.h"
#include "uji.h"

#include <QCoroTask>

#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>

#include <wincred.h>
#endif

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;

// Malformed text throws here instead of giving an empty value, so a typo in a test's JSON cannot
// pass for a missing field.
Json j(const char *t)
{
    return Json::parse(t);
}

QString sesiTersimpan(const QString &id = QStringLiteral("7"))
{
    return QString::fromStdString(UserSession {"t", "u", "Nama", id, "QTN", "PT", "admin"}.toJson().dump());
}

/// @brief Runs a task in the background; `selesai` tells when it ended, `galat` how it failed.
struct Jalan
{
    bool selesai = false;
    std::optional<UserSession> sesi;
    QString galat;
    QCoro::Task<> tugas;
};

QCoro::Task<> ikuti(Jalan &j, QCoro::Task<std::optional<UserSession>> t)
{
    j.sesi = co_await std::move(t);
    j.selesai = true;
}

QCoro::Task<> ikuti(Jalan &j, QCoro::Task<> t)
{
    try {
        co_await std::move(t);
    } catch (const std::exception &e) {
        j.galat = QString::fromUtf8(e.what());
    }
    j.selesai = true;
}

#ifdef Q_OS_WIN
bool adaDiWindows(const QString &target)
{
    PCREDENTIALW c = nullptr;
    if (!CredReadW(reinterpret_cast<LPCWSTR>(target.utf16()), CRED_TYPE_GENERIC, 0, &c))
        return false;
    CredFree(c);
    return true;
}

// As QtKeychain files an entry: a generic credential under the bare key, the text in UTF-8.
bool tulisDiWindows(const QString &target, QByteArray isi)
{
    CREDENTIALW c {};
    c.Type = CRED_TYPE_GENERIC;
    c.TargetName = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(target.utf16()));
    c.CredentialBlobSize = DWORD(isi.size());
    c.CredentialBlob = reinterpret_cast<LPBYTE>(isi.data());
    c.Persist = CRED_PERSIST_ENTERPRISE;
    return CredWriteW(&c, 0);
}
#endif

} // namespace

class TstSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromLogin();
    void fromJsonDanKembali();
    void displayName();
    void headers();
    void kasir_data();
    void kasir();
    void loadSession_data();
    void loadSession();
    void tokoBisu();
    void namaLama_data();
    void namaLama();
    void keychainSungguhan();
    void keychainTakMenjawab();
};

void TstSession::fromLogin()
{
    // The id arrives as the number 42 and is kept as the text "42". Of two roles the first is
    // taken, and company comes from the argument, not from the reply.
    const UserSession s = UserSession::fromLogin(
        j(R"({"status":true,"datauser":{"user_token":"tok","namauser":"kasir01","namakaryawan":"Sari Dewi",
              "idkaryawan":42,"myrole":[{"rol_nm":"Kasir"},{"rol_nm":"Lain"}]},"perusahaan":{"nama":"PT Qirana"}})"),
        QStringLiteral("QTN"));
    QCOMPARE(s.token, "tok");
    QCOMPARE(s.idKaryawan, "42");
    QCOMPARE(s.company, "QTN");
    QCOMPARE(s.perusahaan, "PT Qirana");
    QCOMPARE(s.role, "Kasir");

    // An empty role list, a perusahaan that is plain text instead of an object, and an absent
    // namakaryawan all give empty text and no error.
    const UserSession t = UserSession::fromLogin(
        j(R"({"datauser":{"user_token":"x","myrole":[]},"perusahaan":"PT Teks"})"), QStringLiteral("QTN"));
    QCOMPARE(t.role, "");
    QCOMPARE(t.perusahaan, "");
    QCOMPARE(t.namaKaryawan, "");
}

void TstSession::fromJsonDanKembali()
{
    // The values are positional, so reordering the fields of UserSession changes what this line
    // means.
    const UserSession s{"t", "u", "Nama", "7", "QTN", "PT", "admin"};
    const Json out = s.toJson();
    // Comparing the dumped text fixes the key names and their order as well as the values. The
    // order is not alphabetical, so the Json type must keep insertion order.
    QCOMPARE(QString::fromStdString(out.dump()),
             R"({"token":"t","username":"u","namaKaryawan":"Nama","idKaryawan":"7","company":"QTN","perusahaan":"PT","role":"admin"})");
    QCOMPARE(UserSession::fromJson(out), s);
    // A null or absent key reads as empty text, but a value of the wrong type throws. The
    // "bukan-teks" row of loadSession depends on that difference.
    QCOMPARE(UserSession::fromJson(j(R"({"token":null})")).token, "");
    QVERIFY_THROWS_EXCEPTION(Json::type_error, UserSession::fromJson(j(R"({"idKaryawan":7})")));
}

void TstSession::displayName()
{
    UserSession s;
    s.username = QStringLiteral("kasir01");
    QCOMPARE(s.displayName(), "kasir01");
    s.namaKaryawan = QStringLiteral("Sari");
    QCOMPARE(s.displayName(), "Sari");
}

void TstSession::headers()
{
    // The trailing slash is dropped when the origin is stored: Origin is then sent without it, and
    // Referer with exactly one.
    QVERIFY(config::setWebOrigin(QStringLiteral("https://erp.contoh.id/")));
    auto nama = [](const QList<std::pair<QByteArray, QByteArray>> &h) {
        QByteArrayList n;
        for (const auto &kv : h)
            n << kv.first;
        return n;
    };
    const auto dasar = AuthService::headers();
    QCOMPARE(nama(dasar), QByteArrayList({"Accept", "Accept-Language", "Access-Device", "Origin", "Referer"}));
    QCOMPARE(dasar[3].second, "https://erp.contoh.id");
    QCOMPARE(dasar[4].second, "https://erp.contoh.id/");
    // The token and the company code are appended after the five basic headers, which gives seven
    // and puts them at positions 5 and 6.
    const auto penuh = AuthService::headers(QStringLiteral("tok"), QStringLiteral("QTN"));
    QCOMPARE(penuh.size(), 7);
    QCOMPARE(penuh[5], (std::pair<QByteArray, QByteArray>("Authorization", "Bearer tok")));
    QCOMPARE(penuh[6], (std::pair<QByteArray, QByteArray>("X-QRV-Company-Code", "QTN")));

    // Secrets never travel in the clear to anything but this machine.
    QVERIFY(!config::setApiUrl(QUrl(QStringLiteral("http://erp.contoh.id/api"))));
    QVERIFY(!config::setWebOrigin(QStringLiteral("http://10.0.0.5")));
    // Plain http is accepted for the loopback host in three spellings, while the private network
    // address above is refused.
    QVERIFY(config::setApiUrl(QUrl(QStringLiteral("http://127.0.0.1:8080/api/"))));
    QCOMPARE(config::apiUrl().toString(), "http://127.0.0.1:8080/api");
    QVERIFY(config::setApiUrl(QUrl(QStringLiteral("http://localhost:1/api"))));
    QVERIFY(config::setApiUrl(QUrl(QStringLiteral("http://[::1]:1/api"))));
}

void TstSession::kasir_data()
{
    QTest::addColumn<QString>("jabatan");
    QTest::addColumn<bool>("ya");
    // The word may stand anywhere in the title and in any mix of cases.
    QTest::newRow("kasir-proyek") << "Kasir Proyek" << true;
    QTest::newRow("huruf-kecil") << "kepala kasir" << true;
    QTest::newRow("campur") << "KaSiR" << true;
    QTest::newRow("marketing") << "Marketing" << false;
    QTest::newRow("kosong") << "" << false;
}

void TstSession::kasir()
{
    QFETCH(QString, jabatan);
    QFETCH(bool, ya);
    QCOMPARE(isKasir(jabatan), ya);
    QVERIFY(!isKasir(std::nullopt));
}

void TstSession::loadSession_data()
{
    QTest::addColumn<QString>("tersimpan");
    QTest::addColumn<bool>("ada");
    QTest::newRow("baik") << R"({"token":"t","username":"u","idKaryawan":"7","company":"QTN"})" << true;
    // One empty required field is enough to reject the session, even with a token present.
    QTest::newRow("id-kosong") << R"({"token":"t","username":"u","idKaryawan":"","company":"QTN"})" << false;
    QTest::newRow("bukan-teks") << R"({"token":"t","idKaryawan":7})" << false;
    QTest::newRow("array") << "[1]" << false;
    QTest::newRow("rusak") << "{token" << false;
    // A null QString, unlike an empty one, tells the test to store nothing at all.
    QTest::newRow("tidak-ada") << QString() << false;
}

void TstSession::loadSession()
{
    QFETCH(QString, tersimpan);
    QFETCH(bool, ada);
    KredensialMemori store;
    if (!tersimpan.isNull())
        store.isi.insert(AuthService::namaSesi, tersimpan);
    CredentialStore::setInstance(&store);
    // A new AuthService is made for each call, so the result can come only from the store and not
    // from an earlier object's memory.
    const auto s = tunggu(AuthService().loadSession());
    QCOMPARE(s.has_value(), ada);
    // Logout must also remove an entry that could not be read as a session, such as "{token".
    tunggu(AuthService().logout());
    QVERIFY(store.isi.isEmpty());

    store.rusak = true; // no store on this machine: nothing to restore, and logout still works
    QVERIFY(!tunggu(AuthService().loadSession()).has_value());
    tunggu(AuthService().logout());
    // The store is a local variable, so the pointer to it must be withdrawn before the function
    // ends.
    CredentialStore::setInstance(nullptr);
}

// A store that never answers (a Secret Service that does not come up) holds nobody: a session
// it cannot give in time counts as none, and what was asked of it reaches it later, one at a time
// and in order.
void TstSession::tokoBisu()
{
    KredensialMemori store;
    store.isi.insert(AuthService::namaSesi, sesiTersimpan());
    store.bisu = true;
    CredentialStore::setInstance(&store);
    const auto semula = CredentialStore::batasWaktu();
    CredentialStore::setBatasWaktu(100ms);
    const auto pulihkan = qScopeGuard([&] {
        store.jawab();
        CredentialStore::setBatasWaktu(semula);
        CredentialStore::setInstance(nullptr);
    });

    Jalan muat;
    muat.tugas = ikuti(muat, AuthService().loadSession());
    QTRY_VERIFY_WITH_TIMEOUT(muat.selesai, 20000);
    QVERIFY(!muat.sesi.has_value());

    Jalan keluar;
    keluar.tugas = ikuti(keluar, AuthService().logout());
    QTRY_VERIFY_WITH_TIMEOUT(keluar.selesai, 20000);
    QCOMPARE(store.isi.size(), 1);

    Jalan tulis;
    tulis.tugas = ikuti(tulis, CredentialStore::instance()->tulis(u"lain"_s, u"x"_s));
    QTRY_VERIFY_WITH_TIMEOUT(tulis.selesai, 20000);
    QVERIFY2(!tulis.galat.isEmpty(), "a write that was never answered counts as failed");

    store.jawab();
    QTRY_COMPARE(store.isi, (QHash<QString, QString> {{u"lain"_s, u"x"_s}}));
    QCOMPARE(store.berjalan, 0);
    QCOMPARE(store.serentakPaling, 1);
}

void TstSession::namaLama_data()
{
    QTest::addColumn<QString>("lama");
    QTest::addColumn<bool>("dipindah");
    QTest::newRow("sesi-kita") << sesiTersimpan() << true;
    QTest::newRow("milik-program-lain") << u"rahasia program lain"_s << false;
    QTest::newRow("sesi-tanpa-id") << sesiTersimpan(QString()) << false;
}

// A session an earlier version stored under the old name is read once and moved under the new
// one; an entry there that is not ours is left alone, and logging out leaves no session anywhere.
void TstSession::namaLama()
{
    QFETCH(QString, lama);
    QFETCH(bool, dipindah);
    KredensialMemori store;
    store.isiLama.insert(AuthService::namaSesi, lama);
    CredentialStore::setInstance(&store);
    const auto pulihkan = qScopeGuard([] { CredentialStore::setInstance(nullptr); });

    QCOMPARE(tunggu(AuthService().loadSession()).has_value(), dipindah);
    QCOMPARE(store.isi.value(AuthService::namaSesi), dipindah ? lama : QString());
    QCOMPARE(store.isiLama.contains(AuthService::namaSesi), !dipindah);
    QCOMPARE(tunggu(AuthService().loadSession()).has_value(), dipindah);

    // The move could not be stored: the session still comes from the old name, which stays.
    if (dipindah) {
        store.isi.clear();
        store.isiLama.insert(AuthService::namaSesi, lama);
        store.tolakTulis = true;
        QVERIFY(tunggu(AuthService().loadSession()).has_value());
        QCOMPARE(store.isiLama.value(AuthService::namaSesi), lama);
        store.tolakTulis = false;
    }
    tunggu(AuthService().logout());
    QVERIFY(store.isi.isEmpty());
    QCOMPARE(store.isiLama.contains(AuthService::namaSesi), !dipindah);
}

// The real store, as the application uses it: needs a session bus with an unlocked keyring,
// which the README's test command provides.
void TstSession::keychainSungguhan()
{
#ifndef Q_OS_WIN
    // Windows has its credential store always; on Linux it lives on the session bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no session bus: run through scripts/test");
#endif
    CredentialStore *store = CredentialStore::instance();
    const QString nama = QStringLiteral("salvaro-uji-%1").arg(QCoreApplication::applicationPid());
    try {
        tunggu(store->tulis(nama, QStringLiteral("{\"token\":\"rahasia\"}")));
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QCOMPARE(tunggu(store->baca(nama)), std::optional<QString>(QStringLiteral("{\"token\":\"rahasia\"}")));
#ifdef Q_OS_WIN
    // Windows keeps one flat list of names for all programs of the user: ours carry our name.
    QVERIFY(adaDiWindows(u"Salvaro/"_s + nama));
    QVERIFY(!adaDiWindows(nama));
#endif
    tunggu(store->hapus(nama));
    QCOMPARE(tunggu(store->baca(nama)), std::optional<QString>());
#ifdef Q_OS_WIN
    QVERIFY(!adaDiWindows(u"Salvaro/"_s + nama));
    // What an earlier version stored under the bare name is found there, and removed.
    QVERIFY(tulisDiWindows(nama, "{\"token\":\"lama\"}"));
    QCOMPARE(tunggu(store->baca(nama)), std::optional<QString>());
    QCOMPARE(tunggu(store->bacaLama(nama)), std::optional<QString>(QStringLiteral("{\"token\":\"lama\"}")));
    tunggu(store->hapusLama(nama));
    QVERIFY(!adaDiWindows(nama));
#endif
}

// The real store on a session bus whose Secret Service never comes up (its activation outlasts
// every wait): scripts/test runs this under a bus of its own (tst_session_bus_bisu).
void TstSession::keychainTakMenjawab()
{
#ifdef Q_OS_WIN
    QSKIP("Windows' credential store is part of the system, not a service that may not come up");
#endif
    if (qEnvironmentVariableIsEmpty("SALVARO_BUS_BISU"))
        QSKIP("needs a session bus whose Secret Service never answers (the tst_session_bus_bisu test)");
    const auto semula = CredentialStore::batasWaktu();
    CredentialStore::setBatasWaktu(500ms);
    const auto pulihkan = qScopeGuard([&] { CredentialStore::setBatasWaktu(semula); });
    Jalan tulis;
    tulis.tugas = ikuti(tulis, CredentialStore::instance()->tulis(AuthService::namaSesi, sesiTersimpan()));
    // The bus itself would give up only after its activation time-out (minutes here).
    QTRY_VERIFY_WITH_TIMEOUT(tulis.selesai, 20000);
    QCOMPARE(tulis.galat, u"the credential store gave no answer in time"_s);
    Jalan muat;
    muat.tugas = ikuti(muat, AuthService().loadSession());
    QTRY_VERIFY_WITH_TIMEOUT(muat.selesai, 20000);
    QVERIFY(!muat.sesi.has_value());
}

QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
