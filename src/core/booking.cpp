/*
 * Turns Nexora's booking data into BookingRingkas rows and BookingDetail records, then sorts,
 * filters, counts and exports the rows. A row starts as an array of texts in Medan order, and
 * dariTeks parses it and adds a lower-case search text. From there two routes lead to a view:
 * tampilan filters and sorts the whole list on each call, while Susunan prepares sort orders,
 * joined search text and small per-row codes once, and Penyaring::terapkan answers from those.
 * Penyaring also remembers earlier matches, which hold for one Susunan generation, one column and
 * one payment filter. Its rows are indexes into the list, the form csv takes.
 */
#include "booking.h"

#include <QCoreApplication>
#include <QHash>
#include <QThreadPool>
#include <QThreadStorage>

#include "latar.h"
#include "memori.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <numeric>

using nilai::_i;
using nilai::_s;
using nilai::_t;

namespace {

// Nexora fills empty categories and tags with a lone dash.
QString tanpaStrip(const QString &s)
{
    return s == u"-" ? QString() : s;
}

// Both texts come by value so that the chosen one is moved out, not copied. An empty cadangan is
// returned as it is when both are empty.
QString atau(QString utama, QString cadangan)
{
    return utama.isEmpty() ? std::move(cadangan) : std::move(utama);
}

// `_i` of a text, with the plain forms Nexora sends ("1500000", "1500000.00") read without a
// regular expression. Up to 13 digits and 2 decimals the result equals rounding the double.
qint64 lambat(const QString &t)
{
    // A text that cannot be read as a decimal counts as 0.
    const auto d = format::bacaDesimal(t);
    return d ? format::bulat(*d) : 0;
}

// Takes up to 13 digits and an optional fraction of at most two digits, and rounds half up by the
// first decimal alone: "1500000.50" gives 1500001 and "1500000.49" gives 1500000. Signs,
// separators, longer numbers and other characters go to lambat.
qint64 bulatCepat(const QString &t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    qint64 v = 0;
    // Up to 14 digits are read, one more than is accepted, so that a number that is too long shows
    // up as i == 14 below. Fourteen digits still fit a qint64 easily.
    while (i < n && i < 14 && t[i] >= u'0' && t[i] <= u'9')
        v = v * 10 + (t[i++].unicode() - u'0');
    if (i == 0 || i > 13)
        return lambat(t);
    if (i == n)
        return v;
    if (t[i] != u'.' || n - i - 1 > 2)
        return lambat(t);
    bool naik = false;
    // The second decimal cannot change the rounding, but it is still checked to be a digit, so
    // "12.3x" goes to lambat instead of being cut short.
    for (qsizetype k = i + 1; k < n; ++k) {
        if (t[k] < u'0' || t[k] > u'9')
            return lambat(t);
        if (k == i + 1)
            naik = t[k] >= u'5';
    }
    return naik ? v + 1 : v;
}

// Reads a run of digits as a number, or gives -1 at the first character that is not a digit. The
// range must lie inside the text; the caller checks the length first.
int angka(const QString &t, qsizetype dari, qsizetype panjang)
{
    int v = 0;
    for (qsizetype k = dari; k < dari + panjang; ++k) {
        const char16_t c = t[k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// `_t` of a text; "2025-03-14" and "2025-03-14 09:30:00" are read directly, the rest by bacaIso.
std::optional<QDateTime> bacaTanggal(const QString &t)
{
    const qsizetype n = t.size();
    // The length is tested first, which is what makes the fixed positions after it valid to read.
    // A ten-character text has no time part and becomes midnight.
    if ((n == 10 || (n == 19 && (t[10] == u' ' || t[10] == u'T') && t[13] == u':' && t[16] == u':')) && t[4] == u'-'
        && t[7] == u'-') {
        const int y = angka(t, 0, 4), m = angka(t, 5, 2), d = angka(t, 8, 2);
        const int h = n == 19 ? angka(t, 11, 2) : 0, mi = n == 19 ? angka(t, 14, 2) : 0,
                  dt = n == 19 ? angka(t, 17, 2) : 0;
        if (y >= 0 && m >= 0 && d >= 0 && h >= 0 && mi >= 0 && dt >= 0) {
            const QDate tgl(y, m, d);
            const QTime jam(h, mi, dt);
            // Digits in the right places that name no real day or time, such as "2025-02-30", end
            // here as no date. Only a text with something other than digits in those places goes
            // on to bacaIso.
            if (!tgl.isValid() || !jam.isValid())
                return std::nullopt;
            return QDateTime(tgl, jam);
        }
    }
    return format::bacaIso(t);
}

// Thousands of bookings share a few hundred dates, and making a local date-time is the costly part.
std::optional<QDateTime> tanggalCepat(const QString &t)
{
    // Answers from three levels, cheapest first: the last two texts by address, then the thread's
    // hash by content, then real parsing. Unreadable texts are remembered too, as nullopt, so they
    // are not parsed again while they stay in the hash.
    if (t.isEmpty())
        return std::nullopt;
    // Not thread_local: MinGW frees a thread_local's storage before running its destructor, so
    // every worker thread that read dates corrupted the heap when it ended. Qt frees this itself.
    struct Ingatan
    {
        QHash<QString, std::optional<QDateTime>> tanggal;
        // Neighbouring bookings mostly share their dates, often as the very same shared texts; a
        // booking reads two (its date and its due date), so the last two are kept.
        std::array<std::pair<QString, std::optional<QDateTime>>, 2> terakhir;
        size_t ganti = 0;
    };
    static QThreadStorage<Ingatan> simpanan;
    Ingatan &ingat = simpanan.localData();
    // Equal address and size are enough to prove equal text: the kept QString holds a share of its
    // buffer, so that memory cannot be freed and reused for another text. The unused entries at
    // the start have size 0 and cannot match, as an empty text has already returned.
    for (const auto &[lama, nilaiLama] : ingat.terakhir)
        if (t.constData() == lama.constData() && t.size() == lama.size())
            return nilaiLama;
    std::optional<QDateTime> v;
    if (const auto it = ingat.tanggal.constFind(t); it != ingat.tanggal.cend()) {
        v = *it;
    } else {
        v = bacaTanggal(t);
        // The hash is emptied whole at 4096 texts, which bounds its memory without tracking which
        // entry is oldest. The result v is a copy, so it outlives the clearing.
        if (ingat.tanggal.size() >= 4096)
            ingat.tanggal.clear();
        ingat.tanggal.insert(t, v);
    }
    ingat.terakhir[ingat.ganti] = {t, v};
    // Flips between 0 and 1, so the next miss overwrites the older of the two entries. A hit above
    // leaves the turn unchanged.
    ingat.ganti ^= 1;
    return v;
}

// Walks the text of several pieces as one, so that sort keys need no joined copies.
class TeksGabung
{
public:
    // Takes at most three pieces, the size of m_bagian. Empty ones are dropped here, so that the
    // current piece has a character to read until habis() is true. The pieces are views: the texts
    // behind them must outlive this object.
    TeksGabung(std::initializer_list<QStringView> bagian)
    {
        for (QStringView b : bagian)
            if (!b.isEmpty())
                m_bagian[m_jumlah++] = b;
    }

    // kini() and maju() may be called only while this is false, as they index the current piece
    // without a check.
    [[nodiscard]] bool habis() const { return m_ke == m_jumlah; }
    [[nodiscard]] char16_t kini() const { return m_bagian[m_ke][m_pos].unicode(); }
    void maju()
    {
        if (++m_pos == m_bagian[m_ke].size()) {
            ++m_ke;
            m_pos = 0;
        }
    }

private:
    std::array<QStringView, 3> m_bagian;
    size_t m_jumlah = 0;
    size_t m_ke = 0;
    qsizetype m_pos = 0;
};

// Orders as if cluster, a space and blok were one text, comparing UTF-16 units. The space counts
// as well: cluster "A" with blok "2" reads "A 2" and comes before "A1 1", because a space is lower
// than "1".
int bandingUnit(const BookingRingkas &a, const BookingRingkas &b)
{
    TeksGabung x{a.cluster(), u" ", a.blok()};
    TeksGabung y{b.cluster(), u" ", b.blok()};
    for (; !x.habis() && !y.habis(); x.maju(), y.maju()) {
        if (x.kini() != y.kini())
            return x.kini() < y.kini() ? -1 : 1;
    }
    // One text has run out with all units equal so far. The one with something left is the
    // greater: "A 1" against "A 12" gives 0 - 1 = -1, and two equal texts give 0.
    return int(!x.habis()) - int(!y.habis());
}

int bandingTeks(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive);
}

template<typename T>
int bandingNilai(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A missing date is less than a real one, and two missing dates are equal. kunciTanggal must keep
// the same order, since urutNaik sorts by its numbers instead of calling this.
int bandingTanggal(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return bandingNilai(*a, *b);
}

int bandingKolom(const BookingRingkas &a, const BookingRingkas &b, daftarBooking::Kolom kolom)
{
    using daftarBooking::Kolom;
    switch (kolom) {
    // The column headed "NO. BOOKING" sorts by the booking's date, not by the number's text.
    case Kolom::tanggal:
        return bandingTanggal(a.tanggal(), b.tanggal());
    case Kolom::konsumen:
        return bandingTeks(a.konsumen(), b.konsumen());
    case Kolom::unit:
        return bandingUnit(a, b);
    case Kolom::marketing:
        return bandingTeks(a.marketing(), b.marketing());
    case Kolom::caraBayar:
        return bandingTeks(a.caraBayar(), b.caraBayar());
    case Kolom::total:
        return bandingNilai(a.total(), b.total());
    case Kolom::status:
        return bandingTeks(a.statusLabel(), b.statusLabel());
    }
    return 0;
}

} // namespace

QString kodeStatus(StatusBooking s)
{
    // Nexora numbers the states in the order of the enumeration.
    return QString::number(int(s));
}

QString labelStatus(StatusBooking s)
{
    switch (s) {
    case StatusBooking::booking:
        return QStringLiteral("Booking");
    case StatusBooking::batal:
        return QStringLiteral("Batal");
    case StatusBooking::kontrak:
        return QStringLiteral("Kontrak");
    case StatusBooking::peralihan:
        return QStringLiteral("Peralihan");
    }
    return {};
}

// The reverse of kodeStatus: the digit is used as an index into semuaStatusBooking, so the array
// has to stand in the enumeration's order. Empty, longer and out-of-range codes give no status,
// and such a booking appears in the total count but under none of the states.
std::optional<StatusBooking> statusDariKode(const QString &kode)
{
    // Read for every booking of a list: the codes are single digits, compared without making texts.
    static_assert(semuaStatusBooking.size() <= 10);
    if (kode.size() != 1)
        return std::nullopt;
    const char16_t c = kode[0].unicode();
    if (c < u'0' || c >= u'0' + semuaStatusBooking.size())
        return std::nullopt;
    return semuaStatusBooking[size_t(c - u'0')];
}

QString labelPeriode(Periode p)
{
    switch (p) {
    case Periode::hari7:
        return QStringLiteral("7 Hari");
    case Periode::hari30:
        return QStringLiteral("30 Hari");
    case Periode::bulanIni:
        return QStringLiteral("Bulan Ini");
    case Periode::tahunIni:
        return QStringLiteral("Tahun Ini");
    case Periode::semua:
        return QStringLiteral("Semua");
    case Periode::kustom:
        return QStringLiteral("Pilih Tanggal");
    }
    return {};
}

const std::array<std::string_view, BookingRingkas::jumlahMedan> &BookingRingkas::namaMedan()
{
    // The order must be that of the Medan enumeration: fromJson fills the texts by position here
    // and dariTeks picks them by Medan value. A name moved on one side alone would put texts into
    // the wrong fields without any error.
    static constexpr std::array<std::string_view, jumlahMedan> nama{
        "book_id",     "book_no",          "book_tgl",   "book_jthtempo", "sprop_blok",    "sprop_cluster",
        "tp_nm",       "sprop_type",       "subkategori_nama", "tags_title", "cus_nm",     "cus_kd",
        "cus_hp",      "cus_telp",         "mrk_nm",     "comrk_nm",      "crbyr_nama",    "cara_bayar",
        "nom_jual_total", "book_nom_jual", "book_cancel", "status_label", "book_status",   "status_warna",
    };
    return nama;
}

BookingRingkas BookingRingkas::fromJson(const Json &j)
{
    Teks t;
    for (int i = 0; i < jumlahMedan; ++i)
        t[size_t(i)] = _s(j, namaMedan()[size_t(i)]);
    return dariTeks(std::move(t));
}

BookingRingkas BookingRingkas::dariTeks(Teks t)
{
    // Hands a text over for moving, so a field may be asked for once; a second request could find
    // it already emptied.
    auto m = [&t](Medan medan) -> QString && { return std::move(t[size_t(medan)]); };
    BookingRingkas b;
    b.m_id = m(Medan::book_id);
    b.m_nomor = m(Medan::book_no);
    b.m_tanggal = tanggalCepat(m(Medan::book_tgl));
    b.m_jatuhTempo = tanggalCepat(m(Medan::book_jthtempo));
    b.m_blok = m(Medan::sprop_blok);
    b.m_cluster = m(Medan::sprop_cluster);
    b.m_tipe = atau(m(Medan::tp_nm), m(Medan::sprop_type));
    b.m_kategori = tanpaStrip(m(Medan::subkategori_nama));
    b.m_tag = tanpaStrip(m(Medan::tags_title));
    b.m_konsumen = m(Medan::cus_nm);
    b.m_kodeKonsumen = m(Medan::cus_kd);
    b.m_hp = atau(m(Medan::cus_hp), m(Medan::cus_telp));
    b.m_marketing = m(Medan::mrk_nm);
    b.m_koordinator = m(Medan::comrk_nm);
    b.m_caraBayar = atau(m(Medan::crbyr_nama), m(Medan::cara_bayar));
    const qint64 totalJual = bulatCepat(m(Medan::nom_jual_total));
    // An amount below 1 counts as not given, so a zero or negative nom_jual_total falls back to
    // book_nom_jual.
    b.m_total = totalJual >= 1 ? totalJual : bulatCepat(m(Medan::book_nom_jual));
    b.m_status = statusDariKode(m(Medan::book_cancel));
    b.m_statusLabel = atau(m(Medan::status_label), m(Medan::book_status));
    b.m_statusWarna = m(Medan::status_warna);

    // The texts a search looks through. Adding one here is enough, since the length and the
    // separators below follow the array's size.
    const std::array<const QString *, 9> cari{&b.m_nomor, &b.m_konsumen, &b.m_kodeKonsumen, &b.m_hp,       &b.m_blok,
                                              &b.m_cluster, &b.m_tipe,   &b.m_marketing,    &b.m_koordinator};
    // Starts with the separators, eight spaces between nine texts, and then adds the texts. The
    // buffer is allocated uninitialized, so this sum must equal exactly what the loop writes.
    qsizetype panjang = cari.size() - 1;
    for (const QString *p : cari)
        panjang += p->size();
    // Written in one pass, lower-casing ASCII on the way; only a text with other letters goes
    // through the full case mapping, which maps each character on its own and so gives the same.
    b.m_teksCari = QString(panjang, Qt::Uninitialized);
    char16_t *tulis = reinterpret_cast<char16_t *>(b.m_teksCari.data());
    char16_t lain = 0;
    for (size_t i = 0; i < cari.size(); ++i) {
        if (i > 0)
            *tulis++ = u' ';
        for (const QChar q : *cari[i]) {
            const char16_t c = q.unicode();
            // Collects any bit above the ASCII range, so that one test after the loop tells
            // whether some character was not ASCII.
            lain |= c & 0xff80;
            *tulis++ = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
    }
    if (lain)
        b.m_teksCari = std::move(b.m_teksCari).toLower();
    return b;
}

namespace daftarBooking {

const std::array<InfoKolom, 7> &semuaKolom()
{
    static const std::array<InfoKolom, 7> kolom{{
        {Kolom::tanggal, QStringLiteral("NO. BOOKING"), 3},
        {Kolom::konsumen, QStringLiteral("KONSUMEN"), 4},
        {Kolom::unit, QStringLiteral("UNIT"), 3},
        {Kolom::marketing, QStringLiteral("MARKETING"), 3},
        {Kolom::caraBayar, QStringLiteral("CARA BAYAR"), 2},
        {Kolom::total, QStringLiteral("TOTAL"), 3},
        {Kolom::status, QStringLiteral("STATUS"), 2},
    }};
    return kolom;
}

// Both ends belong to the range, so seven days means today and the six before it: for 14 March it
// starts on 8 March. The month and year ranges end today, not at the end of the period. No value
// means no limit, or a custom period whose dates are not chosen yet.
std::optional<RentangTanggal> _rentang(Periode periode, const QDate &hariIni,
                                       const std::optional<RentangTanggal> &rentangKustom)
{
    switch (periode) {
    case Periode::hari7:
        return RentangTanggal{hariIni.addDays(-6), hariIni};
    case Periode::hari30:
        return RentangTanggal{hariIni.addDays(-29), hariIni};
    case Periode::bulanIni:
        return RentangTanggal{QDate(hariIni.year(), hariIni.month(), 1), hariIni};
    case Periode::tahunIni:
        return RentangTanggal{QDate(hariIni.year(), 1, 1), hariIni};
    case Periode::semua:
        return std::nullopt;
    case Periode::kustom:
        return rentangKustom;
    }
    return std::nullopt;
}

QString labelChip(Periode periode, Periode dipilih, const std::optional<RentangTanggal> &rentangKustom)
{
    // The dates replace the plain label only while the custom chip is the selected one and has a
    // range.
    if (periode == Periode::kustom && dipilih == Periode::kustom && rentangKustom)
        return format::dmy(rentangKustom->awal) + QStringLiteral(" – ") + format::dmy(rentangKustom->akhir);
    return labelPeriode(periode);
}

// A row passes when its search text contains all the words, in any order and across different
// fields. An empty search has no words and lets every row through. With pakaiStatus false the
// status choice is ignored, which the chip counts need.
QList<BookingRingkas> _saring(const QList<BookingRingkas> &list, const FilterBooking &filter, bool pakaiStatus)
{
    // Lower-cased because teksCari is stored in lower case, and split at white space so that "budi
    // a3" becomes the two words "budi" and "a3".
    const QStringList kata = filter.cari.toLower().simplified().split(u' ', Qt::SkipEmptyParts);
    const bool saringStatus = pakaiStatus && filter.status.has_value();
    QList<BookingRingkas> hasil;
    for (const BookingRingkas &b : list) {
        if (saringStatus && b.status() != filter.status)
            continue;
        if (filter.caraBayarFilter && b.caraBayar() != *filter.caraBayarFilter)
            continue;
        const bool cocok = std::all_of(kata.cbegin(), kata.cend(),
                                       [&](const QString &k) { return b.teksCari().contains(k); });
        if (cocok)
            hasil.append(b);
    }
    return hasil;
}

bool banding(const BookingRingkas &a, const BookingRingkas &b, Kolom kolom, bool turun)
{
    // Descending swaps the operands instead of negating the result. Negation would call equal rows
    // less than each other, which breaks the ordering std::stable_sort requires.
    return turun ? bandingKolom(b, a, kolom) < 0 : bandingKolom(a, b, kolom) < 0;
}

QList<BookingRingkas> _urutkan(QList<BookingRingkas> list, Kolom kolom, bool turun)
{
    std::stable_sort(list.begin(), list.end(),
                     [=](const BookingRingkas &a, const BookingRingkas &b) { return banding(a, b, kolom, turun); });
    return list;
}

Urutan _klikKolom(Kolom kolom, bool turun, Kolom klik)
{
    // A click on the column already sorted by only reverses the direction.
    if (klik == kolom)
        return {kolom, !turun};
    // Dates and amounts are most useful newest or largest first; texts read A to Z.
    return {klik, klik == Kolom::tanggal || klik == Kolom::total};
}

// Bookings in other states, or with none, add to the number and the total value but to neither of
// the two state counts, so aktif and kontrak need not add up to jumlah.
Ringkasan _ringkasan(const QList<BookingRingkas> &list)
{
    Ringkasan r;
    r.jumlah = list.size();
    for (const BookingRingkas &b : list) {
        r.totalNilai = format::tambah(r.totalNilai, b.total());
        if (b.status() == StatusBooking::booking)
            ++r.aktif;
        else if (b.status() == StatusBooking::kontrak)
            ++r.kontrak;
    }
    return r;
}

QStringList opsiCaraBayar(const QList<BookingRingkas> &list)
{
    QStringList opsi;
    for (const BookingRingkas &b : list)
        if (!b.caraBayar().isEmpty())
            opsi.append(b.caraBayar());
    // Sorting brings equal texts together, which std::unique needs. The ascending order is also
    // what the binary searches in Susunan rely on.
    std::sort(opsi.begin(), opsi.end());
    opsi.erase(std::unique(opsi.begin(), opsi.end()), opsi.end());
    return opsi;
}

HitungStatus hitungStatus(const QList<BookingRingkas> &list)
{
    HitungStatus h;
    h.semua = list.size();
    for (const BookingRingkas &b : list)
        if (b.status())
            ++h.perStatus[size_t(*b.status())];
    return h;
}

Tampilan tampilan(const QList<BookingRingkas> &list, const FilterBooking &filter, Kolom kolom, bool turun)
{
    Tampilan t;
    // The chips count what the other filters let through, whatever status is chosen, so the counts
    // of the unselected states do not drop to zero. The rows and the summary do obey the status,
    // and the payment options come from the unfiltered list.
    t.chip = hitungStatus(_saring(list, filter, false));
    t.baris = _urutkan(_saring(list, filter), kolom, turun);
    t.ringkasan = _ringkasan(t.baris);
    t.opsiCaraBayar = opsiCaraBayar(list);
    return t;
}

namespace {

quint64 generasiBaru()
{
    // Atomic because a Susunan may be built on a worker thread. The numbers begin at 1 and tell
    // Penyaring when its remembered matches belong to another list.
    static std::atomic<quint64> terakhir{0};
    return ++terakhir;
}

} // namespace

Susunan::Susunan()
{
    auto d = std::make_shared<Data>();
    d->generasi = generasiBaru();
    m_data = std::move(d);
}

namespace {

// Wall-clock order of a local date-time; a missing date sorts before every real one.
qint64 kunciTanggal(const std::optional<QDateTime> &t)
{
    if (!t)
        return std::numeric_limits<qint64>::min();
    // Milliseconds per day times the day number, plus the time of day: 09:30 adds 34,200,000.
    // Working from the date and time fields avoids a time-zone conversion for each row.
    return t->date().toJulianDay() * 86'400'000 + t->time().msecsSinceStartOfDay();
}

} // namespace

// Returns row indexes in ascending order and leaves the list itself untouched. Rows with equal
// keys keep their list order, because the indexes start as 0, 1, 2 and the sort is stable.
std::vector<int> urutNaik(const QList<BookingRingkas> &l, Kolom kolom)
{
    std::vector<int> urut(size_t(l.size()));
    std::iota(urut.begin(), urut.end(), 0);
    if (kolom == Kolom::tanggal) {
        // Dates are compared as one number each, worked out once per row rather than per comparison.
        std::vector<qint64> kunci(urut.size());
        for (size_t i = 0; i < kunci.size(); ++i)
            kunci[i] = kunciTanggal(l[qsizetype(i)].tanggal());
        std::stable_sort(urut.begin(), urut.end(), [&](int a, int b) { return kunci[size_t(a)] < kunci[size_t(b)]; });
    } else {
        std::stable_sort(urut.begin(), urut.end(), [&](int a, int b) { return bandingKolom(l[a], l[b], kolom) < 0; });
    }
    return urut;
}

Susunan::Susunan(QList<BookingRingkas> list)
{
    // Freeing tens of thousands of bookings takes tens of milliseconds: a big list is freed on a
    // worker, whichever thread lets go of it last (the UI thread, when a reload replaces it).
    std::shared_ptr<Data> d(new Data, [](Data *x) {
        if (x->daftar.size() < 4096 || !QCoreApplication::instance())
            delete x;
        else
            QThreadPool::globalInstance()->start([x] {
                latar::rendahkan();
                delete x;
                // The allocator would keep the freed pages for itself; the next list is built
                // on other threads' heaps, so they are given back to the system.
                memori::kembalikan();
            });
    });
    d->generasi = generasiBaru();
    d->daftar = std::move(list);
    const QList<BookingRingkas> &l = d->daftar;
    // All columns are sorted in advance, so changing the column or the direction later needs no
    // sorting.
    for (const InfoKolom &k : semuaKolom())
        d->naik[size_t(k.kolom)] = urutNaik(l, k.kolom);
    d->opsiCaraBayar = daftarBooking::opsiCaraBayar(l);
    qsizetype panjang = 0;
    // The extra one per row is the line break that ends it.
    for (const BookingRingkas &b : l)
        panjang += b.teksCari().size() + 1;
    d->cari.reserve(panjang);
    d->awalCari.reserve(size_t(l.size()) + 1);
    for (const BookingRingkas &b : l) {
        d->awalCari.push_back(d->cari.size());
        d->cari += b.teksCari();
        d->cari += u'\n';
    }
    // One entry more than there are rows, the end of the last one. The texts "ab" and "cde" give
    // "ab\ncde\n" with starts 0, 3 and 7, so row i covers awalCari[i] up to awalCari[i + 1]
    // without a special case at the end.
    d->awalCari.push_back(d->cari.size());
    for (const QChar c : std::as_const(d->cari))
        if (c.unicode() < d->sebaran.size())
            ++d->sebaran[c.unicode()];
    d->status.reserve(size_t(l.size()));
    d->total.reserve(size_t(l.size()));
    d->caraBayar.reserve(size_t(l.size()));
    for (const BookingRingkas &b : l) {
        // Status and payment method are reduced to small numbers so that filtering need not touch
        // the bookings. For both, -1 means the booking has none. The payment text is sure to be
        // found, as the options were gathered from this same list.
        d->status.push_back(b.status() ? qint8(*b.status()) : qint8(-1));
        d->total.push_back(b.total());
        d->caraBayar.push_back(b.caraBayar().isEmpty()
                                   ? -1
                                   : int(std::lower_bound(d->opsiCaraBayar.cbegin(), d->opsiCaraBayar.cend(),
                                                          b.caraBayar())
                                         - d->opsiCaraBayar.cbegin()));
    }
    m_data = std::move(d);
}

// Translates a filter text into the number stored per row. Empty gives -1, which matches the
// bookings without a payment method; an unknown text gives -2, which no row carries, so the filter
// then matches nothing.
int Susunan::indeksCaraBayar(const QString &opsi) const
{
    if (opsi.isEmpty())
        return -1;
    const QStringList &o = m_data->opsiCaraBayar;
    const auto it = std::lower_bound(o.cbegin(), o.cend(), opsi);
    return it != o.cend() && *it == opsi ? int(it - o.cbegin()) : -2;
}

// Gives one flag per row, in list order and not in sorted order. The word must not be empty, as
// its first character is read at once, and it must be in lower case like the joined text.
std::vector<char> Susunan::memuat(const QString &kata) const
{
    const Data &d = *m_data;
    std::vector<char> ada(size_t(d.daftar.size()), 0);
    const QStringView semua(d.cari);
    const QStringView k(kata);
    // The search looks for the word's rarest letter with the vector search of a single character,
    // then compares the rest there: a general search of a short word steps through every character.
    qsizetype jangkar = 0;
    // A character outside the counted range reports 0 and so wins as the rarest. With 9000 "a" and
    // 700 "3" in the list, the word "a3" is searched by its "3", at offset 1.
    const auto jumlah = [&](QChar c) { return c.unicode() < d.sebaran.size() ? d.sebaran[c.unicode()] : 0; };
    for (qsizetype j = 1; j < k.size(); ++j)
        if (jumlah(k[j]) < jumlah(k[jangkar]))
            jangkar = j;
    const QChar huruf = k[jangkar];
    // Starting at the anchor's offset keeps the word's start, p - jangkar, from becoming negative.
    qsizetype p = jangkar;
    size_t baris = 0;
    while ((p = semua.indexOf(huruf, p)) >= 0) {
        const qsizetype awal = p - jangkar;
        // Later hits start even further on, so none of them could fit either.
        if (awal + k.size() > semua.size())
            break;
        // A row ends in a line break, which no word holds: a match never spans two rows.
        if (semua.mid(awal, k.size()) != k) {
            // Moves by a single character, because the next anchor letter may follow directly, as
            // in a doubled letter.
            ++p;
            continue;
        }
        // Matches only move forward: the row holding one is found by walking on, not by searching.
        while (d.awalCari[baris + 1] <= awal)
            ++baris;
        ada[baris] = 1;
        // The search goes on at the next row.
        p = d.awalCari[baris + 1] + jangkar;
    }
    return ada;
}

// First finds the rows matching words and payment method, from memory if possible, then makes one
// pass over them for status, counts and totals. Remembered matches are positions in the column's
// ascending order, so neither status nor direction affects them and changing either costs only the
// last pass. The memory is changed without a lock, so one Penyaring must not serve two threads at
// once.
HasilSaring Penyaring::terapkan(const Susunan &s, const FilterBooking &filter, Kolom kolom, bool turun)
{
    const QStringList kata = filter.cari.toLower().simplified().split(u' ', Qt::SkipEmptyParts);
    const std::vector<int> &naik = s.naik(kolom);
    const int n = int(naik.size());

    // Positions mean something only for the list and column they were made from, and the payment
    // filter is already applied in them. A change in any of the three makes the whole memory
    // useless.
    if (m_generasi != s.generasi() || m_kolom != kolom || m_caraBayar != filter.caraBayarFilter) {
        m_ingatan.clear();
        m_generasi = s.generasi();
        m_kolom = kolom;
        m_caraBayar = filter.caraBayarFilter;
    }
    const int cara = filter.caraBayarFilter ? s.indeksCaraBayar(*filter.caraBayarFilter) : 0;
    const auto caraCocok = [&](int i) { return !filter.caraBayarFilter || s.caraBayarDi(i) == cara; };

    auto sama = std::find_if(m_ingatan.begin(), m_ingatan.end(), [&](const Ingatan &g) { return g.kata == kata; });
    if (sama != m_ingatan.end()) {
        // Moves the entry found to the end, keeping the others in order. The end is thus the most
        // recently used entry, which the code after this block reads, and the front is the first
        // to be dropped.
        std::rotate(sama, sama + 1, m_ingatan.end());
    } else {
        // The narrowest remembered search whose every word lies inside a new one: the new
        // matches are among its matches.
        const Ingatan *dasar = nullptr;
        for (const Ingatan &g : m_ingatan) {
            // With "bud" remembered, a search for "budi a3" qualifies, since whatever contains
            // "budi" contains "bud". A remembered empty search has no words and qualifies for any
            // new one.
            const bool dalam = std::all_of(g.kata.cbegin(), g.kata.cend(), [&](const QString &lama) {
                return std::any_of(kata.cbegin(), kata.cend(), [&](const QString &baru) { return baru.contains(lama); });
            });
            if (dalam && (!dasar || g.cocok.size() < dasar->cocok.size()))
                dasar = &g;
        }
        std::vector<int> cocok;
        // Taken when the base holds less than an eighth of the rows: 1000 of 10000 qualifies, 1250
        // does not. The payment method is not tested again here, because the base's matches have
        // already passed it.
        if (dasar && dasar->cocok.size() * 8 < naik.size()) {
            // Few rows left: looking into each is quicker than a search through all of them.
            cocok.reserve(dasar->cocok.size());
            for (int pos : dasar->cocok) {
                const QStringView teks = s.teksCari(naik[size_t(pos)]);
                if (std::all_of(kata.cbegin(), kata.cend(), [&](const QString &k) { return teks.contains(k); }))
                    cocok.push_back(pos);
            }
        } else if (!kata.isEmpty()) {
            // One flag array per word, indexed by row; the loop below keeps the rows that hold all
            // the words.
            std::vector<char> lolos = s.memuat(kata.first());
            for (qsizetype k = 1; k < kata.size(); ++k) {
                const std::vector<char> juga = s.memuat(kata[k]);
                for (size_t i = 0; i < lolos.size(); ++i)
                    lolos[i] &= juga[i];
            }
            // Goes from a position in the sorted order to the row it stands for, but stores the
            // position. Both loops below run in ascending order, so cocok stays sorted as the
            // final pass expects.
            const auto coba = [&](int pos) {
                const int i = naik[size_t(pos)];
                if (lolos[size_t(i)] && caraCocok(i))
                    cocok.push_back(pos);
            };
            if (dasar) {
                cocok.reserve(dasar->cocok.size());
                std::for_each(dasar->cocok.cbegin(), dasar->cocok.cend(), coba);
            } else {
                for (int pos = 0; pos < n; ++pos)
                    coba(pos);
            }
        } else {
            cocok.reserve(naik.size());
            for (int pos = 0; pos < n; ++pos)
                if (caraCocok(naik[size_t(pos)]))
                    cocok.push_back(pos);
        }
        // dasar points into m_ingatan, so the new matches must be complete before this removal and
        // the insertion after it, either of which can move or destroy the entry.
        if (m_ingatan.size() >= batasIngatan)
            m_ingatan.erase(m_ingatan.begin());
        m_ingatan.push_back({kata, std::move(cocok)});
    }
    const std::vector<int> &cocok = m_ingatan.back().cocok;

    HasilSaring h;
    // The chip total covers all matches, before the status is looked at.
    h.chip.semua = qint64(cocok.size());
    h.baris.reserve(cocok.size());
    const int statusDicari = filter.status ? int(*filter.status) : -1;
    auto ambil = [&](int pos) {
        const int i = naik[size_t(pos)];
        const int st = s.statusDi(i);
        // Counted before the status test below, so that the other chips keep their numbers while
        // one state is selected.
        if (st >= 0)
            ++h.chip.perStatus[size_t(st)];
        if (filter.status && st != statusDicari)
            return;
        h.baris.push_back(i);
        h.ringkasan.totalNilai = format::tambah(h.ringkasan.totalNilai, s.totalDi(i));
        if (st == int(StatusBooking::booking))
            ++h.ringkasan.aktif;
        else if (st == int(StatusBooking::kontrak))
            ++h.ringkasan.kontrak;
    };
    // Descending reads the same ascending positions backwards, so rows with equal keys come out in
    // reverse list order.
    if (turun)
        std::for_each(cocok.crbegin(), cocok.crend(), ambil);
    else
        std::for_each(cocok.cbegin(), cocok.cend(), ambil);
    h.ringkasan.jumlah = qint64(h.baris.size());
    return h;
}

namespace {

// Whether a spreadsheet would take the text for a number or a date and change it: a phone
// number loses its leading 0 or its +, a 16-digit identity number its last digits, "3/6" becomes
// a day. Such text goes out as a formula giving the text (="0812…"), which Excel and LibreOffice
// both keep as text, unlike a quoted value or a leading apostrophe.
bool tampakAngka(QStringView v)
{
    if (v.isEmpty())
        return false;
    const QChar c = v.front();
    if (c.isDigit())
        return true;
    // A sign or point counts only with a digit right after it: "+62812" and ".5" look like
    // numbers, while "-" and "+A" do not and are left to the formula test in selTeks.
    return (c == u'+' || c == u'-' || c == u'.') && v.size() > 1 && v[1].isDigit();
}

// A text cell as a spreadsheet reads it: quoted when it holds a separator, a quote or a line
// break; a leading formula character is defused so that a name never runs as a formula.
void selTeks(QByteArray &out, const QString &t)
{
    QString v = t;
    if (tampakAngka(v)) {
        // Quotes are doubled twice on this path, once for the formula's text and once for the CSV
        // cell. 0812 becomes ="0812", and as that holds quotes the cell is written as "=""0812""".
        v.replace(u'"', QStringLiteral("\"\""));
        v = QStringLiteral("=\"") + v + u'"';
    } else if (!v.isEmpty()) {
        const QChar c = v.front();
        const bool rumus = c == u'=' || c == u'@' || c == u'\t' || c == u'\r' || c == u'+' || c == u'-';
        if (rumus)
            v.prepend(u'\'');
    }
    // Tested after the changes above, because the formula form brings in quotes of its own and
    // must be quoted as a cell. The separator is a semicolon, so a comma needs no quoting.
    const bool kutip = v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r');
    if (kutip) {
        v.replace(u'"', QStringLiteral("\"\""));
        v = u'"' + v + u'"';
    }
    out += v.toUtf8();
}

QString tanggalCsv(const std::optional<QDateTime> &t)
{
    if (!t)
        return {};
    return format::dmy(*t);
}

} // namespace

// Writes the rows in the order of baris, whose entries must be valid indexes into daftar. The
// closing totals are taken from ringkasan and not computed again, so the caller has to pass the
// summary of these same rows.
QByteArray csv(const QList<BookingRingkas> &daftar, const std::vector<int> &baris, const Ringkasan &ringkasan)
{
    // The UTF-8 byte order mark, by which Excel recognizes the encoding.
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(qsizetype(baris.size()) * 200 + 512);
    out += "No. Booking;Tanggal;Jatuh Tempo;Konsumen;Kode Konsumen;No. HP;Blok;Cluster;Tipe;Kategori;Tag;"
           "Marketing;Koordinator;Cara Bayar;Total;Status\r\n";
    for (int i : baris) {
        const BookingRingkas &b = daftar[i];
        // The order must follow the header line: these 14 texts, then the total and the status,
        // make its 16 columns. Positions 1 and 2 are the dates that the loop below treats
        // differently, so moving them means changing that test as well.
        const std::array<QString, 14> teks{b.nomor(),   tanggalCsv(b.tanggal()), tanggalCsv(b.jatuhTempo()),
                                           b.konsumen(), b.kodeKonsumen(),       b.hp(),
                                           b.blok(),     b.cluster(),            b.tipe(),
                                           b.kategori(), b.tag(),                b.marketing(),
                                           b.koordinator(), b.caraBayar()};
        for (size_t k = 0; k < teks.size(); ++k) {
            // Dates are written as they read, never defused.
            if (k == 1 || k == 2)
                out += teks[k].toUtf8();
            else
                selTeks(out, teks[k]);
            out += ';';
        }
        out += QByteArray::number(b.total());
        out += ';';
        selTeks(out, b.statusLabel());
        out += "\r\n";
    }
    out += "\r\n";
    out += "Jumlah Booking;" + QByteArray::number(ringkasan.jumlah) + "\r\n";
    out += "Total Nilai Penjualan;" + QByteArray::number(ringkasan.totalNilai) + "\r\n";
    out += "Booking Aktif;" + QByteArray::number(ringkasan.aktif) + "\r\n";
    out += "Kontrak;" + QByteArray::number(ringkasan.kontrak) + "\r\n";
    return out;
}

} // namespace daftarBooking

TerminDetail TerminDetail::fromJson(const Json &j)
{
    TerminDetail t;
    t.termin = _i(j, "bookd_termin");
    t.jenis = _s(j, "bookd_jns");
    t.jatuhTempo = _t(j, "bookd_tgl_Tempo");
    // The amount may come under either of two spellings that differ in one capital letter. The
    // second is read when the first gives less than 1.
    const qint64 subtotal = _i(j, "bookd_subtotal");
    t.subtotal = subtotal >= 1 ? subtotal : _i(j, "bookd_subTotal");
    return t;
}

TitipanDetail TitipanDetail::fromJson(const Json &j)
{
    TitipanDetail t;
    t.termin = _i(j, "bookd3_ttp_termin");
    t.nama = _s(j, "link_nama").simplified();
    t.tanggal = _t(j, "bookd3_ttp_tgl");
    t.nominal = _i(j, "bookd3_ttp_nom");
    return t;
}

DokumenDetail DokumenDetail::fromJson(const Json &j)
{
    DokumenDetail d;
    d.nama = _s(j, "dok_nama");
    d.wajib = _s(j, "is_mandatory") == u"1";
    d.ada = _s(j, "is_ada") == u"1";
    return d;
}

namespace {

// A list member that is not a list, or an element that is not an object, is left out.
// The booking's own list under `key`, else the one beside it in the answer.
const Json &daftarDi(const Json &booking, const Json &jawaban, std::string_view key)
{
    // A list in the booking wins even when it is empty; the answer's list is used only if the
    // booking has no array there. The result may still be something other than an array, so
    // callers test it again.
    const Json &sendiri = nilai::anggota(booking, key);
    return sendiri.is_array() ? sendiri : nilai::anggota(jawaban, key);
}

template<typename T>
QList<T> bacaDaftar(const Json &booking, const Json &jawaban, std::string_view key)
{
    QList<T> hasil;
    const Json &daftar = daftarDi(booking, jawaban, key);
    if (!daftar.is_array())
        return hasil;
    for (const Json &e : daftar)
        if (e.is_object())
            hasil.append(T::fromJson(e));
    return hasil;
}

} // namespace

BookingDetail BookingDetail::fromJson(const Json &booking)
{
    // The empty answer is a temporary that lasts until the call returns, which is enough because
    // the lists are copied into the result.
    return fromJson(booking, Json());
}

BookingDetail BookingDetail::fromJson(const Json &booking, const Json &jawaban)
{
    BookingDetail d;
    d.json = booking;
    d.cicilan = bacaDaftar<TerminDetail>(booking, jawaban, "jadwal_pembayaran_cicilan");
    // Put in order of termin, with entries of the same number left as they came. The deposits and
    // documents below keep the order they were sent in.
    std::stable_sort(d.cicilan.begin(), d.cicilan.end(),
                     [](const TerminDetail &a, const TerminDetail &b) { return a.termin < b.termin; });
    d.titipan = bacaDaftar<TitipanDetail>(booking, jawaban, "jadwal_pembayaran_titipan");
    d.dokumen = bacaDaftar<DokumenDetail>(booking, jawaban, "kelengkapan_dokumen_konsumen");
    const Json &hadiah = daftarDi(booking, jawaban, "list_hadiah");
    if (hadiah.is_array()) {
        for (const Json &e : hadiah)
            if (e.is_object())
                d.hadiah.append(e);
    }
    return d;
}

QString BookingDetail::s(std::string_view key) const
{
    return _s(json, key);
}

qint64 BookingDetail::n(std::string_view key) const
{
    return _i(json, key);
}

QString BookingDetail::rp(std::string_view key) const
{
    // An amount of 0 is shown as a dash, not as zero rupiah.
    const qint64 v = n(key);
    return v != 0 ? format::rupiah(v) : QStringLiteral("–");
}

QString BookingDetail::labelAngsuran() const
{
    return s("cr_byr") == u"42" ? QStringLiteral("Plafon KPR") : QStringLiteral("Angsuran");
}

QString BookingDetail::teksBookingFee() const
{
    return rp("book_nom") + QStringLiteral("  (") + s("book_exclude_status").toLower() + u')';
}

qsizetype BookingDetail::jumlahDokumenAda() const
{
    return std::count_if(dokumen.cbegin(), dokumen.cend(), [](const DokumenDetail &d) { return d.ada; });
}

QString BookingDetail::judulJadwal() const
{
    return QStringLiteral("Jadwal Pembayaran · ") + QString::number(cicilan.size()) + QStringLiteral(" termin");
}

QString BookingDetail::judulDokumen() const
{
    // With three of five documents present the title ends in "3/5".
    return QStringLiteral("Kelengkapan Dokumen · ") + QString::number(jumlahDokumenAda()) + u'/'
           + QString::number(dokumen.size());
}

QString BookingDetail::barisHadiah(const Json &hadiah, const QString &idBooking)
{
    QStringList bagian;
    if (hadiah.is_object()) {
        for (const Json &v : hadiah) {
            const QString t = _s(v);
            // The gift's values are joined without their keys, so a value equal to the booking's
            // own id is dropped along with the empty ones. The comparison is by text alone: any
            // other value that happens to read the same is dropped too. Something that is not an
            // object gives an empty line.
            if (!t.isEmpty() && t != idBooking)
                bagian.append(t);
        }
    }
    return bagian.join(QStringLiteral(" · "));
}
