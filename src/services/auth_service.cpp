/*
 * Signs in with a multipart form and keeps the resulting session as JSON text under one name in
 * the credential store. login checks the answer layer by layer, turns the failures it expects into
 * AuthException and then stores the session. If the store throws, the text goes into a
 * process-wide slot instead. loadSession looks in that slot before the store, and logout clears
 * both.
 */
#include "auth_service.h"

#include "config.h"
#include "credential_store.h"
#include "http.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;
using nilai::anggota;
using nilai::qs;
using nilai::ss;

namespace {

// A session that the credential store would not take stays here for the rest of the run.
std::optional<QString> &sesiSementara()
{
    // One slot serves all AuthService objects; it is returned by reference so that callers can
    // fill and clear it.
    static std::optional<QString> s;
    return s;
}

QHttpPart bagian(const char *nama, const QString &nilai)
{
    QHttpPart p;
    // The name goes into the quoted header value without escaping, so callers must pass plain
    // field names, as login does with its fixed ones.
    p.setHeader(QNetworkRequest::ContentDispositionHeader, u"form-data; name=\"%1\""_s.arg(QLatin1String(nama)));
    p.setBody(nilai.toUtf8());
    return p;
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> AuthService::headers(const QString &token, const QString &company)
{
    const QByteArray origin = config::webOrigin().toUtf8();
    // setWebOrigin strips trailing slashes, so an origin set there gives a Referer with exactly
    // one slash at its end.
    QList<std::pair<QByteArray, QByteArray>> h{
        {"Accept", "application/json, text/plain, */*"},
        {"Accept-Language", "id-ID,id;"},
        {"Access-Device", "w"},
        {"Origin", origin},
        {"Referer", origin + '/'},
    };
    if (!token.isEmpty())
        h.append({"Authorization", "Bearer " + token.toUtf8()});
    if (!company.isEmpty())
        h.append({"X-QRV-Company-Code", company.toUtf8()});
    return h;
}

QCoro::Task<HasilLogin> AuthService::login(const QString &company, const QString &username,
                                           const QString &password) const
{
    const QUrl base = config::apiUrl();
    QNetworkRequest req(QUrl(base.toString() + u"/Welcome/login"_s));
    // Called without arguments, headers() adds neither a token nor a company code; the company
    // travels as a form field instead.
    for (const auto &[k, v] : headers())
        req.setRawHeader(k, v);

    auto *parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    parts->append(bagian("company", company));
    parts->append(bagian("uname", username));
    // The form carries the MD5 of the UTF-8 password as 32 lower-case hex digits, not the password
    // text. Changing the encoding or the letter case changes what the server receives.
    const QByteArray md5 = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
    parts->append(bagian("passwd", QString::fromLatin1(md5)));

    http::Respon r;
    try {
        // Nothing has taken the raw parts pointer yet, so it is deleted here before the throw. The
        // catch below turns this refusal into the same message as a failed connection.
        if (!http::urlAman(base)) {
            delete parts;
            throw http::TransportError("alamat server tidak aman");
        }
        auto kirim = http::postMultipart(req, parts, std::chrono::seconds(30));
        r = co_await std::move(kirim);
    } catch (const http::TransportError &) {
        throw AuthException(u"Tidak dapat terhubung ke server. Periksa koneksi internet Anda."_s);
    }

    // One text serves three failures: a body that cannot be decoded, is not JSON or is not an
    // object. The status is only reported; the decision rests on the body.
    const QString tidakValid = u"Respon server tidak valid (HTTP %1)."_s.arg(r.status);
    const auto teks = http::decode(r);
    if (!teks)
        throw AuthException(tidakValid);
    Json j;
    try {
        j = nilai::bacaJson(ss(teks->trimmed()));
    } catch (const Json::exception &) {
        throw AuthException(tidakValid);
    }
    if (!j.is_object())
        throw AuthException(tidakValid);

    const Json &st = anggota(j, "status");
    const Json &d = anggota(j, "datauser");
    // Only a boolean false in "status" counts as a refusal; a missing status or the number 1
    // passes. "datauser" must still be an object with a user_token that is not null.
    const bool berhasil = !(st.is_boolean() && !st.get<bool>()) && d.is_object() && !anggota(d, "user_token").is_null();
    if (!berhasil) {
        const Json &pesan = anggota(j, "message");
        throw AuthException(pesan.is_null() ? u"Login gagal."_s : nilai::teks(pesan));
    }

    HasilLogin hasil{UserSession::fromLogin(j, company), true};
    const QString disimpan = qs(hasil.session.toJson().dump());
    try {
        auto tulis = CredentialStore::instance()->tulis(namaSesi, disimpan);
        co_await std::move(tulis);
        // loadSession prefers the slot, so an older session left there would hide the one just
        // stored.
        sesiSementara().reset();
    } catch (const std::exception &) {
        // No credential store on this machine: sign in all the same, for this run only.
        sesiSementara() = disimpan;
        hasil.diingat = false;
    }
    co_return hasil;
}

QCoro::Task<std::optional<UserSession>> AuthService::loadSession() const
{
    // The slot is filled only when the store refused the latest login, so it is newer than
    // whatever the store may still hold.
    std::optional<QString> teks = sesiSementara();
    if (!teks) {
        try {
            auto baca = CredentialStore::instance()->baca(namaSesi);
            teks = co_await std::move(baca);
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
    }
    if (!teks)
        co_return std::nullopt;
    try {
        const Json j = nilai::bacaJson(ss(*teks));
        if (!j.is_object())
            co_return std::nullopt;
        UserSession s = UserSession::fromJson(j);
        // A session without an employee id counts as none, even when its JSON is valid.
        if (s.idKaryawan.isEmpty())
            co_return std::nullopt;
        co_return s;
    } catch (const Json::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> AuthService::logout() const
{
    // Cleared before the store is asked, so the copy in memory goes even when the deletion fails.
    sesiSementara().reset();
    try {
        auto hapus = CredentialStore::instance()->hapus(namaSesi);
        co_await std::move(hapus);
    } catch (const std::exception &) {
        // Nothing could be stored there either; the session is gone from this run.
    }
}

bool isKasir(const std::optional<QString> &jabatan)
{
    return jabatan && jabatan->toUpper().contains(u"KASIR"_s);
}
