#pragma once

#include "json.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

/// State of a booking in Nexora, in display order.
enum class StatusBooking { booking, batal, kontrak, peralihan };

inline constexpr std::array<StatusBooking, 4> semuaStatusBooking{
    StatusBooking::booking, StatusBooking::batal, StatusBooking::kontrak, StatusBooking::peralihan};

/// The text Nexora sends in "book_cancel" for the state.
[[nodiscard]] QString kodeStatus(StatusBooking s);
[[nodiscard]] QString labelStatus(StatusBooking s);
/// The state whose code equals `kode` exactly; none for anything else.
[[nodiscard]] std::optional<StatusBooking> statusDariKode(const QString &kode);

/// Period choice of the booking list, in display order.
enum class Periode { hari7, hari30, bulanIni, tahunIni, semua, kustom };

inline constexpr std::array<Periode, 6> semuaPeriode{Periode::hari7,    Periode::hari30, Periode::bulanIni,
                                                     Periode::tahunIni, Periode::semua,  Periode::kustom};

[[nodiscard]] QString labelPeriode(Periode p);

/// @brief One booking summary of "Booking/getAll", immutable once read.
class BookingRingkas
{
public:
    BookingRingkas() = default;

    /// Never fails: unreadable values give empty text, 0 or none.
    [[nodiscard]] static BookingRingkas fromJson(const Json &j);

    /// The answer's members a summary is made of, in the order of `namaMedan()`.
    enum class Medan {
        book_id, book_no, book_tgl, book_jthtempo, sprop_blok, sprop_cluster, tp_nm, sprop_type,
        subkategori_nama, tags_title, cus_nm, cus_kd, cus_hp, cus_telp, mrk_nm, comrk_nm, crbyr_nama,
        cara_bayar, nom_jual_total, book_nom_jual, book_cancel, status_label, book_status, status_warna,
    };
    static constexpr int jumlahMedan = int(Medan::status_warna) + 1;
    /// Each member's value as `_s` reads it (text, trimmed, empty when absent).
    using Teks = std::array<QString, jumlahMedan>;
    [[nodiscard]] static const std::array<std::string_view, jumlahMedan> &namaMedan();
    /// The same record as `fromJson` of an object whose members read as `teks`; a reader that
    /// is not nlohmann's builds summaries through this.
    [[nodiscard]] static BookingRingkas dariTeks(Teks teks);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &nomor() const { return m_nomor; }
    [[nodiscard]] const std::optional<QDateTime> &tanggal() const { return m_tanggal; }
    [[nodiscard]] const std::optional<QDateTime> &jatuhTempo() const { return m_jatuhTempo; }
    [[nodiscard]] const QString &blok() const { return m_blok; }
    [[nodiscard]] const QString &cluster() const { return m_cluster; }
    [[nodiscard]] const QString &tipe() const { return m_tipe; }
    [[nodiscard]] const QString &kategori() const { return m_kategori; }
    [[nodiscard]] const QString &tag() const { return m_tag; }
    [[nodiscard]] const QString &konsumen() const { return m_konsumen; }
    [[nodiscard]] const QString &kodeKonsumen() const { return m_kodeKonsumen; }
    [[nodiscard]] const QString &hp() const { return m_hp; }
    [[nodiscard]] const QString &marketing() const { return m_marketing; }
    [[nodiscard]] const QString &koordinator() const { return m_koordinator; }
    [[nodiscard]] const QString &caraBayar() const { return m_caraBayar; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] std::optional<StatusBooking> status() const { return m_status; }
    [[nodiscard]] const QString &statusLabel() const { return m_statusLabel; }
    [[nodiscard]] const QString &statusWarna() const { return m_statusWarna; }

    /// Lower-cased text that the search matches against.
    [[nodiscard]] const QString &teksCari() const { return m_teksCari; }

private:
    QString m_id;
    QString m_nomor;
    std::optional<QDateTime> m_tanggal;
    std::optional<QDateTime> m_jatuhTempo;
    QString m_blok;
    QString m_cluster;
    QString m_tipe;
    QString m_kategori;
    QString m_tag;
    QString m_konsumen;
    QString m_kodeKonsumen;
    QString m_hp;
    QString m_marketing;
    QString m_koordinator;
    QString m_caraBayar;
    qint64 m_total = 0;
    std::optional<StatusBooking> m_status;
    QString m_statusLabel;
    QString m_statusWarna;
    // Built once: the list is searched on every keystroke.
    QString m_teksCari;
};

/// @brief List rules of the booking browser: period range, filtering, sorting and totals.
namespace daftarBooking {

/// Table columns in display order.
enum class Kolom { tanggal, konsumen, unit, marketing, caraBayar, total, status };

struct InfoKolom
{
    Kolom kolom;
    QString judul;
    int bagian; ///< share of the row width
};

/// The seven columns in display order with their header and width share.
[[nodiscard]] const std::array<InfoKolom, 7> &semuaKolom();

struct RentangTanggal
{
    QDate awal;
    QDate akhir;
    bool operator==(const RentangTanggal &) const = default;
};

/// The dates a period asks Nexora for; none means no date limit.
[[nodiscard]] std::optional<RentangTanggal> _rentang(Periode periode, const QDate &hariIni,
                                                     const std::optional<RentangTanggal> &rentangKustom);

/// Text of a period chip; the custom chip shows its range while it is the chosen one.
[[nodiscard]] QString labelChip(Periode periode, Periode dipilih, const std::optional<RentangTanggal> &rentangKustom);

struct FilterBooking
{
    QString cari;
    std::optional<StatusBooking> status;
    std::optional<QString> caraBayarFilter;
};

/// Bookings matching the filter, in list order; the status is ignored unless `pakaiStatus`.
[[nodiscard]] QList<BookingRingkas> _saring(const QList<BookingRingkas> &list, const FilterBooking &filter,
                                            bool pakaiStatus = true);

/// Whether `a` goes before `b` when sorting by `kolom`; `turun` reverses the order.
[[nodiscard]] bool banding(const BookingRingkas &a, const BookingRingkas &b, Kolom kolom, bool turun);
[[nodiscard]] QList<BookingRingkas> _urutkan(QList<BookingRingkas> list, Kolom kolom, bool turun);

struct Urutan
{
    Kolom kolom = Kolom::tanggal;
    bool turun = true;
    bool operator==(const Urutan &) const = default;
};

/// Sort order after a click on the header of `klik`.
[[nodiscard]] Urutan _klikKolom(Kolom kolom, bool turun, Kolom klik);

struct Ringkasan
{
    qint64 jumlah = 0;
    qint64 totalNilai = 0;
    qint64 aktif = 0;
    qint64 kontrak = 0;
    bool operator==(const Ringkasan &) const = default;
};

[[nodiscard]] Ringkasan _ringkasan(const QList<BookingRingkas> &list);

/// Distinct non-empty payment methods in character-code order.
[[nodiscard]] QStringList opsiCaraBayar(const QList<BookingRingkas> &list);

struct HitungStatus
{
    qint64 semua = 0;
    std::array<qint64, 4> perStatus{}; ///< indexed like semuaStatusBooking

    [[nodiscard]] qint64 jumlah(StatusBooking s) const { return perStatus[size_t(s)]; }
};

[[nodiscard]] HitungStatus hitungStatus(const QList<BookingRingkas> &list);

/// Everything one redraw of the list shows, computed from the loaded list.
struct Tampilan
{
    HitungStatus chip;           ///< status chip counts: search and payment method, not status
    QList<BookingRingkas> baris; ///< filtered and sorted rows
    Ringkasan ringkasan;         ///< of the rows
    QStringList opsiCaraBayar;   ///< of the whole loaded list
};

[[nodiscard]] Tampilan tampilan(const QList<BookingRingkas> &list, const FilterBooking &filter, Kolom kolom,
                                bool turun);

/// Row positions of `list` in ascending order of `kolom` (stable): references are sorted, not rows.
[[nodiscard]] std::vector<int> urutNaik(const QList<BookingRingkas> &list, Kolom kolom);

/// @brief A loaded list with its order by every column, prepared once (on a worker) so that a
/// keystroke, chip or column click only walks an order instead of sorting again. Cheap to copy.
class Susunan
{
public:
    Susunan();
    explicit Susunan(QList<BookingRingkas> list);

    [[nodiscard]] const QList<BookingRingkas> &daftar() const { return m_data->daftar; }
    [[nodiscard]] qsizetype size() const { return m_data->daftar.size(); }
    /// Names this prepared list for as long as the process runs; copies share it. Unlike the
    /// list's address, it is never given to another list after this one is freed.
    [[nodiscard]] quint64 generasi() const { return m_data->generasi; }
    /// Row positions in ascending `banding` order of `kolom`; descending walks it backwards.
    [[nodiscard]] const std::vector<int> &naik(Kolom kolom) const { return m_data->naik[size_t(kolom)]; }
    [[nodiscard]] const QStringList &opsiCaraBayar() const { return m_data->opsiCaraBayar; }
    /// Rows whose search text holds `kata` (lower case, without white space), flagged by position
    /// in `daftar`: one search through all texts at once, not one per row.
    [[nodiscard]] std::vector<char> memuat(const QString &kata) const;
    /// Row `i`'s search text, as `teksCari` of that row.
    [[nodiscard]] QStringView teksCari(int i) const
    {
        const Data &d = *m_data;
        return QStringView(d.cari).mid(d.awalCari[size_t(i)], d.awalCari[size_t(i) + 1] - d.awalCari[size_t(i)] - 1);
    }
    /// What the filter reads of a row, packed apart from the records: a keystroke over every row
    /// then walks a few small arrays instead of tens of megabytes of records.
    [[nodiscard]] int statusDi(int i) const { return m_data->status[size_t(i)]; } ///< -1 for none
    [[nodiscard]] qint64 totalDi(int i) const { return m_data->total[size_t(i)]; }
    /// Position of the row's payment method in `opsiCaraBayar`, -1 when it has none.
    [[nodiscard]] int caraBayarDi(int i) const { return m_data->caraBayar[size_t(i)]; }
    /// What `caraBayarDi` gives for rows with payment method `opsi`; -2 when no row has it.
    [[nodiscard]] int indeksCaraBayar(const QString &opsi) const;

private:
    struct Data
    {
        quint64 generasi = 0;
        QList<BookingRingkas> daftar;
        std::array<std::vector<int>, 7> naik;
        QStringList opsiCaraBayar;
        // Every row's search text, one after the other with a line break between (a query word
        // never holds one, so no match spans two rows), and where each begins.
        QString cari;
        std::vector<qsizetype> awalCari;
        std::vector<qint8> status;
        std::vector<qint64> total;
        std::vector<int> caraBayar;
        // How often each Latin-1 character occurs in `cari`; others count as rare.
        std::array<quint32, 256> sebaran{};
    };
    std::shared_ptr<const Data> m_data;
};

/// What the list shows for one filter and order: the same as `tampilan`, as row positions.
struct HasilSaring
{
    std::vector<int> baris; ///< positions in Susunan::daftar, in display order
    HitungStatus chip;
    Ringkasan ringkasan;
};

/// @brief Applies `_saring` and `_urutkan` over a Susunan. It remembers the rows of the last few
/// searches: a query that only grows (typing on) narrows the closest of them instead of reading
/// every row, and a query seen a moment ago (deleting what was typed) takes its rows back at once.
class Penyaring
{
public:
    [[nodiscard]] HasilSaring terapkan(const Susunan &s, const FilterBooking &filter, Kolom kolom, bool turun);

private:
    struct Ingatan
    {
        QStringList kata;
        std::vector<int> cocok; ///< indices into naik(m_kolom) matching `kata` and m_caraBayar, ascending
    };
    // Deleting a typed query word by word comes back through every query typed on the way.
    static constexpr size_t batasIngatan = 12;

    quint64 m_generasi = 0; ///< of the Susunan the remembered rows belong to; 0 for none
    std::optional<QString> m_caraBayar;
    Kolom m_kolom = Kolom::tanggal;
    std::vector<Ingatan> m_ingatan; ///< the most recently used last
};

/// The shown rows with every column and the summary as a CSV file for spreadsheets with
/// Indonesian settings: UTF-8 with BOM, ";" between fields, CRLF, whole-number amounts, d/m/Y dates;
/// texts a spreadsheet would read as a number (phone and booking numbers) stay text.
[[nodiscard]] QByteArray csv(const QList<BookingRingkas> &daftar, const std::vector<int> &baris,
                             const Ringkasan &ringkasan);

} // namespace daftarBooking

/// @brief One instalment of a booking's payment schedule.
struct TerminDetail
{
    qint64 termin = 0;
    QString jenis;
    std::optional<QDateTime> jatuhTempo;
    qint64 subtotal = 0;

    [[nodiscard]] static TerminDetail fromJson(const Json &j);
    bool operator==(const TerminDetail &) const = default;
};

/// @brief One deposit of a booking.
struct TitipanDetail
{
    qint64 termin = 0;
    QString nama;
    std::optional<QDateTime> tanggal;
    qint64 nominal = 0;

    [[nodiscard]] static TitipanDetail fromJson(const Json &j);
    bool operator==(const TitipanDetail &) const = default;
};

/// @brief One document of the customer's checklist.
struct DokumenDetail
{
    QString nama;
    bool wajib = false;
    bool ada = false;

    [[nodiscard]] static DokumenDetail fromJson(const Json &j);
    bool operator==(const DokumenDetail &) const = default;
};

/// @brief Everything Nexora holds about one booking ("Booking/getById").
struct BookingDetail
{
    Json json;
    QList<TerminDetail> cicilan; ///< by termin, ascending
    QList<TitipanDetail> titipan;
    QList<DokumenDetail> dokumen;
    QList<Json> hadiah; ///< gift objects as received

    /// Reads the booking object; a malformed list or element is left out, never an error.
    [[nodiscard]] static BookingDetail fromJson(const Json &booking);
    /// The same, taking each list that the booking object lacks from `jawaban`, the whole answer
    /// it came in: some back-office versions send the lists beside "booking" instead of inside.
    [[nodiscard]] static BookingDetail fromJson(const Json &booking, const Json &jawaban);

    [[nodiscard]] QString s(std::string_view key) const;
    [[nodiscard]] qint64 n(std::string_view key) const;

    /// Money value of a detail row: rupiah, or "–" for 0.
    [[nodiscard]] QString rp(std::string_view key) const;
    /// Label of the remainder row, which is the mortgage ceiling for KPR sales.
    [[nodiscard]] QString labelAngsuran() const;
    [[nodiscard]] QString teksBookingFee() const;

    [[nodiscard]] qsizetype jumlahDokumenAda() const;
    [[nodiscard]] QString judulJadwal() const;
    [[nodiscard]] QString judulDokumen() const;

    /// One gift line: the gift's values that are not blank and not the booking's own id.
    [[nodiscard]] static QString barisHadiah(const Json &hadiah, const QString &idBooking);
};
