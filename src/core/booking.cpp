#include "booking.h"

#include <algorithm>

using nilai::_i;
using nilai::_s;
using nilai::_t;

namespace {

// Nexora fills empty categories and tags with a lone dash.
QString tanpaStrip(const QString &s)
{
    return s == u"-" ? QString() : s;
}

QString atau(const QString &utama, const QString &cadangan)
{
    return utama.isEmpty() ? cadangan : utama;
}

// Walks the text of several pieces as one, so that sort keys need no joined copies.
class TeksGabung
{
public:
    TeksGabung(std::initializer_list<QStringView> bagian)
    {
        for (QStringView b : bagian)
            if (!b.isEmpty())
                m_bagian[m_jumlah++] = b;
    }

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

int bandingUnit(const BookingRingkas &a, const BookingRingkas &b)
{
    TeksGabung x{a.cluster(), u" ", a.blok()};
    TeksGabung y{b.cluster(), u" ", b.blok()};
    for (; !x.habis() && !y.habis(); x.maju(), y.maju()) {
        if (x.kini() != y.kini())
            return x.kini() < y.kini() ? -1 : 1;
    }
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

std::optional<StatusBooking> statusDariKode(const QString &kode)
{
    for (StatusBooking s : semuaStatusBooking)
        if (kodeStatus(s) == kode)
            return s;
    return std::nullopt;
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

BookingRingkas BookingRingkas::fromJson(const Json &j)
{
    BookingRingkas b;
    b.m_id = _s(j, "book_id");
    b.m_nomor = _s(j, "book_no");
    b.m_tanggal = _t(j, "book_tgl");
    b.m_jatuhTempo = _t(j, "book_jthtempo");
    b.m_blok = _s(j, "sprop_blok");
    b.m_cluster = _s(j, "sprop_cluster");
    b.m_tipe = atau(_s(j, "tp_nm"), _s(j, "sprop_type"));
    b.m_kategori = tanpaStrip(_s(j, "subkategori_nama"));
    b.m_tag = tanpaStrip(_s(j, "tags_title"));
    b.m_konsumen = _s(j, "cus_nm");
    b.m_kodeKonsumen = _s(j, "cus_kd");
    b.m_hp = atau(_s(j, "cus_hp"), _s(j, "cus_telp"));
    b.m_marketing = _s(j, "mrk_nm");
    b.m_koordinator = _s(j, "comrk_nm");
    b.m_caraBayar = atau(_s(j, "crbyr_nama"), _s(j, "cara_bayar"));
    const qint64 totalJual = _i(j, "nom_jual_total");
    b.m_total = totalJual >= 1 ? totalJual : _i(j, "book_nom_jual");
    b.m_status = statusDariKode(_s(j, "book_cancel"));
    b.m_statusLabel = atau(_s(j, "status_label"), _s(j, "book_status"));
    b.m_statusWarna = _s(j, "status_warna");
    b.m_teksCari = QStringList{b.m_nomor, b.m_konsumen, b.m_kodeKonsumen, b.m_hp, b.m_blok, b.m_cluster, b.m_tipe,
                               b.m_marketing, b.m_koordinator}
                       .join(u' ')
                       .toLower();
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
    if (periode == Periode::kustom && dipilih == Periode::kustom && rentangKustom)
        return format::dmy(rentangKustom->awal) + QStringLiteral(" – ") + format::dmy(rentangKustom->akhir);
    return labelPeriode(periode);
}

QList<BookingRingkas> _saring(const QList<BookingRingkas> &list, const FilterBooking &filter, bool pakaiStatus)
{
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
    if (klik == kolom)
        return {kolom, !turun};
    // Dates and amounts are most useful newest or largest first; texts read A to Z.
    return {klik, klik == Kolom::tanggal || klik == Kolom::total};
}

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
    t.chip = hitungStatus(_saring(list, filter, false));
    t.baris = _urutkan(_saring(list, filter), kolom, turun);
    t.ringkasan = _ringkasan(t.baris);
    t.opsiCaraBayar = opsiCaraBayar(list);
    return t;
}

} // namespace daftarBooking

TerminDetail TerminDetail::fromJson(const Json &j)
{
    TerminDetail t;
    t.termin = _i(j, "bookd_termin");
    t.jenis = _s(j, "bookd_jns");
    t.jatuhTempo = _t(j, "bookd_tgl_Tempo");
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
template<typename T>
QList<T> bacaDaftar(const Json &booking, std::string_view key)
{
    QList<T> hasil;
    const Json &daftar = nilai::anggota(booking, key);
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
    BookingDetail d;
    d.json = booking;
    d.cicilan = bacaDaftar<TerminDetail>(booking, "jadwal_pembayaran_cicilan");
    std::stable_sort(d.cicilan.begin(), d.cicilan.end(),
                     [](const TerminDetail &a, const TerminDetail &b) { return a.termin < b.termin; });
    d.titipan = bacaDaftar<TitipanDetail>(booking, "jadwal_pembayaran_titipan");
    d.dokumen = bacaDaftar<DokumenDetail>(booking, "kelengkapan_dokumen_konsumen");
    const Json &hadiah = nilai::anggota(booking, "list_hadiah");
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
    return QStringLiteral("Kelengkapan Dokumen · ") + QString::number(jumlahDokumenAda()) + u'/'
           + QString::number(dokumen.size());
}

QString BookingDetail::barisHadiah(const Json &hadiah, const QString &idBooking)
{
    QStringList bagian;
    if (hadiah.is_object()) {
        for (const Json &v : hadiah) {
            const QString t = _s(v);
            if (!t.isEmpty() && t != idBooking)
                bagian.append(t);
        }
    }
    return bagian.join(QStringLiteral(" · "));
}
