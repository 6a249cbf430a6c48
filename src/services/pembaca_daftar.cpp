#include "pembaca_daftar.h"

#include "booking.h"
#include "latar.h"
#include "master.h"

#include <QThread>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// The fast reader gives up; the answer is read again by the reference reader.
struct Mundur
{
};

thread_local const std::function<void(size_t)> *pantau = nullptr;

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

// Whether the parser refuses a text holding a control byte before any of it is read, as JSON
// wants; asked of the parser in use once, rather than assumed of every build of it.
bool parserTolakKendali()
{
    static const bool tolak = [] {
        static constexpr char contoh[] = "{\"a\":\"\x01\"}";
        const simdjson::padded_string isi(contoh, sizeof contoh - 1);
        simdjson::ondemand::parser parser;
        return parser.iterate(isi).error() == simdjson::UNESCAPED_CHARS;
    }();
    return tolak;
}

bool adaGaris(std::string_view s)
{
    return std::memchr(s.data(), '\\', s.size()) != nullptr;
}

// JSON's white space.
bool spasiJson(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A raw token without the white space the reader leaves after it.
std::string_view tanpaSpasiAkhir(std::string_view t)
{
    while (!t.empty() && spasiJson(t.back()))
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

// The top level of an answer, read by hand: beside the list it holds only scalars, and reading
// it this way lets the list be read in slices. Anything unusual is left to the reference reader.
class Pindai
{
public:
    explicit Pindai(std::string_view s)
        : m_s(s)
    {
    }
    size_t pos = 0;
    bool habis() const { return pos >= m_s.size(); }
    char lihat() const { return habis() ? '\0' : m_s[pos]; }
    void spasi()
    {
        while (!habis() && spasiJson(m_s[pos]))
            ++pos;
    }
    void harus(char c)
    {
        spasi();
        if (habis() || m_s[pos] != c)
            throw Mundur{};
        ++pos;
    }
    /// A text token, quotes included.
    std::string_view teks()
    {
        if (lihat() != '"')
            throw Mundur{};
        const size_t awal = pos;
        for (size_t dari = pos + 1;;) {
            const auto *q = static_cast<const char *>(std::memchr(m_s.data() + dari, '"', m_s.size() - dari));
            if (!q)
                throw Mundur{};
            const size_t j = size_t(q - m_s.data());
            size_t garis = 0;
            while (m_s[j - garis - 1] == '\\')
                ++garis;
            dari = j + 1;
            if (garis % 2 == 0) {
                pos = dari;
                return m_s.substr(awal, pos - awal);
            }
        }
    }
    /// Any other scalar as written (a number, true, false, null); an object or a list is not taken.
    std::string_view lain()
    {
        const size_t awal = pos;
        while (!habis() && !spasiJson(m_s[pos]) && m_s[pos] != ',' && m_s[pos] != '}' && m_s[pos] != ']'
               && m_s[pos] != '{' && m_s[pos] != '[')
            ++pos;
        if (pos == awal)
            throw Mundur{};
        return m_s.substr(awal, pos - awal);
    }

private:
    std::string_view m_s;
};

// A scalar token of the top level as `skalar` reads it.
Json skalarDari(std::string_view tok)
{
    // The reference reader stops at a NUL byte, and checks what simdjson checks of a slice.
    if (adaKendali(tok) || !simdjson::validate_utf8(tok.data(), tok.size()))
        throw Mundur{};
    if (tok.front() == '"' && !adaGaris(tok))
        return Json(std::string(tok.substr(1, tok.size() - 2)));
    return Json::parse(tok.begin(), tok.end());
}

// Room for the slices of an answer: a slice goes back when the last block that points into it is
// mapped, and the next takes its room (fewer fresh pages, no holes left in the heap).
class RuangIrisan
{
public:
    explicit RuangIrisan(size_t besar)
        : m_besar(besar)
    {
    }
    RuangIrisan(const RuangIrisan &) = delete;
    RuangIrisan &operator=(const RuangIrisan &) = delete;

    std::shared_ptr<char[]> ambil(size_t n)
    {
        std::unique_ptr<char[]> ruang;
        size_t muat = 0;
        {
            const std::lock_guard kunci(m_mutex);
            for (auto it = m_bebas.begin(); it != m_bebas.end(); ++it)
                if (it->second >= n) {
                    ruang = std::move(it->first);
                    muat = it->second;
                    m_bebas.erase(it);
                    break;
                }
        }
        if (!ruang) {
            muat = std::max(n, m_besar);
            ruang.reset(new char[muat]);
        }
        return {ruang.release(), [this, muat](char *r) {
                    const std::lock_guard kunci(m_mutex);
                    m_bebas.emplace_back(std::unique_ptr<char[]>(r), muat);
                }};
    }

private:
    const size_t m_besar;
    std::mutex m_mutex;
    std::vector<std::pair<std::unique_ptr<char[]>, size_t>> m_bebas;
};

// Room for the members of the biggest record read this way, and of the records in its list member.
constexpr size_t maksMedan = 24;
constexpr size_t maksMedanAnak = 4;

// An object as the fast reader leaves it: the member texts still in the slice of the answer they
// were read from, and the few other values (and texts with escapes) already converted.
template<size_t N>
struct ObjekMentah
{
    std::array<std::string_view, N> teks{};
    std::vector<std::pair<int, QString>> lain;
};

// One element, with the elements of its list member (if the record has one).
struct BarisMentah : ObjekMentah<maksMedan>
{
    std::vector<ObjekMentah<maksMedanAnak>> anak;
};

// What the fast reader knows of a record type: its members by name, which of them have few
// distinct values (converted once and shared), which one holds a list of records of their own.
struct Bentuk
{
    std::unordered_map<std::string_view, int> indeks;
    std::array<bool, maksMedan> bersama{};
    int daftar = -1;
    std::unordered_map<std::string_view, int> indeksAnak;
    // Answer bytes per element at least, for the first reservation.
    qsizetype besarElemen = 400;
};

template<typename T>
const Bentuk &bentuk();

template<typename T>
Bentuk bentukDari(std::initializer_list<typename T::Medan> bersama, qsizetype besarElemen)
{
    static_assert(size_t(T::jumlahMedan) <= maksMedan);
    Bentuk b;
    for (int i = 0; i < T::jumlahMedan; ++i)
        b.indeks.emplace(T::namaMedan()[size_t(i)], i);
    for (const auto m : bersama)
        b.bersama[size_t(m)] = true;
    if constexpr (requires { typename T::Anak; }) {
        using A = typename T::Anak;
        static_assert(size_t(A::jumlahMedan) <= maksMedanAnak);
        b.daftar = int(T::medanDaftar);
        for (int i = 0; i < A::jumlahMedan; ++i)
            b.indeksAnak.emplace(A::namaMedan()[size_t(i)], i);
    }
    b.besarElemen = besarElemen;
    return b;
}

template<>
const Bentuk &bentuk<BookingRingkas>()
{
    using M = BookingRingkas::Medan;
    static const Bentuk b = bentukDari<BookingRingkas>(
        {M::book_tgl, M::book_jthtempo, M::sprop_cluster, M::tp_nm, M::sprop_type, M::subkategori_nama, M::tags_title,
         M::mrk_nm, M::comrk_nm, M::crbyr_nama, M::cara_bayar, M::book_cancel, M::status_label, M::book_status,
         M::status_warna},
        400);
    return b;
}

template<>
const Bentuk &bentuk<Konsumen>()
{
    using M = Konsumen::Medan;
    // Names repeat too: a hundred thousand customers share some thousands of names.
    static const Bentuk b = bentukDari<Konsumen>({M::cus_nm, M::cus_profesi, M::cus_profesi_desc}, 200);
    return b;
}

template<>
const Bentuk &bentuk<Unit>()
{
    using M = Unit::Medan;
    static const Bentuk b = bentukDari<Unit>({M::prj_id, M::prj_nm, M::spjns_id, M::pjns_nm, M::tp_id, M::sprop_type,
                                              M::sprop_cluster, M::sprop_luas_b, M::sprop_luas_t, M::subkategori_nama},
                                             200);
    return b;
}

template<>
const Bentuk &bentuk<MarketingItem>()
{
    using M = MarketingItem::Medan;
    static const Bentuk b = bentukDari<MarketingItem>({M::kry_group, M::kry_atasan, M::atasan_nm}, 100);
    return b;
}

// A member's text as `nilai::teks` gives it, trimmed. Most texts have nothing to trim, which the
// bytes at both ends tell before converting (only ASCII above the space is surely no white space).
QString teksRapi(std::string_view v)
{
    QString s = QString::fromUtf8(v.data(), qsizetype(v.size()));
    const auto tepi = [](char c) { return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80; };
    if (!v.empty() && tepi(v.front()) && tepi(v.back()))
        return s;
    return std::move(s).trimmed();
}

// Texts of members with few distinct values, converted once and shared (less memory, fewer
// conversions), keyed by their bytes (a copy: the slices go). A hundred thousand look-ups
// per list: open addressing in one array and a cheap hash keep each to about one cache line.
class Kolam
{
public:
    const QString &teks(std::string_view v)
    {
        if (m_terisi * 2 >= m_isi.size())
            tumbuh();
        const quint64 h = hash(v);
        for (size_t i = size_t(h) & (m_isi.size() - 1);; i = (i + 1) & (m_isi.size() - 1)) {
            Isi &e = m_isi[i];
            if (!e.terisi) {
                e = {h, v.size(), true, teksRapi(v), {}, {}};
                std::memcpy(e.awal.data(), v.data(), std::min(v.size(), e.awal.size()));
                // The slice of the answer it was read from goes: a longer key is kept whole.
                if (v.size() > e.awal.size())
                    e.lengkap = std::string(v);
                ++m_terisi;
                return e.teks;
            }
            // A key is compared with the copy kept here, not where it stood in the answer.
            if (e.hash == h && e.panjang == v.size()
                && (v.size() <= e.awal.size() ? std::memcmp(e.awal.data(), v.data(), v.size()) == 0 : e.lengkap == v))
                return e.teks;
        }
    }

private:
    struct Isi
    {
        quint64 hash = 0;
        size_t panjang = 0;
        bool terisi = false;
        QString teks;
        std::array<char, 24> awal; // the key's first bytes
        std::string lengkap;       // the whole key, when longer than that
    };

    static quint64 hash(std::string_view v)
    {
        quint64 h = v.size() * 0x9E3779B97F4A7C15ull;
        size_t i = 0;
        for (; i + 8 <= v.size(); i += 8) {
            quint64 k;
            std::memcpy(&k, v.data() + i, 8);
            h = (h ^ k) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        quint64 sisa = 0;
        std::memcpy(&sisa, v.data() + i, v.size() - i);
        h = (h ^ sisa) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

    void tumbuh()
    {
        const size_t besar = std::max<size_t>(64, m_isi.size() * 2);
        std::vector<Isi> lama = std::exchange(m_isi, std::vector<Isi>(besar));
        for (Isi &e : lama) {
            if (!e.terisi)
                continue;
            size_t i = size_t(e.hash) & (m_isi.size() - 1);
            while (m_isi[i].terisi)
                i = (i + 1) & (m_isi.size() - 1);
            m_isi[i] = std::move(e);
        }
    }

    std::vector<Isi> m_isi;
    size_t m_terisi = 0;
};

// A text of ASCII only, trimmed as QString::trimmed trims it (in ASCII: the space and \t to \r);
// none when it holds other bytes, which are left to the UTF-8 conversion.
std::optional<std::string_view> rapiAscii(std::string_view v)
{
    unsigned char atas = 0;
    for (const char c : v)
        atas |= static_cast<unsigned char>(c);
    if (atas & 0x80)
        return std::nullopt;
    const auto spasi = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!v.empty() && spasi(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && spasi(v.back()))
        v.remove_suffix(1);
    return v;
}

// The member texts of a raw object; `bersama(m)` tells which are shared through `kolam`. The
// others, when ASCII, are widened into one block that they all refer to, each part ending in a
// zero as every QString does: one allocation per record instead of one per text.
template<size_t N, size_t M>
void isiTeks(const ObjekMentah<N> &o, std::array<QString, M> &t, Kolam &kolam, auto bersama)
{
    static_assert(M <= N);
    std::array<std::string_view, M> ascii{};
    qsizetype panjang = 0;
    int jumlah = 0;
    for (size_t m = 0; m < M; ++m) {
        const std::string_view v = o.teks[m];
        if (v.data() == nullptr) {
            t[m].clear();
        } else if (bersama(m)) {
            t[m] = kolam.teks(v);
        } else if (const auto a = rapiAscii(v); a && !a->empty()) {
            ascii[m] = *a;
            panjang += qsizetype(a->size()) + 1;
            ++jumlah;
        } else {
            t[m] = teksRapi(v);
        }
    }
    if (jumlah > 0) {
        auto [d, tulis] = QTypedArrayData<char16_t>::allocate(panjang);
        Q_CHECK_PTR(d);
        // Each part holds one reference; the block goes when the last of them does.
        d->ref_.storeRelaxed(jumlah);
        for (size_t m = 0; m < M; ++m) {
            const std::string_view a = ascii[m];
            if (a.empty())
                continue;
            char16_t *const awal = tulis;
            for (const char c : a)
                *tulis++ = char16_t(static_cast<unsigned char>(c));
            *tulis++ = u'\0';
            t[m] = QString(QStringPrivate(d, awal, qsizetype(a.size())));
        }
    }
    for (const auto &[m, nilaiLain] : o.lain)
        t[size_t(m)] = nilaiLain;
}

// Turns raw elements into records at `keluar`.
template<typename T>
void petakan(const std::vector<BarisMentah> &mentah, T *keluar, Kolam &kolam)
{
    const Bentuk &bt = bentuk<T>();
    typename T::Teks t;
    for (const BarisMentah &b : mentah) {
        isiTeks(b, t, kolam, [&bt](size_t m) { return bt.bersama[m]; });
        if constexpr (requires { typename T::Anak; }) {
            // The records of a list member (a unit's tags) repeat few values: all are shared.
            using A = typename T::Anak;
            QList<A> anak;
            anak.reserve(qsizetype(b.anak.size()));
            typename A::Teks ta;
            for (const auto &a : b.anak) {
                isiTeks(a, ta, kolam, [](size_t) { return true; });
                anak.append(A::dariTeks(std::move(ta)));
            }
            *keluar++ = T::dariTeks(std::move(t), std::move(anak));
        } else {
            *keluar++ = T::dariTeks(std::move(t));
        }
    }
}

// Maps raw elements block by block on helper threads while the caller is still reading the
// structure; the caller maps what is left once it is done. Small lists start no thread, and with
// one processor there is none to give work to: each small block is then mapped by the reader as
// soon as it is full, while its texts are still in the cache, and its room is used again. The
// records are written where they end up in the list, which is reserved for the size the answer
// suggests; only elements beyond that are mapped aside and moved in at the end.
template<typename T>
class Pemeta
{
public:
    explicit Pemeta(qsizetype perkiraan)
        : m_sendiri(QThread::idealThreadCount() <= 1)
        , m_besarBlok(m_sendiri ? 64 : 1024)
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

    /// A new raw element; it stays where it is until its block is mapped, and so does `penahan`,
    /// the slice of the answer its texts point into.
    BarisMentah &baru(const std::shared_ptr<const char[]> &penahan)
    {
        if (!m_isi || m_isi->mentah.size() == m_besarBlok) {
            serahkan();
            // The reader is not let run far ahead of the mapping: every block waiting holds its
            // raw elements and its slices of the answer. With no helper, each is mapped at once.
            while (tertunda() > (m_pembantu.empty() ? 0 : batasTertunda))
                petakanSatu(m_kolam, false);
        }
        if (m_isi->penahan.empty() || m_isi->penahan.back() != penahan)
            m_isi->penahan.push_back(penahan);
        return m_isi->mentah.emplace_back();
    }

    /// Takes back the last raw element given out (its slice was cut in the middle of it).
    void batalkanTerakhir()
    {
        if (m_isi && !m_isi->mentah.empty())
            m_isi->mentah.pop_back();
    }

    /// Every element mapped, in the order read.
    QList<T> selesai()
    {
        if (m_isi && !m_isi->mentah.empty())
            serahkan();
        {
            const std::lock_guard kunci(m_mutex);
            m_habis = true;
        }
        m_ada.notify_all();
        while (petakanSatu(m_kolam, true)) {
        }
        hentikan();
        if (m_galat)
            std::rethrow_exception(m_galat);
        for (const auto &b : m_blok)
            std::move(b->lebih.begin(), b->lebih.end(), std::back_inserter(m_daftar));
        return std::move(m_daftar);
    }

private:
    static constexpr size_t batasTertunda = 2;
    struct Blok
    {
        std::vector<BarisMentah> mentah;
        std::vector<std::shared_ptr<const char[]>> penahan;
        T *keluar = nullptr; // in the list, or none: into `lebih`
        std::vector<T> lebih;
    };

    void serahkan()
    {
        if (m_sendiri && m_isi) {
            // Only the records mapped aside must wait for the end; otherwise the block is used again.
            const bool disisihkan = petakanBlok(*m_isi, m_kolam);
            m_isi->mentah.clear();
            m_isi->penahan.clear();
            m_isi->keluar = nullptr;
            if (!disisihkan)
                return;
            m_blok.push_back(std::move(m_isi));
        } else if (m_isi) {
            {
                const std::lock_guard kunci(m_mutex);
                m_blok.push_back(std::move(m_isi));
            }
            m_ada.notify_one();
            if (!m_mulai) {
                m_mulai = true;
                for (int i = 1; i < QThread::idealThreadCount(); ++i)
                    m_pembantu.emplace_back([this] {
                        latar::rendahkan();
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
        m_isi->mentah.reserve(m_besarBlok);
    }

    // Places a block's records in the list, or aside when the reserve is used up (told by the
    // result); blocks are placed in the order read, so they take their places in order.
    bool tempatkan(Blok &b)
    {
        const qsizetype n = qsizetype(b.mentah.size());
        if (!m_penuh && m_daftar.size() + n <= m_daftar.capacity()) {
            // Within the reserve nothing moves under the other threads' feet.
            b.keluar = m_basis + m_daftar.size();
            m_daftar.resize(m_daftar.size() + n);
            Q_ASSERT(m_daftar.constData() == m_basis);
            return false;
        }
        m_penuh = true;
        return true;
    }

    // Maps a block already placed; the first fault is kept for the end.
    void petakanTempat(Blok &b, Kolam &kolam)
    {
        try {
            if (!b.keluar) {
                b.lebih.resize(b.mentah.size());
                b.keluar = b.lebih.data();
            }
            petakan(b.mentah, b.keluar, kolam);
        } catch (...) {
            const std::lock_guard kunci(m_mutex);
            if (!m_galat)
                m_galat = std::current_exception();
        }
    }

    // Places and maps a block on the reader's thread; tells whether it was mapped aside.
    bool petakanBlok(Blok &b, Kolam &kolam)
    {
        const bool aside = tempatkan(b);
        petakanTempat(b, kolam);
        return aside;
    }

    size_t tertunda()
    {
        const std::lock_guard kunci(m_mutex);
        return m_blok.size() - m_diambil;
    }

    // Maps handed-over blocks until none is left and no more will come.
    void kerjakan()
    {
        Kolam kolam;
        while (petakanSatu(kolam, true)) {
        }
    }

    // Maps the next handed-over block; `tunggu` waits for one. Tells whether one was mapped.
    bool petakanSatu(Kolam &kolam, bool tunggu)
    {
        {
            Blok *b = nullptr;
            {
                std::unique_lock kunci(m_mutex);
                if (tunggu)
                    m_ada.wait(kunci, [this] { return m_diambil < m_blok.size() || m_habis || m_batal; });
                if (m_batal || m_diambil == m_blok.size())
                    return false;
                b = m_blok[m_diambil++].get();
                // Mapped already by the reader (one processor): only its records aside remain.
                if (b->keluar || !b->lebih.empty())
                    return true;
                // The places are made here rather than by the reader, which has enough to do.
                (void)tempatkan(*b);
            }
            petakanTempat(*b, kolam);
            b->mentah.clear();
            b->penahan.clear();
            const std::lock_guard kunci(m_mutex);
            m_bekas.push_back(std::move(b->mentah));
        }
        return true;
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

    const bool m_sendiri; // one processor: the reader maps each block itself
    const size_t m_besarBlok;
    Kolam m_kolam; // the reader's, when it maps
    QList<T> m_daftar; // grown under m_mutex
    T *m_basis = nullptr;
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

template<typename T>
QList<T> bacaCepat(const QByteArray &teks, const std::string &kunciDaftar, Json &kepala, size_t besarIris)
{
    using simdjson::ondemand::json_type;
    const Bentuk &bt = bentuk<T>();
    const std::unordered_map<std::string_view, int> &indeks = bt.indeks;
    const std::string_view isi(teks.constData(), size_t(teks.size()));
    // An answer without control bytes (the usual, compact one) needs no look for them per text;
    // nor does any answer where the parser itself refuses them in texts.
    const bool kendali = !parserTolakKendali() && adaKendali(isi.data(), isi.size());

    // Members come in the same order in every element: the key at a position is first compared
    // with the one the previous element had there, as it stands in the answer.
    struct Tebakan
    {
        std::string kunci; // a copy: the slice it was read from goes
        int medan = -1;
    };
    std::vector<Tebakan> tebakan;
    const char *ujung = nullptr; // of the slice being read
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
        tebakan[posisi] = {std::string(kunci), medan};
        return medan;
    };
    // One member's value into a raw object: a text stays where it stands (or where the parser
    // unescaped it), any other value is converted; members the record does not name are only checked.
    const auto bacaNilai = [&]<size_t N>(simdjson::ondemand::value &ev, int medan, ObjekMentah<N> &o) {
        const json_type jenis = ev.type();
        if (jenis != json_type::string) {
            if (medan < 0) {
                // Not used, but it must still be a value the reference reader takes.
                (void)skalar(ev);
                return;
            }
            // A later duplicate member wins, as in the reference reader.
            const size_t m = size_t(medan);
            o.teks[m] = {};
            std::erase_if(o.lain, [m](const auto &p) { return size_t(p.first) == m; });
            o.lain.emplace_back(int(m), nilai::_s(skalar(ev)));
            return;
        }
        const std::string_view tok = tokenTeks(ev);
        std::string_view teksIsi = tok.substr(1, tok.size() - 2);
        if (kendali && adaKendali(teksIsi))
            throw Mundur{};
        std::optional<QString> dibaca;
        if (!adaGaris(teksIsi)) {
            (void)ev.get_raw_json_string();
        } else if (jenisLolos(teksIsi) == Lolos::sederhana) {
            // Unescaped into the parser's buffer, which the next slice uses again.
            teksIsi = ev.get_string();
            if (medan >= 0)
                dibaca = teksRapi(teksIsi);
        } else {
            (void)ev.get_raw_json_string();
            const Json j = Json::parse(tok.begin(), tok.end());
            if (medan >= 0)
                dibaca = nilai::_s(j);
        }
        if (medan < 0)
            return;
        const size_t m = size_t(medan);
        if (!o.lain.empty())
            std::erase_if(o.lain, [m](const auto &p) { return size_t(p.first) == m; });
        if (dibaca) {
            o.teks[m] = {};
            o.lain.emplace_back(int(m), std::move(*dibaca));
        } else {
            // An empty text still points somewhere, so it differs from a missing member.
            o.teks[m] = teksIsi.data() ? teksIsi : std::string_view("", 0);
        }
    };
    // A list member of records (a unit's tags): null or a list of objects; anything else is
    // left to the reference reader, which tells the fault. A later duplicate member wins.
    const auto bacaAnak = [&](simdjson::ondemand::value &ev, std::vector<ObjekMentah<maksMedanAnak>> &anak) {
        anak.clear();
        const json_type jenis = ev.type();
        if (jenis == json_type::null) {
            if (!ev.is_null())
                throw Mundur{};
            return;
        }
        if (jenis != json_type::array)
            throw Mundur{};
        for (simdjson::ondemand::value e : ev.get_array()) {
            if (const json_type j = e.type(); j != json_type::object)
                throw Mundur{};
            ObjekMentah<maksMedanAnak> &a = anak.emplace_back();
            int jumlah = 0;
            for (simdjson::ondemand::field f : e.get_object()) {
                if (++jumlah > nilai::anggotaMaks)
                    throw Mundur{};
                const auto it = bt.indeksAnak.find(kunciMentah(f, ujung));
                simdjson::ondemand::value v = f.value();
                bacaNilai(v, it == bt.indeksAnak.end() ? -1 : it->second, a);
            }
        }
    };
    // Before the blocks that hold its slices. A slice is a little longer than asked: it ends
    // after the element that reaches that far.
    const size_t besarBiasa = besarIris + besarIris / 4 + 4096;
    RuangIrisan ruang(besarBiasa + simdjson::SIMDJSON_PADDING);
    // Every element takes at least `besarElemen` bytes of the answer; the rare answer with
    // smaller ones only costs a move of the rest at the end.
    Pemeta<T> pemeta(qsizetype(teks.size() / bt.besarElemen + 16));
    // The list's elements, read in slices of about `besarIris` bytes: each slice is copied between
    // brackets and read on its own, so the parser's index (four bytes per token) stays the size
    // of a slice instead of the answer's. A slice ends after a '}' that ',' or ']' follows; one
    // inside a text or a nested list is no element's end, which reading the slice tells (a text
    // or an element left open), and the next slice starts at that element again.
    simdjson::ondemand::parser parser;
    // Its room made once for the usual slice, not grown slice by slice (without it, it grows).
    [[maybe_unused]] const simdjson::error_code dibuat = parser.allocate(besarBiasa);
    size_t tepiAkhir = std::string_view::npos - 1; // not yet looked for
    const auto bacaDaftar = [&](Pindai &p) {
        p.spasi();
        if (p.lihat() == ']') {
            ++p.pos;
            return;
        }
        const size_t n = isi.size();
        const auto tepiSetelah = [&](size_t j) {
            while (j < n && spasiJson(isi[j]))
                ++j;
            return j < n && (isi[j] == ',' || isi[j] == ']');
        };
        const auto tepi = [&](size_t dari) {
            while (dari < n) {
                const auto *k = static_cast<const char *>(std::memchr(isi.data() + dari, '}', n - dari));
                if (!k)
                    break;
                dari = size_t(k - isi.data()) + 1;
                if (tepiSetelah(dari))
                    return dari;
            }
            return std::string_view::npos;
        };
        // The furthest a slice can reach.
        const auto terakhir = [&] {
            if (tepiAkhir == std::string_view::npos - 1) {
                tepiAkhir = std::string_view::npos;
                for (size_t j = n; j > p.pos; --j)
                    if (isi[j - 1] == '}' && tepiSetelah(j)) {
                        tepiAkhir = j;
                        break;
                    }
            }
            return tepiAkhir;
        };
        size_t awal = p.pos;
        size_t besar = besarIris;
        for (;;) {
            size_t potong = awal + besar < n ? tepi(awal + besar) : std::string_view::npos;
            if (potong == std::string_view::npos)
                potong = terakhir();
            if (potong == std::string_view::npos || potong <= awal)
                throw Mundur{};
            const bool palingJauh = potong == terakhir();
            const size_t panjang = potong - awal + 2;
            std::shared_ptr<char[]> irisan = ruang.ambil(panjang + simdjson::SIMDJSON_PADDING);
            irisan[0] = '[';
            std::memcpy(irisan.get() + 1, isi.data() + awal, potong - awal);
            irisan[panjang - 1] = ']';
            std::memset(irisan.get() + panjang, 0, simdjson::SIMDJSON_PADDING);
            ujung = irisan.get() + panjang;
            const std::shared_ptr<const char[]> penahan = irisan;
            const char *awalElemen = nullptr; // of the element being read
            bool adaMentah = false;
            bool adaUtuh = false; // an element of this slice was read whole
            std::exception_ptr galat;
            try {
                simdjson::ondemand::document doc =
                    parser.iterate(irisan.get(), panjang, panjang + simdjson::SIMDJSON_PADDING);
                for (simdjson::ondemand::value e : doc.get_array()) {
                    if (const auto l = doc.current_location(); !l.error())
                        awalElemen = l.value_unsafe();
                    if (const json_type j = e.type(); j != json_type::object)
                        throw Mundur{};
                    BarisMentah &b = pemeta.baru(penahan);
                    adaMentah = true;
                    size_t posisi = 0;
                    for (simdjson::ondemand::field ef : e.get_object()) {
                        if (posisi >= size_t(nilai::anggotaMaks))
                            throw Mundur{};
                        const int medan = cariMedan(ef, posisi++);
                        simdjson::ondemand::value ev = ef.value();
                        if (medan >= 0 && medan == bt.daftar) {
                            bacaAnak(ev, b.anak);
                            continue;
                        }
                        bacaNilai(ev, medan, b);
                    }
                    awalElemen = nullptr;
                    adaMentah = false;
                    adaUtuh = true;
                }
                if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
                    throw Mundur{};
            } catch (const Mundur &) {
                galat = std::current_exception();
            } catch (const simdjson::simdjson_error &) {
                galat = std::current_exception();
            } catch (const Json::exception &) {
                galat = std::current_exception();
            }
            if (!galat) {
                size_t j = potong;
                while (spasiJson(isi[j]))
                    ++j;
                if (isi[j] == ']') {
                    p.pos = j + 1;
                    return;
                }
                awal = j + 1;
                besar = besarIris;
                if (pantau && *pantau)
                    (*pantau)(awal);
                continue;
            }
            if (adaMentah)
                pemeta.batalkanTerakhir();
            // Elements read whole before the fault stay; the one at fault starts the next slice. A
            // fault in the first element is one only when no longer slice would hold it whole.
            const size_t ulang = awalElemen ? awal + size_t(awalElemen - (irisan.get() + 1)) : awal;
            // A fault between whole elements is no cut's doing (and they are taken already).
            if (!awalElemen && adaUtuh)
                std::rethrow_exception(galat);
            if (ulang > awal) {
                awal = ulang;
                besar = besarIris;
            } else if (palingJauh) {
                std::rethrow_exception(galat);
            } else {
                besar *= 2;
            }
        }
    };
    Pindai atas(isi);
    bool adaDaftar = false;
    kepala = Json::object();
    // The reference reader refuses an object with more members than nilai::anggotaMaks.
    int anggotaAtas = 0;
    atas.harus('{');
    atas.spasi();
    if (atas.lihat() == '}') {
        ++atas.pos;
    } else {
        for (;;) {
            if (++anggotaAtas > nilai::anggotaMaks)
                throw Mundur{};
            atas.spasi();
            const std::string_view tokKunci = atas.teks();
            const std::string_view kunci = tokKunci.substr(1, tokKunci.size() - 2);
            if (adaKendali(kunci) || adaGaris(kunci) || !simdjson::validate_utf8(kunci.data(), kunci.size()))
                throw Mundur{};
            atas.harus(':');
            atas.spasi();
            if (kunci != kunciDaftar || atas.lihat() != '[') {
                const std::string_view tok = atas.lihat() == '"' ? atas.teks() : atas.lain();
                if (kunci == kunciDaftar && (adaDaftar || tok != "null"))
                    throw Mundur{}; // a list that is not one, or null after a list
                kepala[std::string(kunci)] = skalarDari(tok);
            } else {
                kepala[std::string(kunci)] = Json::array();
                // A second list is left to the reference reader.
                if (std::exchange(adaDaftar, true))
                    throw Mundur{};
                ++atas.pos;
                bacaDaftar(atas);
            }
            atas.spasi();
            const char c = atas.lihat();
            ++atas.pos;
            if (c == '}')
                break;
            if (c != ',')
                throw Mundur{};
        }
    }
    // Read to its end, nothing may follow.
    atas.spasi();
    if (!atas.habis())
        throw Mundur{};

    return pemeta.selesai();
}

} // namespace

PantauBacaan::PantauBacaan(std::function<void(size_t)> lewat)
    : m_lewat(std::move(lewat))
    , m_sebelum(pantau)
{
    pantau = &m_lewat;
}

PantauBacaan::~PantauBacaan()
{
    pantau = m_sebelum;
}

template<typename T>
UraiJawaban uraiDaftarCepat(const QByteArray &teks, const std::string &key, size_t besarIris)
{
    auto daftar = std::make_shared<QList<T>>();
    UraiJawaban u;
    try {
        *daftar = bacaCepat<T>(teks, key, u.kepala, std::max<size_t>(besarIris, 1));
        u.hasil = std::move(daftar);
        return u;
    } catch (const Mundur &) {
    } catch (const simdjson::simdjson_error &) {
    } catch (const Json::exception &) {
    }
    // Faults go to `cacat`, never thrown: whether the answer is a refusal is decided after reading.
    daftar->clear();
    std::string cacat;
    u.kepala = uraiDaftar(teks, key, [&](const Json &e) { daftar->append(T::fromJson(e)); }, &cacat);
    if (!cacat.empty())
        u.cacat = std::move(cacat);
    u.hasil = std::move(daftar);
    return u;
}

template UraiJawaban uraiDaftarCepat<BookingRingkas>(const QByteArray &, const std::string &, size_t);
template UraiJawaban uraiDaftarCepat<Konsumen>(const QByteArray &, const std::string &, size_t);
template UraiJawaban uraiDaftarCepat<Unit>(const QByteArray &, const std::string &, size_t);
template UraiJawaban uraiDaftarCepat<MarketingItem>(const QByteArray &, const std::string &, size_t);

namespace {

// Where the records' texts are sorted: record i's text is at `basis + i * besar + letak`.
struct Teks
{
    const char *basis;
    size_t besar, letak;
    const QString &operator[](size_t i) const
    {
        return *reinterpret_cast<const QString *>(basis + i * besar + letak);
    }
};

// A text's first twelve code units as three numbers that compare as the code units do. A missing
// code unit counts as 0, below every other: a shorter text sorts first, and a real U+0000 ties
// and is settled by the full comparison.
std::array<quint64, 3> awalan(const QString &t)
{
    std::array<char16_t, 12> awal{};
    std::memcpy(awal.data(), t.constData(), size_t(std::min<qsizetype>(t.size(), 12)) * sizeof(char16_t));
    std::array<quint64, 3> k;
    for (size_t i = 0; i < 3; ++i)
        k[i] = quint64(awal[4 * i]) << 48 | quint64(awal[4 * i + 1]) << 32 | quint64(awal[4 * i + 2]) << 16
            | quint64(awal[4 * i + 3]);
    return k;
}

// Texts by their first code units, then in full; the same memory is the same text.
struct Rujukan
{
    std::array<quint64, 3> awal;
    const QString *teks;
    qsizetype i;
};

int bandingRujukan(const Rujukan &a, const Rujukan &b)
{
    if (a.awal != b.awal)
        return a.awal < b.awal ? -1 : 1;
    const QString &x = *a.teks, &y = *b.teks;
    if (x.constData() == y.constData() && x.size() == y.size())
        return 0;
    return QtPrivate::compareStrings(x, y);
}

// The order of the records when their texts repeat (the usual: a hundred thousand customers
// share some thousands of names, each one shared text): the distinct texts are sorted, and the
// records are counted into place behind them, which keeps their order. Gives up (false) when
// the texts hardly repeat.
bool urutKelompok(const Teks &t, qsizetype n, std::vector<qsizetype> &asal)
{
    struct Kelompok
    {
        const QChar *data = nullptr; // none: a free place
        qsizetype panjang = 0;
        quint32 nomor = 0;
    };
    const size_t batas = size_t(n) / 8 + 16;
    size_t ukuran = 64;
    while (ukuran < 2 * batas)
        ukuran *= 2;
    std::vector<Kelompok> tabel(ukuran);
    std::vector<Rujukan> beda;
    std::vector<quint32> kelompok(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (i + 16 < n)
            __builtin_prefetch(&t[size_t(i + 16)]);
        const QString &s = t[size_t(i)];
        const QChar *data = s.constData();
        size_t h = (quintptr(data) >> 3) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ size_t(s.size())) & (ukuran - 1);
        for (;; h = (h + 1) & (ukuran - 1)) {
            Kelompok &k = tabel[h];
            if (k.data == data && k.panjang == s.size()) {
                kelompok[size_t(i)] = k.nomor;
                break;
            }
            if (!k.data) {
                if (beda.size() == batas)
                    return false;
                k = {data, s.size(), quint32(beda.size())};
                kelompok[size_t(i)] = k.nomor;
                beda.push_back({awalan(s), &s, qsizetype(beda.size())});
                break;
            }
        }
    }
    std::sort(beda.begin(), beda.end(), [](const Rujukan &a, const Rujukan &b) { return bandingRujukan(a, b) < 0; });
    // Equal texts kept apart (not shared) share a rank, so their records keep their order.
    std::vector<quint32> peringkat(beda.size());
    std::vector<qsizetype> mulai;
    for (size_t g = 0; g < beda.size(); ++g) {
        if (g == 0 || bandingRujukan(beda[g - 1], beda[g]) != 0)
            mulai.push_back(0);
        peringkat[size_t(beda[g].i)] = quint32(mulai.size() - 1);
    }
    for (qsizetype i = 0; i < n; ++i)
        ++mulai[peringkat[kelompok[size_t(i)]]];
    qsizetype jumlah = 0;
    for (qsizetype &m : mulai)
        jumlah += std::exchange(m, jumlah);
    for (qsizetype i = 0; i < n; ++i)
        asal[size_t(mulai[peringkat[kelompok[size_t(i)]]]++)] = i;
    return true;
}

// The order of records whose texts hardly repeat: the references sorted as they are.
void urutLangsung(const Teks &t, qsizetype n, std::vector<qsizetype> &asal)
{
    std::vector<Rujukan> urut(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        // Records are far bigger than a cache line and their texts lie elsewhere: both are
        // fetched ahead, the record first and its text once the record is there.
        if (i + 16 < n)
            __builtin_prefetch(&t[size_t(i + 16)]);
        if (i + 8 < n)
            __builtin_prefetch(t[size_t(i + 8)].constData());
        const QString &s = t[size_t(i)];
        urut[size_t(i)] = {awalan(s), &s, i};
    }
    std::sort(urut.begin(), urut.end(), [](const Rujukan &a, const Rujukan &b) {
        const int beda = bandingRujukan(a, b);
        return beda != 0 ? beda < 0 : a.i < b.i;
    });
    for (size_t j = 0; j < urut.size(); ++j)
        asal[j] = urut[j].i;
}

} // namespace

void pembaca_rinci::urutRekaman(void *data, qsizetype n, size_t besar, size_t letak)
{
    char *const d = static_cast<char *>(data);
    // Place j takes the record at asal[j].
    std::vector<qsizetype> asal(static_cast<size_t>(n));
    const Teks t{d, besar, letak};
    if (!urutKelompok(t, n, asal))
        urutLangsung(t, n, asal);
    // Each record is moved once along the cycles of the new order; a place done points to itself.
    std::vector<char> sementara(besar);
    const auto ambil = [&](size_t i) { return d + i * besar; };
    for (size_t awal = 0; awal < size_t(n); ++awal) {
        if (asal[awal] == qsizetype(awal))
            continue;
        std::memcpy(sementara.data(), ambil(awal), besar);
        size_t j = awal, depan = awal;
        int jarak = 0;
        for (;;) {
            // The cycle visits the list at random: the records a few steps on are fetched now.
            for (; jarak < 4 && asal[depan] != qsizetype(depan); ++jarak) {
                depan = size_t(asal[depan]);
                for (size_t b = 0; b < besar; b += 64)
                    __builtin_prefetch(ambil(depan) + b);
            }
            --jarak;
            const size_t k = size_t(std::exchange(asal[j], qsizetype(j)));
            if (k == awal) {
                std::memcpy(ambil(j), sementara.data(), besar);
                break;
            }
            std::memcpy(ambil(j), ambil(k), besar);
            j = k;
        }
    }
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
