/*
 * Sends form requests to Nexora for one session and turns the answers into typed results. Reading
 * requests run through `_jsonPeta`, which posts, parses on a worker, and uses a stored answer when
 * the connection fails and the request allows it. It hands back an untyped pointer, which
 * `daftarDari` or `jsonDari` casts to the type that request's parser made; `lalu` then picks a
 * single record out of a JSON tree. Creating a booking bypasses that core and reports transport
 * failures as a `BookingResult`. The core also keeps two process-wide objects current:
 * `OfflineStatus` for stored answers in use and `SesiStatus` for refused tokens.
 */
#include "nexora_api.h"

#include "auth_service.h"
#include "config.h"
#include "local_store.h"
#include "pembaca_daftar.h"

#include <QNetworkRequest>
#include <QThread>

#include "memori.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using nilai::anggota;
using nilai::qs;
using nilai::ss;
using namespace std::chrono;

namespace {

const QString tidakTerhubung = u"Tidak dapat terhubung ke server."_s;

Json parseObjek(const QByteArray &teks)
{
    return nilai::bacaJson(std::string_view(teks.constData(), size_t(teks.size())));
}

QString bentukSalah(const std::string &cacat)
{
    return u"Respon server tidak valid: %1."_s.arg(qs(cacat));
}

// What a worker makes of a network answer: the mapped result, or a refusal with its message.
struct HasilJawaban
{
    // Type-erased so that one core serves every kind of answer. The pointer still destroys the
    // real type, but a cast back is unchecked and must name the type the parser made.
    std::shared_ptr<void> hasil;
    // Engaged means refused, even when the message itself is empty.
    std::optional<QString> ditolak;
    bool sesiDitolak = false;
    // The text to store once the answer is accepted; left empty when `calon` already holds it or
    // nothing is to be stored.
    QByteArray teks;
    // A big answer to store, already written and read from its file.
    std::shared_ptr<localstore::ApiCache::Calon> calon;
};

// From this size an answer to be stored is written first and read from its file, so that its copy
// in memory goes before the list it holds is built (the booking list: tens of megabytes each).
constexpr qsizetype besarDariBerkas = 8 * 1024 * 1024;

template<typename T>
std::function<std::optional<T>(const Json &)> rekam()
{
    return [](const Json &j) { return std::optional<T>(T::fromJson(j)); };
}

// Names are sorted by plain character codes, as the back-office shows them.
template<typename T>
std::function<void(QList<T> &)> urutMenurut(QString T::*kunci)
{
    return [kunci](QList<T> &l) { urutTeks(l, kunci); };
}

// GCC 12 mishandles temporaries inside coroutine bodies: braced lists do not compile and a
// temporary in a co_await expression may be destroyed twice. Requests are therefore built in
// plain functions, answers read through `lalu`, and every awaited value is a named local.
template<typename R>
QCoro::Task<R> lalu(QCoro::Task<Json> permintaan, R (*baca)(const Json &))
{
    // Awaited outside the `try`, so failures of the request keep their own type and message; only
    // faults met while `baca` maps the tree are reworded.
    const Json j = co_await std::move(permintaan);
    try {
        co_return baca(j);
    } catch (const Json::exception &) {
        // A member of the wrong type: the answer is not what Nexora gives, whatever it holds.
        throw ApiException(u"Respon server tidak valid."_s);
    }
}

HargaUnit hargaDari(const Json &j)
{
    const Json &harga = anggota(j, "harga");
    // A null `harga` and an empty list both mean that no price was found, while any other
    // non-array is reported as a malformed answer.
    if (!harga.is_null() && !harga.is_array())
        throw ApiException(bentukSalah("\"harga\" bukan daftar"));
    if (harga.is_null() || harga.empty())
        throw ApiException(u"Harga unit tidak ditemukan."_s);
    return HargaUnit::fromJson(harga.front());
}

// Gives the position of the first employee whose `kry_id` equals `id`. The search ends there even
// when that position is blank, so a later row with the same id is not consulted.
std::optional<QString> jabatanDari(const QList<Json> &semua, const QString &id)
{
    for (const Json &k : semua) {
        if (nilai::teks(anggota(k, "kry_id")) != id)
            continue;
        const Json &jab = anggota(k, "jab_nm");
        // `kry_jbt` stands in only for a null `jab_nm`. A `jab_nm` of spaces is not null, so it is
        // trimmed to nothing and the result is no position, whatever `kry_jbt` holds.
        const QString posisi = nilai::teks(jab.is_null() ? anggota(k, "kry_jbt") : jab).trimmed();
        if (posisi.isEmpty())
            return std::nullopt;
        return posisi;
    }
    return std::nullopt;
}

QString nomorDari(const Json &j)
{
    const QString nomor = nilai::_s(j, "new_book_nomor");
    if (nomor.isEmpty())
        throw ApiException(u"Nomor booking kosong."_s);
    return nomor;
}

BookingDetail detailDari(const Json &j)
{
    const Json &b = anggota(j, "booking");
    if (!b.is_array() || b.empty())
        throw ApiException(u"Booking tidak ditemukan."_s);
    // The whole answer goes along with the first row, because the detail is built from both.
    return BookingDetail::fromJson(b.front(), j);
}

NexoraApi::Params paramBooking(const QString &proyekId, const std::optional<QDate> &awal,
                               const std::optional<QDate> &akhir)
{
    // The period counts only when both dates are given. With `awal` alone, `is_periode` is "0" and
    // both date fields go out empty.
    const bool periode = awal && akhir;
    const QString kosong;
    return {{u"prj_id"_s, proyekId},
            {u"book_no"_s, kosong},
            {u"is_periode"_s, periode ? u"1"_s : u"0"_s},
            {u"tanggal_awal"_s, periode ? format::ymd(*awal) : kosong},
            {u"tanggal_akhir"_s, periode ? format::ymd(*akhir) : kosong},
            {u"cus_nm"_s, kosong},
            {u"mrk_nm"_s, kosong},
            {u"sprop_blok"_s, kosong},
            {u"sprop_cluster"_s, kosong},
            {u"cr_byr"_s, kosong},
            {u"book_cancel"_s, kosong},
            {u"book_va"_s, kosong},
            {u"book_id"_s, kosong},
            {u"res_no_reff"_s, kosong},
            {u"subkategori_id"_s, kosong},
            {u"tag"_s, kosong},
            {u"cus_sumber_id"_s, kosong},
            {u"spjns_id"_s, kosong},
            {u"isHttpStatus"_s, u"true"_s}};
}

using nexora_detail::daftarDari;

// Unwraps the answer of a request whose parser left `hasil` null, for which the core stores a
// `Json`. With another parser the unchecked cast would read the wrong type.
QCoro::Task<Json> jsonDari(QCoro::Task<std::shared_ptr<void>> permintaan)
{
    const std::shared_ptr<void> hasil = co_await std::move(permintaan);
    co_return std::move(*std::static_pointer_cast<Json>(hasil));
}

// Takes the client by value, so the copy in the coroutine's frame stays valid while the employee
// list is awaited. A session without an employee id ends with no position and sends no request.
QCoro::Task<std::optional<QString>> jabatanLewat(NexoraApi api)
{
    const QString id = api.session().idKaryawan;
    if (id.isEmpty())
        co_return std::nullopt;
    auto permintaan = api.fetchKaryawan();
    const QList<Json> semua = co_await std::move(permintaan);
    co_return jabatanDari(semua, id);
}

// Turns every failure of `cari` into no position, a refused session included; in that case the
// core has already emitted `SesiStatus::ditolak` before throwing.
QCoro::Task<std::optional<QString>> jabatanAtauTidakAda(QCoro::Task<std::optional<QString>> cari)
{
    try {
        co_return co_await std::move(cari);
    } catch (...) {
    }
    co_return std::nullopt;
}

// A coroutine only so that `createBooking`, which is a plain function, can return an already
// decided outcome as a task.
QCoro::Task<BookingResult> bookingTidakTerhubung()
{
    co_return BookingResult::tidakTerhubung();
}

QCoro::Task<BookingResult> kirimBooking(QNetworkRequest req, QByteArray body, milliseconds batas)
{
    auto kirim = http::postFormSekali(std::move(req), std::move(body), batas);
    try {
        const http::Respon r = co_await std::move(kirim);
        const auto teks = http::decode(r);
        // Latin-1 gives every byte a character, so a body that cannot be decoded still reaches
        // `dariJawaban` as text, together with its HTTP status.
        co_return BookingResult::dariJawaban(r.status, teks.value_or(QString::fromLatin1(r.body)));
    } catch (const http::TransportError &e) {
        // What matters is whether the request went out. Sent and timed out gives `tanpaJawaban`,
        // sent and broken off otherwise gives `hasilTakPasti`. A timeout before sending falls
        // through to `tidakTerhubung`, the one outcome here where the request had not gone out.
        if (e.permintaanTerkirim() && e.waktuHabis())
            co_return BookingResult::tanpaJawaban();
        if (e.permintaanTerkirim())
            co_return BookingResult::hasilTakPasti();
        co_return BookingResult::tidakTerhubung();
    }
}

// A big list through the fast reader, finished by `akhir` (on the worker) once it is read whole.
template<typename T>
NexoraApi::Pengurai penguraiCepat(std::string key, std::function<void(QList<T> &)> akhir = {})
{
    return [key = std::move(key), akhir = std::move(akhir)](const QByteArray &teks) {
        UraiJawaban u = uraiDaftarCepat<T>(teks, key);
        // A list with a fault is left unfinished, since the core drops it anyway, either for the
        // server's refusal or for the fault.
        if (akhir && !u.cacat)
            akhir(*std::static_pointer_cast<QList<T>>(u.hasil));
        return u;
    };
}

} // namespace

NexoraApi::Urai uraiDaftarBooking(const QByteArray &teks)
{
    return uraiDaftarCepat<BookingRingkas>(teks, "list_booking");
}

SesiStatus *SesiStatus::instance()
{
    // Created on first use and never deleted, so a request that ends late in the shutdown still
    // finds it. The same holds for `OfflineStatus`.
    static SesiStatus *s = new SesiStatus;
    return s;
}

OfflineStatus *OfflineStatus::instance()
{
    static OfflineStatus *s = new OfflineStatus;
    return s;
}

void OfflineStatus::pakaiTersimpan(const QDateTime &waktu)
{
    // Keeps the earlier time and signals only a change. With 09:00 held, an answer stored at 11:00
    // changes nothing, while one from 08:00 replaces it.
    if (m_sejak.isValid() && m_sejak <= waktu)
        return;
    m_sejak = waktu;
    Q_EMIT sejakChanged();
}

void OfflineStatus::daring()
{
    // Every accepted network answer comes through here, so the signal is sent only when the state
    // really goes from offline to online.
    if (!m_sejak.isValid())
        return;
    m_sejak = QDateTime();
    Q_EMIT sejakChanged();
}


NexoraApi::NexoraApi(UserSession session)
    : m_session(std::move(session))
{
}

QList<std::pair<QByteArray, QByteArray>> NexoraApi::_headers() const
{
    return AuthService::headers(m_session.token, m_session.company);
}

// Gives the raw response: no stored answer, no check of the status and no parsing.
QCoro::Task<http::Respon> NexoraApi::_post(const QString &path, const Params &params, int timeoutDetik) const
{
    return _postDengan(m_session, path, params, timeoutDetik);
}

// A plain function, so its reference parameters are used up before it returns. It also means that
// a refused address throws at the call itself and not at the `co_await`; `_jsonPeta` therefore
// calls it inside its `try` and treats this like a failed connection.
QCoro::Task<http::Respon> NexoraApi::_postDengan(const UserSession &session, const QString &path, const Params &params,
                                                 int timeoutDetik)
{
    const QUrl base = config::apiUrl();
    // Checked before the headers are set, so the token is never put into a request for an address
    // that `urlAman` refuses.
    if (!http::urlAman(base))
        throw http::TransportError("alamat server tidak aman");
    // The separator is added here, so `path` is given without a leading slash.
    QNetworkRequest req(QUrl(base.toString() + u'/' + path));
    for (const auto &[k, v] : AuthService::headers(session.token, session.company))
        req.setRawHeader(k, v);

    // "company" always goes first; a caller's own value replaces it there.
    Params fields{{u"company"_s, session.company}};
    // Other fields keep their order. With `prj_id`=7 and `company`=B from the caller, the body
    // holds `company`=B and then `prj_id`=7, with `company` present once.
    for (const auto &kv : params) {
        if (kv.first == u"company")
            fields[0].second = kv.second;
        else
            fields.append(kv);
    }
    return http::postForm(req, http::formEncoded(fields), seconds(timeoutDetik));
}

namespace {

// Reading a big answer leaves the allocator's heaps with tens of megabytes freed in their middle,
// which it keeps; they are given back to the system at once (on the worker that read it).
void lepasSisa(qsizetype besarJawaban)
{
    if (besarJawaban >= 8 * 1024 * 1024)
        memori::kembalikan();
}

} // namespace

// Runs one request from sending to storing. The returned pointer holds what `urai` put in `hasil`,
// or the whole `Json` tree when it left that null. Parameters are taken by value because the
// coroutine uses them after it has been suspended.
QCoro::Task<std::shared_ptr<void>> NexoraApi::_jsonPeta(UserSession session, QString path, Params params, bool cache,
                                                        int timeout, Pengurai urai, std::function<void()> saatTiba)
{
    // Made of company, path and parameters but not the token, so an answer stored before a new
    // login of the same company is still found. Any changed parameter leads to another entry.
    const QString kunci = localstore::ApiCache::kunci(session.company, path, params);
    std::optional<http::Respon> respon;
    // The handler stays empty because C++ allows no `co_await` inside a `catch`; the empty
    // `respon` carries the failure to the block below. Only transport failures count: a 401 or an
    // unreadable body is still an answer and never leads to the stored one.
    try {
        auto kirim = _postDengan(session, path, params, timeout);
        respon = co_await std::move(kirim);
    } catch (const http::TransportError &) {
    }

    if (!respon) {
        std::optional<localstore::ApiCache::Tersimpan> simpanan;
        if (cache) {
            auto baca = localstore::ApiCache::baca(kunci);
            simpanan = co_await baca;
        }
        if (!simpanan)
            throw ApiException(tidakTerhubung);
        // Called only when a stored answer was found. With none, the throw above comes first and
        // the caller has not yet let go of the list it shows.
        if (saatTiba)
            saatTiba();
        // A stored answer is used as it is: neither its status nor "status" is looked at again.
        // One that no longer reads (a damaged file) counts as none.
        auto baca = http::diPekerja([teks = simpanan->teks.trimmed(), urai] {
            Urai u;
            try {
                // Runs the same parser as for a network answer, so mapping and sorting also apply
                // to stored text.
                u = urai(teks);
            } catch (const PesanException &) {
                throw;
            } catch (const std::exception &) {
                throw ApiException(tidakTerhubung);
            }
            lepasSisa(teks.size());
            if (u.cacat)
                throw ApiException(bentukSalah(*u.cacat));
            return u.hasil ? u.hasil : std::static_pointer_cast<void>(std::make_shared<Json>(std::move(u.kepala)));
        });
        std::shared_ptr<void> hasil = co_await std::move(baca);
        // Set after the reading, so a stored answer that turns out unusable does not mark the
        // screens as offline.
        OfflineStatus::instance()->pakaiTersimpan(simpanan->waktu);
        co_return hasil;
    }

    // Runs for any HTTP answer, before it is known whether it is accepted; a refusal may still
    // follow.
    if (saatTiba)
        saatTiba();
    // The worker returns refusals as data in `HasilJawaban`, so the session signal is emitted
    // after the `co_await` and not from the worker. The lambda is `mutable` because it empties the
    // response body it owns.
    auto olah = http::diPekerja([r = std::move(*respon), urai, cache, kunci]() mutable {
        HasilJawaban h;
        const QString tidakValid = u"Respon server tidak valid (HTTP %1)."_s.arg(r.status);
        auto teks = http::utf8Terpangkas(r);
        if (r.status == 401) {
            // The token is refused whatever the body says; Nexora's own words when it gives them.
            h.sesiDitolak = true;
            h.ditolak = u"Sesi Anda telah berakhir. Silakan login kembali."_s;
            try {
                const Json j = teks ? Json::parse(teks->constData(), teks->constData() + teks->size()) : Json();
                const Json &pesan = j.is_object() ? anggota(j, "message") : j;
                // The default message stays when the body is missing, is not a JSON object, or has
                // a null or empty `message`; a parse error ends in the same way.
                if (j.is_object() && !pesan.is_null() && !nilai::teks(pesan).isEmpty())
                    h.ditolak = nilai::teks(pesan);
            } catch (const std::exception &) {
            }
            return h;
        }
        if (!teks)
            throw ApiException(tidakValid);
        // An answer of exactly 8388608 bytes already takes this way; a smaller one, or one not to
        // be stored, is read from memory.
        if (cache && teks->size() >= besarDariBerkas) {
            // Without room on the disk it is read where it is.
            h.calon = localstore::ApiCache::Calon::tulis(kunci, *teks);
            if (h.calon) {
                // Both holders of the received bytes must let go, or the memory stays in use
                // during the reading: the body is emptied here and `teks` is replaced next.
                r.body = QByteArray();
                teks = h.calon->isi();
            }
        }
        Urai u;
        try {
            // Lives only as long as the `try` block, so the watch ends when parsing ends, by an
            // exception too. Its raw pointer stays valid because `h`, declared outside, owns the
            // file.
            std::optional<PantauBacaan> pantau;
            if (h.calon)
                pantau.emplace([c = h.calon.get()](size_t n) { c->lupakan(qsizetype(n)); });
            u = urai(*teks);
        } catch (const PesanException &) {
            throw;
        } catch (const std::exception &) {
            // Not only text that is not JSON: whatever the reader could not take is no valid answer.
            throw ApiException(tidakValid);
        }
        lepasSisa(teks->size());
        // Needed before members are looked up: valid JSON such as a bare list is refused here with
        // the HTTP status in the message.
        if (!u.kepala.is_object())
            throw ApiException(tidakValid);
        const Json &st = anggota(u.kepala, "status");
        // Only a boolean false refuses. A missing `status`, the text "false" or the number 0 lets
        // the answer through. This comes before the look at `cacat`, because a refused answer may
        // lack its list, and the server's message says more than that fault would.
        if (st.is_boolean() && !st.get<bool>()) {
            const Json &pesan = anggota(u.kepala, "message");
            h.ditolak = pesan.is_null() ? u"Permintaan ditolak server."_s : nilai::teks(pesan);
            h.calon.reset(); // its file goes here, not on the UI thread
            return h;
        }
        if (u.cacat)
            throw ApiException(bentukSalah(*u.cacat));
        // Only an answer not yet written to a file needs its text carried along for storing.
        if (cache && !h.calon)
            h.teks = *teks;
        h.hasil = u.hasil ? std::move(u.hasil) : std::static_pointer_cast<void>(std::make_shared<Json>(std::move(u.kepala)));
        return h;
    });
    auto hasil = co_await std::move(olah);
    if (hasil.sesiDitolak) {
        // Emitted before the throw, so it goes out even when the caller swallows the exception. It
        // carries the session the request was made with, which need not be the current one.
        Q_EMIT SesiStatus::instance()->ditolak(session, *hasil.ditolak);
        throw SesiDitolakException(*hasil.ditolak);
    }
    if (hasil.ditolak)
        throw ApiException(*hasil.ditolak);
    // Reached only by an answer that was read and accepted. Refused or faulty ones have thrown
    // above, so they neither end the offline state nor overwrite a good stored answer.
    OfflineStatus::instance()->daring();
    // Not awaited; a failed write is ignored.
    if (hasil.calon)
        localstore::ApiCache::simpan(std::move(hasil.calon));
    else if (cache)
        localstore::ApiCache::tulis(kunci, hasil.teks);
    co_return hasil.hasil;
}

QCoro::Task<Json> NexoraApi::_json(const QString &path, const Params &params, bool cache, int timeout) const
{
    // Leaves `hasil` null, which makes the core hand back the tree itself. No fault is reported
    // for missing members; whoever maps the tree has to check them.
    Pengurai utuh = [](const QByteArray &teks) { return Urai{parseObjek(teks), nullptr, std::nullopt}; };
    return jsonDari(_jsonPeta(m_session, path, params, cache, timeout, std::move(utuh)));
}

QCoro::Task<QList<Json>> NexoraApi::_list(const QString &path, const Params &params, const QString &key,
                                         int timeout) const
{
    // Maps each element to itself, so none is left out. Through `_listPeta` the answer is also
    // stored and may come from the store.
    return _listPeta<Json>(path, params, key, timeout, [](const Json &j) { return std::optional<Json>(j); });
}

QCoro::Task<QList<CaraBayar>> NexoraApi::fetchCaraBayar() const
{
    return _listPeta<CaraBayar>(u"Ctrl_237_set_cara_pembayaran/get_list_setting"_s,
                                {{u"prj_id"_s, QString()}}, u"data"_s, 30,
                                rekam<CaraBayar>());
}

QCoro::Task<QList<MarketingItem>> NexoraApi::fetchMarketing(const QString &proyekId) const
{
    const Params params{{u"prj_id"_s, proyekId}, {u"nama"_s, QString()}, {u"group"_s, QString()}, {u"alamat"_s, QString()}};
    // Sorting is part of the parser, so it is done on the worker and the list arrives in order.
    return daftarDari<MarketingItem>(
        _jsonPeta(m_session, u"Ctrl_11800_list/list_marketing"_s, params, true, 30,
                  penguraiCepat<MarketingItem>("daftarMarketing",
                                               urutMenurut<MarketingItem>(&MarketingItem::kry_nm))));
}

QCoro::Task<QStringList> NexoraApi::fetchGrupMarketing() const
{
    return _listPeta<QString>(u"Ctrl_20302_marketing/listMarkGroup"_s, {{u"prj_id"_s, u"0"_s}}, u"list_data"_s, 30,
                              [](const Json &j) -> std::optional<QString> {
                                  QString g = nilai::_s(j, "market_grp");
                                  // Rows without a group name are left out; equal names are kept
                                  // as often as they occur.
                                  if (g.isEmpty())
                                      return std::nullopt;
                                  return g;
                              });
}

QCoro::Task<QList<Konsumen>> NexoraApi::fetchKonsumen(const QString &proyekId) const
{
    const Params params{{u"prj_id"_s, proyekId}, {u"nama"_s, QString()}, {u"alamat"_s, QString()}};
    return daftarDari<Konsumen>(
        _jsonPeta(m_session, u"Ctrl_11800_list/list_customer"_s, params, true, 90,
                  penguraiCepat<Konsumen>("daftarcustomer", urutMenurut<Konsumen>(&Konsumen::cus_nm))));
}

QCoro::Task<QList<UnitTag>> NexoraApi::fetchTagUnit() const
{
    return _listPeta<UnitTag>(u"Tag/getAll"_s,
                              {{u"tag_id"_s, QString()}, {u"tag_title"_s, QString()}, {u"modul"_s, u"unit_stock"_s}},
                              u"tag"_s, 30, [](const Json &j) -> std::optional<UnitTag> {
                                  UnitTag t = UnitTag::fromJson(j);
                                  // The tag with id "0" is left out of the list; the comparison is
                                  // on text.
                                  if (t.tag_id == u"0")
                                      return std::nullopt;
                                  return t;
                              });
}

QCoro::Task<QList<Unit>> NexoraApi::fetchUnitTersedia(const QString &proyekId) const
{
    const Params params{{u"idprj"_s, proyekId},         {u"idpjns"_s, QString()}, {u"tipe"_s, QString()},
                        {u"cluster"_s, QString()},        {u"nomor"_s, QString()},  {u"sumber"_s, u"5005"_s},
                        {u"subkategori_id"_s, QString()}, {u"tag"_s, QString()}};
    return daftarDari<Unit>(_jsonPeta(m_session, u"Ctrl_11800_list/list_unit_persediaan_tersedia"_s, params, true, 90,
                                      penguraiCepat<Unit>("daftarView")));
}

QCoro::Task<HargaUnit> NexoraApi::fetchHargaUnit(const QString &caraBayarId, const QString &proyekId,
                                                 const QString &unitId) const
{
    // The three ids are all strings, so a swapped pair compiles; here `propid` takes the unit and
    // `consid` the payment method. The answer may be a stored one.
    return lalu(_json(u"Ctrl_11000_master/hargaunit"_s,
                      {{u"prjid"_s, proyekId}, {u"propid"_s, unitId}, {u"consid"_s, caraBayarId}}, true, 30),
                &hargaDari);
}

QCoro::Task<QList<Json>> NexoraApi::fetchKaryawan() const
{
    return _list(u"Karyawan/getAll"_s, {}, u"list_data"_s, 30);
}

QCoro::Task<std::optional<QString>> NexoraApi::cariJabatan() const
{
    return jabatanLewat(*this);
}

QCoro::Task<std::optional<QString>> NexoraApi::fetchJabatan() const
{
    return jabatanAtauTidakAda(cariJabatan());
}

QCoro::Task<QString> NexoraApi::fetchNomorBooking(const QString &prjId, const QDate &tanggal) const
{
    // Not stored: without a connection this throws and does not give out a number from an earlier
    // answer.
    return lalu(_json(u"Booking/getBooking_nomor"_s,
                      {{u"prj_id"_s, prjId},
                       {u"mrk_id"_s, u"0"_s},
                       {u"book_tgl"_s, format::ymd(tanggal)},
                       {u"prop_id"_s, u"0"_s}},
                      false, 30),
                &nomorDari);
}

// Stands apart from `_jsonPeta`: nothing is stored, and a 401 becomes part of the `BookingResult`
// without a signal from `SesiStatus`. The fields are sent exactly as given; the company is added
// in the headers, not in the body.
QCoro::Task<BookingResult> NexoraApi::createBooking(const FormFields &fields, milliseconds batas) const
{
    const QUrl base = config::apiUrl();
    if (!http::urlAman(base))
        return bookingTidakTerhubung();
    QNetworkRequest req(QUrl(base.toString() + u"/Booking/create"_s));
    for (const auto &[k, v] : _headers())
        req.setRawHeader(k, v);
    return kirimBooking(std::move(req), http::formEncoded(fields), batas);
}

QCoro::Task<QList<BookingRingkas>> NexoraApi::fetchBooking(const QString &proyekId, const std::optional<QDate> &awal,
                                                           const std::optional<QDate> &akhir,
                                                           std::function<void()> saatTiba) const
{
    // Project and period are part of the parameters, so each combination has its own stored
    // answer.
    return daftarDari<BookingRingkas>(_jsonPeta(m_session, u"Booking/getAll"_s, paramBooking(proyekId, awal, akhir),
                                                true, 90, Pengurai(&uraiDaftarBooking), std::move(saatTiba)));
}

QCoro::Task<QList<BookingRingkas>> NexoraApi::cariBooking(const QString &proyekId, const QDate &tanggal,
                                                          const QString &bookNo) const
{
    // The same date at both ends makes a period of one day, so `is_periode` is "1". The loop then
    // fills the `book_no` entry that `paramBooking` left empty, which keeps the field from being
    // sent twice.
    NexoraApi::Params params = paramBooking(proyekId, tanggal, tanggal);
    for (auto &[k, v] : params)
        if (k == u"book_no")
            v = bookNo;
    // Never from the stored answers: an old list would hide a booking that exists.
    return daftarDari<BookingRingkas>(
        _jsonPeta(m_session, u"Booking/getAll"_s, std::move(params), false, 60, Pengurai(&uraiDaftarBooking)));
}

QCoro::Task<BookingDetail> NexoraApi::fetchBookingDetail(const QString &bookingId) const
{
    // May be answered from the store; a `booking` that is missing, not a list or empty ends in an
    // ApiException from `detailDari`.
    return lalu(_json(u"Booking/getById"_s, {{u"book_id"_s, bookingId}}, true, 30), &detailDari);
}
