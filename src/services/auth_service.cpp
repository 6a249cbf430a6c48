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

std::optional<UserSession> bacaSesi(const QString &teks)
{
    try {
        const Json j = nilai::bacaJson(ss(teks));
        if (!j.is_object())
            return std::nullopt;
        UserSession s = UserSession::fromJson(j);
        if (s.idKaryawan.isEmpty())
            return std::nullopt;
        return s;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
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
    std::optional<QString> teks = sesiSementara();
    bool dariNamaLama = false;
    CredentialStore *store = CredentialStore::instance();
    if (!teks) {
        try {
            auto baca = store->baca(namaSesi);
            teks = co_await std::move(baca);
            if (!teks) {
                auto lama = store->bacaLama(namaSesi);
                teks = co_await std::move(lama);
                dariNamaLama = teks.has_value();
            }
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
    }
    if (!teks)
        co_return std::nullopt;
    const std::optional<UserSession> s = bacaSesi(*teks);
    // Moved under the program's own name once; an entry under the old name that is no session
    // of ours belongs to another program and stays, and ours goes only once the move is stored.
    if (s && dariNamaLama) {
        try {
            auto tulis = store->tulis(namaSesi, *teks);
            co_await std::move(tulis);
            auto hapus = store->hapusLama(namaSesi);
            co_await std::move(hapus);
        } catch (const std::exception &) {
            // Read from the old name again at the next start.
        }
    }
    co_return s;
}

QCoro::Task<> AuthService::logout() const
{
    sesiSementara().reset();
    CredentialStore *store = CredentialStore::instance();
    try {
        auto hapus = store->hapus(namaSesi);
        co_await std::move(hapus);
        // A session not yet moved from the old name would come back at the next start.
        auto baca = store->bacaLama(namaSesi);
        const std::optional<QString> lama = co_await std::move(baca);
        if (lama && bacaSesi(*lama)) {
            auto hapusLama = store->hapusLama(namaSesi);
            co_await std::move(hapusLama);
        }
    } catch (const std::exception &) {
        // Nothing could be stored there either; the session is gone from this run.
    }
}

bool isKasir(const std::optional<QString> &jabatan)
{
    return jabatan && jabatan->toUpper().contains(u"KASIR"_s);
}
