#include "nexora_api.h"

#include "auth_service.h"
#include "config.h"
#include "local_store.h"

#include <QNetworkRequest>
#include <QThread>

#include <simdjson.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>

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
    std::shared_ptr<void> hasil;
    std::optional<QString> ditolak;
    bool sesiDitolak = false;
    QByteArray teks;
};

template<typename T>
std::function<std::optional<T>(const Json &)> rekam()
{
    return [](const Json &j) { return std::optional<T>(T::fromJson(j)); };
}

// Names are sorted by plain character codes, as the back-office shows them.
template<typename T, typename Kunci>
std::function<void(QList<T> &)> urutMenurut(Kunci kunci)
{
    return [kunci](QList<T> &l) {
        std::stable_sort(l.begin(), l.end(), [kunci](const T &a, const T &b) { return a.*kunci < b.*kunci; });
    };
}

// GCC 12 mishandles temporaries inside coroutine bodies: braced lists do not compile and a
// temporary in a co_await expression may be destroyed twice. Requests are therefore built in
// plain functions, answers read through `lalu`, and every awaited value is a named local.
template<typename R>
QCoro::Task<R> lalu(QCoro::Task<Json> permintaan, R (*baca)(const Json &))
{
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
    if (!harga.is_null() && !harga.is_array())
        throw ApiException(bentukSalah("\"harga\" bukan daftar"));
    if (harga.is_null() || harga.empty())
        throw ApiException(u"Harga unit tidak ditemukan."_s);
    return HargaUnit::fromJson(harga.front());
}

std::optional<QString> jabatanDari(const QList<Json> &semua, const QString &id)
{
    for (const Json &k : semua) {
        if (nilai::teks(anggota(k, "kry_id")) != id)
            continue;
        const Json &jab = anggota(k, "jab_nm");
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
    return BookingDetail::fromJson(b.front());
}

NexoraApi::Params paramBooking(const QString &proyekId, const std::optional<QDate> &awal,
                               const std::optional<QDate> &akhir)
{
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

QCoro::Task<QList<BookingRingkas>> daftarBookingDari(QCoro::Task<std::shared_ptr<void>> permintaan)
{
    const std::shared_ptr<void> hasil = co_await std::move(permintaan);
    co_return std::move(*std::static_pointer_cast<QList<BookingRingkas>>(hasil));
}

// The fast reader gives up; the answer is read again by the reference reader.
struct Mundur
{
};

// Whether any byte is below 0x20: JSON allows none unescaped in a text, and outside texts only
// white space. Fixed-size steps without early exit, so the compiler vectorises it.
bool adaKendali(const char *p, size_t n)
{
    unsigned char ada = 0;
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        unsigned char blok = 0;
        for (size_t j = 0; j < 64; ++j)
            blok |= static_cast<unsigned char>(static_cast<unsigned char>(p[i + j]) < 0x20);
        ada |= blok;
    }
    for (; i < n; ++i)
        ada |= static_cast<unsigned char>(static_cast<unsigned char>(p[i]) < 0x20);
    return ada != 0;
}

bool adaKendali(std::string_view s)
{
    return adaKendali(s.data(), s.size());
}

bool adaGaris(std::string_view s)
{
    return std::memchr(s.data(), '\\', s.size()) != nullptr;
}

// A raw token without the white space the reader leaves after it.
std::string_view tanpaSpasiAkhir(std::string_view t)
{
    while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// A text value as it stands in the answer, quotes included, not yet passed over. The reader
// checks what follows a value it has passed, not always what follows one it was only shown, so
// every text is passed over once it is read.
std::string_view tokenTeks(simdjson::ondemand::value &v)
{
    const std::string_view tok = tanpaSpasiAkhir(v.raw_json_token());
    if (tok.size() < 2 || tok.front() != '"' || tok.back() != '"')
        throw Mundur{};
    return tok;
}

// A key as it stands in the answer. Keys with escapes or control bytes are left to the reference
// reader: no answer has them.
std::string_view kunciMentah(simdjson::ondemand::field &f, const char *ujung)
{
    const char *k = f.key().raw();
    const auto *tutup = static_cast<const char *>(std::memchr(k, '"', size_t(ujung - k)));
    if (!tutup)
        throw Mundur{};
    const std::string_view kunci(k, size_t(tutup - k));
    if (adaKendali(kunci) || adaGaris(kunci))
        throw Mundur{};
    return kunci;
}

// A text with escapes. Most are the simple ones (a slash, a quote), which this reader unescapes
// into its own buffer; one with a \u escape goes through the reference reader, whose rules for
// surrogate pairs are the ones that count. Either way the text is passed over.
enum class Lolos { sederhana, unicode };
Lolos jenisLolos(std::string_view isi)
{
    for (size_t i = 0; i + 1 < isi.size(); ++i)
        if (isi[i] == '\\' && isi[++i] == 'u')
            return Lolos::unicode;
    return Lolos::sederhana;
}

// A member value as `nilai::teks` gives it, untrimmed, read as the reference reader reads it;
// objects and lists are left to that reader.
Json skalar(simdjson::ondemand::value v)
{
    using simdjson::ondemand::json_type;
    const json_type jenis = v.type();
    switch (jenis) {
    case json_type::string: {
        const std::string_view tok = tokenTeks(v);
        (void)v.get_raw_json_string();
        if (adaKendali(tok))
            throw Mundur{};
        if (adaGaris(tok))
            return Json::parse(tok.begin(), tok.end());
        return Json(std::string(tok.substr(1, tok.size() - 2)));
    }
    case json_type::number: {
        const std::string_view t = tanpaSpasiAkhir(v.raw_json_token());
        // The reference reader stops at a NUL byte; this one would read the number before it.
        if (adaKendali(t))
            throw Mundur{};
        return Json::parse(t.begin(), t.end());
    }
    case json_type::boolean:
        return Json(bool(v.get_bool()));
    case json_type::null:
        if (!v.is_null())
            throw Mundur{};
        return Json();
    default:
        throw Mundur{};
    }
}

// One element of "list_booking" as the fast reader leaves it: the member texts still in the
// answer (or the parser's buffer), and the few other values already converted.
struct BarisMentah
{
    std::array<std::string_view, BookingRingkas::jumlahMedan> teks{};
    std::vector<std::pair<int, QString>> lain;
};

// Texts of members with few distinct values, converted once and shared (less memory, fewer
// conversions); keyed by where they stand in the answer.
using Kolam = std::unordered_map<std::string_view, QString>;

// Turns raw elements into bookings at `keluar`.
void petakan(const std::vector<BarisMentah> &mentah, BookingRingkas *keluar, Kolam &kolam)
{
    using Medan = BookingRingkas::Medan;
    static const std::array<bool, BookingRingkas::jumlahMedan> bersama = [] {
        std::array<bool, BookingRingkas::jumlahMedan> b{};
        for (Medan m : {Medan::book_tgl, Medan::book_jthtempo, Medan::sprop_cluster, Medan::tp_nm, Medan::sprop_type,
                        Medan::subkategori_nama, Medan::tags_title, Medan::mrk_nm, Medan::comrk_nm, Medan::crbyr_nama,
                        Medan::cara_bayar, Medan::book_cancel, Medan::status_label, Medan::book_status,
                        Medan::status_warna})
            b[size_t(m)] = true;
        return b;
    }();
    BookingRingkas::Teks t;
    for (const BarisMentah &b : mentah) {
        for (size_t m = 0; m < b.teks.size(); ++m) {
            const std::string_view v = b.teks[m];
            if (v.data() == nullptr) {
                t[m].clear();
            } else if (bersama[m]) {
                auto [pos, baru] = kolam.try_emplace(v);
                if (baru)
                    pos->second = QString::fromUtf8(v.data(), qsizetype(v.size())).trimmed();
                t[m] = pos->second;
            } else {
                t[m] = QString::fromUtf8(v.data(), qsizetype(v.size())).trimmed();
            }
        }
        for (const auto &[m, nilaiLain] : b.lain)
            t[size_t(m)] = nilaiLain;
        *keluar++ = BookingRingkas::dariTeks(t);
    }
}

// Maps raw elements block by block on helper threads while the caller is still reading the
// structure; the caller maps what is left once it is done. Small lists start no thread. The
// bookings are written where they end up in the list, which is reserved for the size the answer
// suggests; only elements beyond that are mapped aside and moved in at the end.
class Pemeta
{
public:
    explicit Pemeta(qsizetype perkiraan)
    {
        m_daftar.reserve(perkiraan);
        m_basis = m_daftar.data();
    }
    Pemeta(const Pemeta &) = delete;
    Pemeta &operator=(const Pemeta &) = delete;
    // Left early (the reader gave up): blocks not yet taken are dropped.
    ~Pemeta()
    {
        {
            const std::lock_guard kunci(m_mutex);
            m_batal = true;
        }
        hentikan();
    }

    /// A new raw element; it stays where it is until its block is mapped.
    BarisMentah &baru()
    {
        if (!m_isi || m_isi->mentah.size() == besarBlok)
            serahkan();
        return m_isi->mentah.emplace_back();
    }

    /// Every element mapped, in the order read.
    QList<BookingRingkas> selesai()
    {
        if (m_isi && !m_isi->mentah.empty())
            serahkan();
        {
            const std::lock_guard kunci(m_mutex);
            m_habis = true;
        }
        m_ada.notify_all();
        kerjakan();
        hentikan();
        if (m_galat)
            std::rethrow_exception(m_galat);
        for (const auto &b : m_blok)
            std::move(b->lebih.begin(), b->lebih.end(), std::back_inserter(m_daftar));
        return std::move(m_daftar);
    }

private:
    static constexpr size_t besarBlok = 4096;
    struct Blok
    {
        std::vector<BarisMentah> mentah;
        BookingRingkas *keluar = nullptr; // in the list, or none: into `lebih`
        std::vector<BookingRingkas> lebih;
    };

    void serahkan()
    {
        if (m_isi) {
            {
                const std::lock_guard kunci(m_mutex);
                m_blok.push_back(std::move(m_isi));
            }
            m_ada.notify_one();
            if (!m_mulai) {
                m_mulai = true;
                for (int i = 1; i < QThread::idealThreadCount(); ++i)
                    m_pembantu.emplace_back([this] {
                        http::prioritasPekerja();
                        kerjakan();
                    });
            }
        }
        m_isi = std::make_unique<Blok>();
        {
            // A mapped block's element storage is used again: fewer fresh pages to fault in.
            const std::lock_guard kunci(m_mutex);
            if (!m_bekas.empty()) {
                m_isi->mentah = std::move(m_bekas.back());
                m_bekas.pop_back();
            }
        }
        m_isi->mentah.reserve(besarBlok);
    }

    // Maps handed-over blocks until none is left and no more will come.
    void kerjakan()
    {
        Kolam kolam;
        for (;;) {
            Blok *b = nullptr;
            {
                std::unique_lock kunci(m_mutex);
                m_ada.wait(kunci, [this] { return m_diambil < m_blok.size() || m_habis || m_batal; });
                if (m_batal || m_diambil == m_blok.size())
                    return;
                b = m_blok[m_diambil++].get();
                // Blocks are taken in order, so they take their places in order. The places are
                // made here rather than by the reader, which has enough to do; within the reserve
                // nothing moves under the other threads' feet.
                const qsizetype n = qsizetype(b->mentah.size());
                if (!m_penuh && m_daftar.size() + n <= m_daftar.capacity()) {
                    b->keluar = m_basis + m_daftar.size();
                    m_daftar.resize(m_daftar.size() + n);
                    Q_ASSERT(m_daftar.constData() == m_basis);
                } else {
                    m_penuh = true;
                }
            }
            try {
                if (!b->keluar) {
                    b->lebih.resize(b->mentah.size());
                    b->keluar = b->lebih.data();
                }
                petakan(b->mentah, b->keluar, kolam);
            } catch (...) {
                const std::lock_guard kunci(m_mutex);
                if (!m_galat)
                    m_galat = std::current_exception();
            }
            b->mentah.clear();
            const std::lock_guard kunci(m_mutex);
            m_bekas.push_back(std::move(b->mentah));
        }
    }

    void hentikan()
    {
        {
            const std::lock_guard kunci(m_mutex);
            m_habis = true;
        }
        m_ada.notify_all();
        for (std::thread &t : m_pembantu)
            t.join();
        m_pembantu.clear();
    }

    QList<BookingRingkas> m_daftar; // grown under m_mutex
    BookingRingkas *m_basis = nullptr;
    bool m_penuh = false; // guarded by m_mutex
    std::unique_ptr<Blok> m_isi;
    std::mutex m_mutex;
    std::condition_variable m_ada;
    std::vector<std::unique_ptr<Blok>> m_blok;     // guarded by m_mutex
    std::vector<std::vector<BarisMentah>> m_bekas; // guarded by m_mutex
    size_t m_diambil = 0;                          // guarded by m_mutex
    bool m_habis = false;                          // guarded by m_mutex
    bool m_batal = false;                          // guarded by m_mutex
    bool m_mulai = false;
    std::vector<std::thread> m_pembantu;
    std::exception_ptr m_galat;
};

QList<BookingRingkas> bacaCepat(const QByteArray &teks, Json &kepala)
{
    using simdjson::ondemand::json_type;
    static const std::unordered_map<std::string_view, int> indeks = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < BookingRingkas::jumlahMedan; ++i)
            m.emplace(BookingRingkas::namaMedan()[size_t(i)], i);
        return m;
    }();

    // The reader looks a little past the end; a buffer with room to spare is read where it is.
    const bool cukup = size_t(teks.capacity() - teks.size()) >= simdjson::SIMDJSON_PADDING;
    std::unique_ptr<simdjson::padded_string> salinan;
    if (!cukup)
        salinan = std::make_unique<simdjson::padded_string>(teks.constData(), size_t(teks.size()));
    const simdjson::padded_string_view isi =
        cukup ? simdjson::padded_string_view(teks.constData(), size_t(teks.size()), size_t(teks.capacity()))
              : static_cast<simdjson::padded_string_view>(*salinan);
    const char *const ujung = isi.data() + isi.length();
    // An answer without control bytes (the usual, compact one) needs no look for them per text.
    const bool kendali = adaKendali(teks.constData(), size_t(teks.size()));

    // Members come in the same order in every element: the key at a position is first compared
    // with the one the previous element had there, as it stands in the answer.
    struct Tebakan
    {
        std::string_view kunci;
        int medan = -1;
    };
    std::vector<Tebakan> tebakan;
    const auto cariMedan = [&](simdjson::ondemand::field &f, size_t posisi) -> int {
        const char *k = f.key().raw();
        if (posisi < tebakan.size()) {
            const Tebakan &t = tebakan[posisi];
            // The byte after a matching key is its closing quote.
            if (t.kunci.size() < size_t(ujung - k) && std::memcmp(k, t.kunci.data(), t.kunci.size()) == 0
                && k[t.kunci.size()] == '"')
                return t.medan;
        }
        const std::string_view kunci = kunciMentah(f, ujung);
        const auto it = indeks.find(kunci);
        const int medan = it == indeks.end() ? -1 : it->second;
        if (posisi >= tebakan.size())
            tebakan.resize(posisi + 1);
        tebakan[posisi] = {kunci, medan};
        return medan;
    };
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc = parser.iterate(isi);
    simdjson::ondemand::object atas = doc.get_object();
    // The structure is read on this thread: texts stay where they stand in the answer, or where
    // the parser unescaped them (valid while `parser` lives). Converting them is the costly part;
    // `pemeta` does it on the other cores meanwhile, block by block.
    // Every booking takes several hundred bytes of the answer; the rare answer with smaller
    // ones only costs a move of the rest at the end.
    Pemeta pemeta(qsizetype(teks.size() / 400 + 16));
    bool adaDaftar = false;
    kepala = Json::object();
    for (simdjson::ondemand::field f : atas) {
        const std::string_view kunci = kunciMentah(f, ujung);
        simdjson::ondemand::value v = f.value();
        if (kunci != "list_booking") {
            kepala[std::string(kunci)] = skalar(v);
            continue;
        }
        const json_type jenisDaftar = v.type();
        if (jenisDaftar == json_type::null) {
            if (adaDaftar || !v.is_null())
                throw Mundur{};
            kepala[std::string(kunci)] = Json();
            continue;
        }
        if (jenisDaftar != json_type::array)
            throw Mundur{};
        kepala[std::string(kunci)] = Json::array();
        // A second list is left to the reference reader.
        if (std::exchange(adaDaftar, true))
            throw Mundur{};
        for (simdjson::ondemand::value e : v.get_array()) {
            if (const json_type j = e.type(); j != json_type::object)
                throw Mundur{};
            BarisMentah &b = pemeta.baru();
            size_t posisi = 0;
            for (simdjson::ondemand::field ef : e.get_object()) {
                const int medan = cariMedan(ef, posisi++);
                simdjson::ondemand::value ev = ef.value();
                const json_type jenis = ev.type();
                if (jenis != json_type::string) {
                    if (medan < 0) {
                        // Not used, but it must still be a value the reference reader takes.
                        (void)skalar(ev);
                        continue;
                    }
                    // A later duplicate member wins, as in the reference reader.
                    const size_t m = size_t(medan);
                    b.teks[m] = {};
                    std::erase_if(b.lain, [m](const auto &p) { return size_t(p.first) == m; });
                    b.lain.emplace_back(int(m), nilai::_s(skalar(ev)));
                    continue;
                }
                const std::string_view tok = tokenTeks(ev);
                std::string_view isi = tok.substr(1, tok.size() - 2);
                if (kendali && adaKendali(isi))
                    throw Mundur{};
                std::optional<QString> dibaca;
                if (!adaGaris(isi)) {
                    (void)ev.get_raw_json_string();
                } else if (jenisLolos(isi) == Lolos::sederhana) {
                    isi = ev.get_string();
                } else {
                    (void)ev.get_raw_json_string();
                    const Json j = Json::parse(tok.begin(), tok.end());
                    if (medan >= 0)
                        dibaca = nilai::_s(j);
                }
                if (medan < 0)
                    continue;
                const size_t m = size_t(medan);
                if (!b.lain.empty())
                    std::erase_if(b.lain, [m](const auto &p) { return size_t(p.first) == m; });
                if (dibaca) {
                    b.teks[m] = {};
                    b.lain.emplace_back(int(m), std::move(*dibaca));
                } else {
                    // An empty text still points somewhere, so it differs from a missing member.
                    b.teks[m] = isi.data() ? isi : std::string_view("", 0);
                }
            }
        }
    }
    // Read to its end, nothing may follow.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        throw Mundur{};

    return pemeta.selesai();
}

} // namespace

NexoraApi::Urai uraiDaftarBooking(const QByteArray &teks)
{
    auto daftar = std::make_shared<QList<BookingRingkas>>();
    NexoraApi::Urai u;
    bool cepat = false;
    try {
        *daftar = bacaCepat(teks, u.kepala);
        cepat = true;
    } catch (const Mundur &) {
    } catch (const simdjson::simdjson_error &) {
    } catch (const Json::exception &) {
    }
    if (!cepat) {
        daftar->clear();
        u.kepala = uraiDaftar(teks, "list_booking", [&](const Json &e) { daftar->append(BookingRingkas::fromJson(e)); });
    }
    u.hasil = std::move(daftar);
    return u;
}

SesiStatus *SesiStatus::instance()
{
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
    if (m_sejak.isValid() && m_sejak <= waktu)
        return;
    m_sejak = waktu;
    Q_EMIT sejakChanged();
}

void OfflineStatus::daring()
{
    if (!m_sejak.isValid())
        return;
    m_sejak = QDateTime();
    Q_EMIT sejakChanged();
}

Json uraiDaftar(const QByteArray &teks, const std::string &key, const std::function<void(const Json &)> &perElemen,
                std::string *cacat)
{
    std::string kunciKini;
    bool diDaftar = false;
    // With `cacat` the first fault of the list is noted and reading goes on: a refusal further
    // on must still be seen as one.
    auto salah = [&](const Json &e, const std::string &apa) {
        if (!cacat)
            throw Json::type_error::create(302, "\"" + key + "\" " + apa, &e);
        if (cacat->empty())
            *cacat = "\"" + key + "\" " + apa;
    };
    auto lihat = [&](int depth, Json::parse_event_t ev, Json &parsed) -> bool {
        using E = Json::parse_event_t;
        if (depth == 1) {
            if (ev == E::key)
                kunciKini = parsed.get<std::string>();
            else if (ev == E::array_start)
                diDaftar = kunciKini == key;
            else if (ev == E::array_end)
                diDaftar = false;
            return true;
        }
        if (depth == 2 && diDaftar) {
            if (ev == E::object_end) {
                if (!cacat) {
                    perElemen(parsed);
                } else if (cacat->empty()) {
                    try {
                        perElemen(parsed);
                    } catch (const Json::exception &) {
                        salah(parsed, "berisi data yang tidak dapat dibaca");
                    }
                }
                return false; // read and mapped: not kept
            }
            if (ev == E::value || ev == E::array_end) {
                salah(parsed, "berisi nilai yang bukan objek");
                return false;
            }
        }
        return true;
    };
    Json j = nilai::bacaJson(std::string_view(teks.constData(), size_t(teks.size())), lihat);
    const Json &v = nilai::anggota(j, key);
    if (!v.is_null() && !v.is_array())
        salah(v, "bukan daftar");
    return j;
}

NexoraApi::NexoraApi(UserSession session)
    : m_session(std::move(session))
{
}

QList<std::pair<QByteArray, QByteArray>> NexoraApi::_headers() const
{
    return AuthService::headers(m_session.token, m_session.company);
}

QCoro::Task<http::Respon> NexoraApi::_post(const QString &path, const Params &params, int timeoutDetik) const
{
    const QUrl base = config::apiUrl();
    if (!http::urlAman(base))
        throw http::TransportError("alamat server tidak aman");
    QNetworkRequest req(QUrl(base.toString() + u'/' + path));
    for (const auto &[k, v] : _headers())
        req.setRawHeader(k, v);

    // "company" always goes first; a caller's own value replaces it there.
    Params fields{{u"company"_s, m_session.company}};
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
#ifdef __GLIBC__
    if (besarJawaban >= 8 * 1024 * 1024)
        malloc_trim(0);
#else
    Q_UNUSED(besarJawaban);
#endif
}

} // namespace

QCoro::Task<std::shared_ptr<void>> NexoraApi::_jsonPeta(QString path, Params params, bool cache, int timeout,
                                                         Pengurai urai) const
{
    const QString kunci = localstore::ApiCache::kunci(m_session.company, path, params);
    std::optional<http::Respon> respon;
    try {
        auto kirim = _post(path, params, timeout);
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
        // A stored answer is used as it is: neither its status nor "status" is looked at again.
        // One that no longer reads (a damaged file) counts as none.
        auto baca = http::diPekerja([teks = simpanan->teks.trimmed(), urai] {
            Urai u;
            try {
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
        OfflineStatus::instance()->pakaiTersimpan(simpanan->waktu);
        co_return hasil;
    }

    auto olah = http::diPekerja([r = std::move(*respon), urai, cache]() {
        HasilJawaban h;
        const QString tidakValid = u"Respon server tidak valid (HTTP %1)."_s.arg(r.status);
        const auto teks = http::utf8Terpangkas(r);
        if (r.status == 401) {
            // The token is refused whatever the body says; Nexora's own words when it gives them.
            h.sesiDitolak = true;
            h.ditolak = u"Sesi Anda telah berakhir. Silakan login kembali."_s;
            try {
                const Json j = teks ? Json::parse(teks->constData(), teks->constData() + teks->size()) : Json();
                const Json &pesan = j.is_object() ? anggota(j, "message") : j;
                if (j.is_object() && !pesan.is_null() && !nilai::teks(pesan).isEmpty())
                    h.ditolak = nilai::teks(pesan);
            } catch (const std::exception &) {
            }
            return h;
        }
        if (!teks)
            throw ApiException(tidakValid);
        Urai u;
        try {
            u = urai(*teks);
        } catch (const PesanException &) {
            throw;
        } catch (const std::exception &) {
            // Not only text that is not JSON: whatever the reader could not take is no valid answer.
            throw ApiException(tidakValid);
        }
        lepasSisa(teks->size());
        if (!u.kepala.is_object())
            throw ApiException(tidakValid);
        const Json &st = anggota(u.kepala, "status");
        if (st.is_boolean() && !st.get<bool>()) {
            const Json &pesan = anggota(u.kepala, "message");
            h.ditolak = pesan.is_null() ? u"Permintaan ditolak server."_s : nilai::teks(pesan);
            return h;
        }
        if (u.cacat)
            throw ApiException(bentukSalah(*u.cacat));
        if (cache)
            h.teks = *teks;
        h.hasil = u.hasil ? std::move(u.hasil) : std::static_pointer_cast<void>(std::make_shared<Json>(std::move(u.kepala)));
        return h;
    });
    auto hasil = co_await std::move(olah);
    if (hasil.sesiDitolak) {
        Q_EMIT SesiStatus::instance()->ditolak(m_session.company, m_session.username, *hasil.ditolak);
        throw SesiDitolakException(*hasil.ditolak);
    }
    if (hasil.ditolak)
        throw ApiException(*hasil.ditolak);
    OfflineStatus::instance()->daring();
    if (cache)
        localstore::ApiCache::tulis(kunci, hasil.teks); // not awaited; a failed write is ignored
    co_return hasil.hasil;
}

QCoro::Task<Json> NexoraApi::_json(const QString &path, const Params &params, bool cache, int timeout) const
{
    Pengurai utuh = [](const QByteArray &teks) { return Urai{parseObjek(teks), nullptr, std::nullopt}; };
    auto permintaan = _jsonPeta(path, params, cache, timeout, std::move(utuh));
    auto hasil = co_await std::move(permintaan);
    co_return std::move(*std::static_pointer_cast<Json>(hasil));
}

QCoro::Task<QList<Json>> NexoraApi::_list(const QString &path, const Params &params, const QString &key,
                                         int timeout) const
{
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
    return _listPeta<MarketingItem>(
        u"Ctrl_11800_list/list_marketing"_s,
        {{u"prj_id"_s, proyekId},
         {u"nama"_s, QString()},
         {u"group"_s, QString()},
         {u"alamat"_s, QString()}},
        u"daftarMarketing"_s, 30,
        rekam<MarketingItem>(), urutMenurut<MarketingItem>(&MarketingItem::kry_nm));
}

QCoro::Task<QStringList> NexoraApi::fetchGrupMarketing() const
{
    return _listPeta<QString>(u"Ctrl_20302_marketing/listMarkGroup"_s, {{u"prj_id"_s, u"0"_s}}, u"list_data"_s, 30,
                              [](const Json &j) -> std::optional<QString> {
                                  QString g = nilai::_s(j, "market_grp");
                                  if (g.isEmpty())
                                      return std::nullopt;
                                  return g;
                              });
}

QCoro::Task<QList<Konsumen>> NexoraApi::fetchKonsumen(const QString &proyekId) const
{
    return _listPeta<Konsumen>(
        u"Ctrl_11800_list/list_customer"_s,
        {{u"prj_id"_s, proyekId}, {u"nama"_s, QString()}, {u"alamat"_s, QString()}},
        u"daftarcustomer"_s, 90,
        rekam<Konsumen>(), urutMenurut<Konsumen>(&Konsumen::cus_nm));
}

QCoro::Task<QList<UnitTag>> NexoraApi::fetchTagUnit() const
{
    return _listPeta<UnitTag>(u"Tag/getAll"_s,
                              {{u"tag_id"_s, QString()}, {u"tag_title"_s, QString()}, {u"modul"_s, u"unit_stock"_s}},
                              u"tag"_s, 30, [](const Json &j) -> std::optional<UnitTag> {
                                  UnitTag t = UnitTag::fromJson(j);
                                  if (t.tag_id == u"0")
                                      return std::nullopt;
                                  return t;
                              });
}

QCoro::Task<QList<Unit>> NexoraApi::fetchUnitTersedia(const QString &proyekId) const
{
    return _listPeta<Unit>(u"Ctrl_11800_list/list_unit_persediaan_tersedia"_s,
                           {{u"idprj"_s, proyekId},
                            {u"idpjns"_s, QString()},
                            {u"tipe"_s, QString()},
                            {u"cluster"_s, QString()},
                            {u"nomor"_s, QString()},
                            {u"sumber"_s, u"5005"_s},
                            {u"subkategori_id"_s, QString()},
                            {u"tag"_s, QString()}},
                           u"daftarView"_s, 90, rekam<Unit>());
}

QCoro::Task<HargaUnit> NexoraApi::fetchHargaUnit(const QString &caraBayarId, const QString &proyekId,
                                                 const QString &unitId) const
{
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
    const QString id = m_session.idKaryawan;
    if (id.isEmpty())
        co_return std::nullopt;
    auto permintaan = fetchKaryawan();
    const QList<Json> semua = co_await std::move(permintaan);
    co_return jabatanDari(semua, id);
}

QCoro::Task<std::optional<QString>> NexoraApi::fetchJabatan() const
{
    try {
        auto cari = cariJabatan();
        co_return co_await std::move(cari);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<QString> NexoraApi::fetchNomorBooking(const QString &prjId, const QDate &tanggal) const
{
    return lalu(_json(u"Booking/getBooking_nomor"_s,
                      {{u"prj_id"_s, prjId},
                       {u"mrk_id"_s, u"0"_s},
                       {u"book_tgl"_s, format::ymd(tanggal)},
                       {u"prop_id"_s, u"0"_s}},
                      false, 30),
                &nomorDari);
}

QCoro::Task<BookingResult> NexoraApi::createBooking(const FormFields &fields) const
{
    const QUrl base = config::apiUrl();
    if (!http::urlAman(base))
        co_return BookingResult::tidakTerhubung();
    QNetworkRequest req(QUrl(base.toString() + u"/Booking/create"_s));
    for (const auto &[k, v] : _headers())
        req.setRawHeader(k, v);
    auto kirim = http::postFormSekali(req, http::formEncoded(fields), seconds(60));
    try {
        const http::Respon r = co_await std::move(kirim);
        const auto teks = http::decode(r);
        co_return BookingResult::dariJawaban(r.status, teks.value_or(QString::fromLatin1(r.body)));
    } catch (const http::TransportError &e) {
        if (e.permintaanTerkirim())
            co_return BookingResult::hasilTakPasti();
        co_return BookingResult::tidakTerhubung();
    }
}

QCoro::Task<QList<BookingRingkas>> NexoraApi::fetchBooking(const QString &proyekId, const std::optional<QDate> &awal,
                                                           const std::optional<QDate> &akhir) const
{
    return daftarBookingDari(_jsonPeta(u"Booking/getAll"_s, paramBooking(proyekId, awal, akhir), true, 90,
                                       Pengurai(&uraiDaftarBooking)));
}

QCoro::Task<QList<BookingRingkas>> NexoraApi::cariBooking(const QString &proyekId, const QDate &tanggal,
                                                          const QString &bookNo) const
{
    NexoraApi::Params params = paramBooking(proyekId, tanggal, tanggal);
    for (auto &[k, v] : params)
        if (k == u"book_no")
            v = bookNo;
    // Never from the stored answers: an old list would hide a booking that exists.
    auto permintaan = _jsonPeta(u"Booking/getAll"_s, std::move(params), false, 60, Pengurai(&uraiDaftarBooking));
    return daftarBookingDari(std::move(permintaan));
}

QCoro::Task<BookingDetail> NexoraApi::fetchBookingDetail(const QString &bookingId) const
{
    return lalu(_json(u"Booking/getById"_s, {{u"book_id"_s, bookingId}}, true, 30), &detailDari);
}
