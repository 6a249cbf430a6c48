/*
 * Drives the booking list screen: bookings are fetched for a project and period, then searched,
 * filtered, sorted and totalled in memory. Changing the project or period goes through _muat,
 * which asks the server again. Changing the search, status, payment method or column only goes
 * through terapkan, which works on the list already held. terapkan puts its outcome in m_hasil,
 * which feeds the chips, the totals, the model and the export. m_urutMuat numbers the loads, so an
 * answer that a newer load has overtaken is dropped. The coroutines hold a QPointer to the
 * controller, because it can be destroyed while they wait.
 */
#include "booking_list_controller.h"

#include "booking_detail_controller.h"
#include "errors.h"
#include "format.h"
#include "http.h"
#include "master_data.h"
#include "nexora_api.h"
#include "pesan.h"

#include <QColor>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoroFuture>

using namespace Qt::StringLiterals;
using daftarBooking::Kolom;

namespace {

// More separate runs than this are shown as a reset: one signal per run would cost more.
constexpr int batasLangkah = 64;

// Leaves the separator out when either side is empty: "36" and "A" give "36 · A", while "36" and
// "" give just "36".
QString gabung(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u" · "_s + b;
}

// The runs in which `panjang` differs from `pendek`, when `pendek` is `panjang` with some rows
// left out (same order); none when it is not, or when the runs are too many.
std::optional<QList<std::pair<int, int>>> runsHilang(const std::vector<int> &panjang, const std::vector<int> &pendek)
{
    // Walks both lists at once, and each stretch of `panjang` that `pendek` lacks becomes a pair
    // of start and length, counted in positions of `panjang`. With {4,7,2,9,5} and {4,9} the runs
    // are {1,2} and {4,1}.
    QList<std::pair<int, int>> runs;
    size_t j = 0;
    for (size_t i = 0; i < panjang.size();) {
        if (j < pendek.size() && panjang[i] == pendek[j]) {
            ++i;
            ++j;
            continue;
        }
        const size_t awal = i;
        while (i < panjang.size() && (j >= pendek.size() || panjang[i] != pendek[j]))
            ++i;
        runs.append({int(awal), int(i - awal)});
        if (runs.size() > batasLangkah)
            return std::nullopt;
    }
    // Entries of `pendek` left unmatched mean it is no plain subset in the same order. {1,2,3}
    // against {2,1} matches the 2, never finds the 1 after it, and ends here with j at 1.
    if (j != pendek.size())
        return std::nullopt;
    return runs;
}

} // namespace

int BookingListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_baris.size());
}

// Looks up in two steps: the shown row gives a position in the loaded list, and that position
// gives the booking. The pointer refers into the model's own list, so don't hold it past the next
// tampilkan.
const BookingRingkas *BookingListModel::di(int baris) const
{
    if (baris < 0 || size_t(baris) >= m_baris.size())
        return nullptr;
    return &m_susunan.daftar()[m_baris[size_t(baris)]];
}

QVariant BookingListModel::data(const QModelIndex &index, int role) const
{
    const BookingRingkas *b = index.isValid() ? di(index.row()) : nullptr;
    if (!b)
        return {};
    switch (role) {
    case NomorRole:
        return b->nomor();
    case TanggalRole:
        return b->tanggal() ? format::dmy(*b->tanggal()) : QString();
    case KonsumenRole:
        return b->konsumen();
    case HpRole:
        return b->hp();
    case UnitRole:
        return b->blok() + u" · "_s + b->cluster();
    case UnitBawahRole:
        return gabung(b->tipe(), b->tag());
    case MarketingRole:
        return b->marketing();
    case KoordinatorRole:
        return b->koordinator();
    case CaraBayarRole:
        return b->caraBayar();
    case TotalRole:
        return format::rupiah(b->total());
    case StatusRole:
        return b->statusLabel();
    case WarnaStatusRole: {
        // Colour text that can't be read gives an invalid QVariant, which QML sees as undefined,
        // so the view can choose its own colour.
        const auto w = format::_warnaHex(b->statusWarna());
        return w ? QVariant(QColor::fromRgba(*w)) : QVariant();
    }
    }
    return {};
}

QHash<int, QByteArray> BookingListModel::roleNames() const
{
    return {{NomorRole, "nomor"},         {TanggalRole, "tanggal"},         {KonsumenRole, "konsumen"},
            {HpRole, "hp"},               {UnitRole, "unit"},               {UnitBawahRole, "unitBawah"},
            {MarketingRole, "marketing"}, {KoordinatorRole, "koordinator"}, {CaraBayarRole, "caraBayar"},
            {TotalRole, "total"},         {StatusRole, "status"},           {WarnaStatusRole, "warnaStatus"}};
}

void BookingListModel::tampilkan(const daftarBooking::Susunan &s, std::vector<int> baris)
{
    // Positions can only be compared within one list. The generation tells whether both sets of
    // rows index the same one; if not, equal numbers may mean different bookings and only the
    // reset below is right.
    const bool samaDaftar = s.generasi() == m_susunan.generasi();
    if (samaDaftar && baris == m_baris)
        return;
    if (samaDaftar && baris.size() < m_baris.size()) {
        if (auto runs = runsHilang(m_baris, baris)) {
            // Removed from the end first, so the earlier positions stay right.
            for (auto it = runs->crbegin(); it != runs->crend(); ++it) {
                // Qt takes the last row inclusively, hence the -1. For the runs {1,2} and {4,1},
                // row 4 goes first and then rows 1 to 2; the other way round, row 4 would have
                // moved to 2 by its turn.
                beginRemoveRows({}, it->first, it->first + it->second - 1);
                m_baris.erase(m_baris.begin() + it->first, m_baris.begin() + it->first + it->second);
                endRemoveRows();
            }
            return;
        }
    }
    if (samaDaftar && baris.size() > m_baris.size()) {
        if (auto runs = runsHilang(baris, m_baris)) {
            // Insertions go front to back, unlike removals: the runs are positions in the new
            // list, and each is right only once the earlier runs are in place.
            for (const auto &[awal, n] : *runs) {
                beginInsertRows({}, awal, awal + n - 1);
                m_baris.insert(m_baris.begin() + awal, baris.begin() + awal, baris.begin() + awal + n);
                endInsertRows();
            }
            return;
        }
    }
    if (samaDaftar) {
        // Too many runs, or another order: a reset would rebuild every row the view shows,
        // several frames on a keystroke.
        gantiIsiBaris(m_baris, std::move(baris));
        return;
    }
    // The list and its positions change together inside the reset, so the view never reads new
    // positions against the old list.
    beginResetModel();
    m_susunan = s;
    m_baris = std::move(baris);
    endResetModel();
}

BookingListController::BookingListController(UserSession sesi, QObject *parent)
    : Layar(parent)
    , m_sesi(std::move(sesi))
    , m_master(std::make_unique<MasterData>(NexoraApi(m_sesi)))
    , m_detail(new BookingDetailController(m_sesi, this))
    , m_hariIni([] { return QDate::currentDate(); })
{
    // The load number is read when the function is called, so _muat must raise m_urutMuat before
    // calling it. The callback then drops the shown list only if no newer load has started and the
    // controller still exists.
    m_fungsiMuat = [api = NexoraApi(m_sesi), self = QPointer(this)](QString proyek, std::optional<QDate> awal,
                                                                    std::optional<QDate> akhir) {
        const quint64 urut = self ? self->m_urutMuat : 0;
        return api.fetchBooking(proyek, awal, akhir, [self, urut] {
            if (self && self->m_urutMuat == urut)
                self->lepasDaftar();
        });
    };
    m_fungsiProyek = [master = m_master.get()]() -> QCoro::Task<QList<Proyek>> {
        auto f = master->proyek();
        co_return co_await f;
    };
    // Going offline or online changes the status line without a load, so its signal is passed on
    // from here.
    connect(OfflineStatus::instance(), &OfflineStatus::sejakChanged, this, &BookingListController::statusBarisChanged);
}

BookingListController::~BookingListController() = default;

// Only the first call has an effect. The two loads run side by side and neither waits for the
// other, so replacement sources must be set before this.
void BookingListController::mulai()
{
    if (m_mulai)
        return;
    m_mulai = true;
    _muatProyek();
    _muat();
}

double BookingListController::marginSisi(double lebar)
{
    // The two cases meet at 1360, where (1360 - 1296) / 2 is 32 as well, so the margin doesn't
    // jump while resizing. At 1400 it is 52.
    return lebar > 1360 ? (lebar - 1296) / 2 : 32;
}

// Offline data takes precedence over the refresh time, and the refresh time is left out while a
// load runs.
QString BookingListController::statusBaris() const
{
    QStringList bagian;
    bagian.append(m_sesi.perusahaan.isEmpty() ? m_sesi.company : m_sesi.perusahaan + u" · "_s + m_sesi.company);
    if (const auto sejak = offlineSejak())
        bagian.append(u"offline, data "_s + format::dmy(*sejak) + u' ' + format::jam(*sejak));
    else if (m_diperbarui && !m_memuat)
        bagian.append(u"diperbarui "_s + format::jam(*m_diperbarui));
    return bagian.join(u"  ·  "_s);
}

bool BookingListController::statusOffline() const
{
    return offlineSejak().has_value();
}

QStringList BookingListController::proyekNama() const
{
    QStringList n{u"Semua proyek"_s};
    for (const Proyek &p : m_proyek)
        n.append(p.nama);
    return n;
}

// Entry 0 of the drop-down is "Semua proyek", so the project at i is entry i + 1. An id not in the
// list also shows as entry 0.
int BookingListController::proyekIndeks() const
{
    for (qsizetype i = 0; i < m_proyek.size(); ++i)
        if (m_proyek[i].id == m_proyekId)
            return int(i) + 1;
    return 0;
}

void BookingListController::setCari(const QString &teks)
{
    // The field shows what was typed, spaces and all; only the filter goes without them.
    if (teks == m_cari)
        return;
    m_cari = teks;
    Q_EMIT cariChanged();
    const QString t = teks.trimmed();
    // A change in outer spaces alone, such as "budi" to "budi ", stops here and spares a filter
    // run.
    if (t == m_filter.cari)
        return;
    m_filter.cari = t;
    terapkan();
}

QVariantList BookingListController::periodeChips() const
{
    QVariantList chips;
    for (Periode p : semuaPeriode) {
        chips.append(QVariantMap{{u"label"_s, daftarBooking::labelChip(p, m_periode, m_rentangKustom)},
                                 {u"ikon"_s, p == Periode::kustom ? u"date_range"_s : QString()},
                                 {u"dipilih"_s, p == m_periode}});
    }
    return chips;
}

QVariantList BookingListController::statusChips() const
{
    QVariantList chips;
    chips.append(QVariantMap{{u"label"_s, u"Semua"_s},
                             {u"jumlah"_s, double(m_hasil.chip.semua)},
                             {u"dipilih"_s, !m_filter.status.has_value()}});
    for (StatusBooking s : semuaStatusBooking) {
        chips.append(QVariantMap{{u"label"_s, labelStatus(s)},
                                 {u"jumlah"_s, double(m_hasil.chip.jumlah(s))},
                                 {u"dipilih"_s, m_filter.status == s}});
    }
    return chips;
}

QStringList BookingListController::caraBayarOpsi() const
{
    // One method alone is no choice: no chips then.
    if (!m_susunan || m_susunan->opsiCaraBayar().size() < 2)
        return {};
    return m_susunan->opsiCaraBayar();
}

QVariantList BookingListController::kolomList() const
{
    QVariantList l;
    for (const auto &k : daftarBooking::semuaKolom())
        l.append(QVariantMap{{u"judul"_s, k.judul}, {u"bagian"_s, k.bagian}, {u"kanan"_s, k.kolom == Kolom::total}});
    return l;
}

// Text length grows with distance from zero, so formatting the largest and the smallest amount is
// enough. Both start at 0, so without a list the result is the text for zero.
QString BookingListController::totalTerlebar() const
{
    qint64 besar = 0;
    qint64 kecil = 0;
    if (m_susunan) {
        for (qsizetype i = 0; i < m_susunan->size(); ++i) {
            besar = std::max(besar, m_susunan->totalDi(int(i)));
            kecil = std::min(kecil, m_susunan->totalDi(int(i)));
        }
    }
    const QString a = format::rupiah(besar);
    const QString b = format::rupiah(kecil);
    return b.size() > a.size() ? b : a;
}

// A period without a range gives plain "booking.csv"; otherwise the first and last date go into
// the name.
QString BookingListController::namaEkspor() const
{
    const auto r = daftarBooking::_rentang(m_periode, m_hariIni(), m_rentangKustom);
    QString nama = u"booking"_s;
    if (r)
        nama += u'_' + format::ymd(r->awal) + u'_' + format::ymd(r->akhir);
    return nama + u".csv"_s;
}

void BookingListController::segarkan()
{
    _muat();
}

void BookingListController::pilihProyek(int indeks)
{
    // Undoes the shift of proyekIndeks: entry 3 is m_proyek[2]. Entry 0 or an index out of range
    // gives an empty id, which stands for all projects.
    const QString id = indeks >= 1 && indeks <= m_proyek.size() ? m_proyek[indeks - 1].id : QString();
    m_proyekId = id;
    Q_EMIT proyekChanged();
    _muat();
}

void BookingListController::pilihPeriode(int periode)
{
    if (periode < 0 || periode >= int(semuaPeriode.size()))
        return;
    // The number is cast straight to the enum, so chip positions fit only while semuaPeriode lists
    // the values in enum order from 0.
    const auto p = Periode(periode);
    // m_periode stays as it is until terapkanRentang brings the dates, so a cancelled picker
    // leaves the current period and list alone. Without an earlier custom range the picker starts
    // at the last 30 days: on 31 March it offers 1 March to 31 March.
    if (p == Periode::kustom) {
        const QDate kini = m_hariIni();
        const auto r = m_rentangKustom.value_or(daftarBooking::RentangTanggal{kini.addDays(-30), kini});
        Q_EMIT mintaRentang(r.awal, r.akhir, QDate(2018, 1, 1), QDate(kini.year() + 1, 1, 1));
        return;
    }
    m_periode = p;
    Q_EMIT periodeChanged();
    _muat();
}

void BookingListController::terapkanRentang(const QDate &awal, const QDate &akhir)
{
    if (!awal.isValid() || !akhir.isValid())
        return;
    // Dates in reverse order are swapped: 20 May and 3 May become 3 May to 20 May.
    m_rentangKustom = daftarBooking::RentangTanggal{std::min(awal, akhir), std::max(awal, akhir)};
    m_periode = Periode::kustom;
    Q_EMIT periodeChanged();
    _muat();
}

void BookingListController::pilihStatus(int status)
{
    std::optional<StatusBooking> s;
    if (status >= 0 && status < int(semuaStatusBooking.size()))
        s = StatusBooking(status);
    // A number outside the status range leaves `s` empty, which clears the filter just as -1 does.
    m_filter.status = s && s == m_filter.status ? std::nullopt : s;
    terapkan();
}

void BookingListController::pilihCaraBayar(const QString &opsi)
{
    // Picking the active method again clears the filter, as does an empty text.
    if (opsi.isEmpty() || m_filter.caraBayarFilter == opsi)
        m_filter.caraBayarFilter.reset();
    else
        m_filter.caraBayarFilter = opsi;
    terapkan();
}

void BookingListController::klikKolom(int kolom)
{
    if (kolom < 0 || kolom >= int(daftarBooking::semuaKolom().size()))
        return;
    // The helper decides both the next column and the direction from the current pair, so both are
    // stored before the signal goes out.
    const auto u = daftarBooking::_klikKolom(m_kolom, m_turun, Kolom(kolom));
    m_kolom = u.kolom;
    m_turun = u.turun;
    Q_EMIT urutanChanged();
    terapkan();
}

void BookingListController::buka(int baris)
{
    const BookingRingkas *b = m_model.di(baris);
    if (!b || !m_detail)
        return;
    m_detail->tampilkan(*b);
    Q_EMIT mintaDrawer();
}

void BookingListController::lepasDaftar()
{
    // The shown list stays while the request waits; once the answer is here, the new list is
    // built in the memory the old one held instead of beside it (tens of megabytes each).
    if (!m_susunan)
        return;
    m_susunan.reset();
    // The model keeps a Susunan of its own, so resetting m_susunan isn't enough; terapkan hands
    // the model an empty one in its place.
    terapkan();
    Q_EMIT daftarChanged();
}

// The one place that sets m_hasil and the model's rows. Call it after every change to the list,
// the filter or the sort order, or the chips, totals and export will lag behind the rows.
void BookingListController::terapkan()
{
    if (m_susunan) {
        m_hasil = m_penyaring.terapkan(*m_susunan, m_filter, m_kolom, m_turun);
        m_model.tampilkan(*m_susunan, m_hasil.baris);
    } else {
        m_hasil = {};
        m_model.tampilkan(daftarBooking::Susunan(), {});
    }
    Q_EMIT tampilanChanged();
}

QCoro::Task<> BookingListController::_muatProyek()
{
    QPointer<BookingListController> self(this);
    // The copy lives in the coroutine frame, so the function and its captures last through the
    // wait even if the member is replaced.
    const FungsiProyek f = m_fungsiProyek;
    QList<Proyek> proyek;
    try {
        auto t = f();
        proyek = co_await std::move(t);
    } catch (...) {
        // Without the projects the drop-down offers "Semua proyek" alone; the list still loads.
        co_return;
    }
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    m_proyek = std::move(proyek);
    Q_EMIT proyekChanged();
}

QCoro::Task<> BookingListController::_muat()
{
    QPointer<BookingListController> self(this);
    // Raised before the request starts, because the default load function reads it. If load 6
    // starts while 5 is waiting, the answer to 5 finds 6 here and changes nothing.
    const quint64 urut = ++m_urutMuat;
    const auto r = daftarBooking::_rentang(m_periode, m_hariIni(), m_rentangKustom);
    std::optional<QDate> awal, akhir;
    if (r) {
        awal = r->awal;
        akhir = r->akhir;
    }
    const FungsiMuat f = m_fungsiMuat;
    const QString proyek = m_proyekId;
    m_memuat = true;
    Q_EMIT memuatChanged();
    Q_EMIT statusBarisChanged();

    std::optional<daftarBooking::Susunan> susunan;
    QString galat;
    try {
        auto t = f(proyek, awal, akhir);
        QList<BookingRingkas> daftar = co_await std::move(t);
        // Every order is prepared on a worker: the UI thread only swaps the result in.
        auto siapkan = http::diPekerja([d = std::move(daftar)]() mutable { return daftarBooking::Susunan(std::move(d)); });
        susunan = co_await std::move(siapkan);
    } catch (...) {
        // The error is kept as text instead of leaving at once, so a failed load passes the same
        // check for a newer load and still ends the loading state below.
        galat = pesanGalat(std::current_exception(), u"Gagal memuat data booking"_s);
    }
    // A newer load replaces this one; the screen may be gone.
    if (!self || urut != m_urutMuat)
        co_return;
    // Only the newest load gets here; an overtaken one leaves the flag raised for its successor.
    m_memuat = false;
    if (susunan) {
        m_susunan = std::move(susunan);
        m_galat.clear();
        m_diperbarui = QDateTime::currentDateTime();
        // A method the new list offers no chip for could never be cleared again, and would hide
        // every row: it goes.
        if (m_filter.caraBayarFilter && !caraBayarOpsi().contains(*m_filter.caraBayarFilter))
            m_filter.caraBayarFilter.reset();
    } else {
        // A failed load leaves no list, so the screen shows the error and not rows of another
        // project or period. m_diperbarui keeps the time of the last good load.
        m_susunan.reset();
        m_galat = galat.isEmpty() ? u"Gagal memuat data booking"_s : galat;
    }
    // Runs after the method filter was checked against the new list, so the rows are filtered by
    // what the chips can show.
    terapkan();
    Q_EMIT daftarChanged();
    Q_EMIT memuatChanged();
    Q_EMIT statusBarisChanged();
}

QUrl BookingListController::folderEkspor()
{
    const QString dok = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that is configured but doesn't exist also falls back to home.
    return QUrl::fromLocalFile(!dok.isEmpty() && QFileInfo(dok).isDir() ? dok : QDir::homePath());
}

QString BookingListController::pesanGagalSimpan(const QString &path, QFileDevice::FileError galat)
{
    const QFileInfo info(path);
    // Checked first because a missing folder isn't writable either and would otherwise be reported
    // as a lack of permission.
    if (!info.absoluteDir().exists())
        return u"Gagal menyimpan file: folder "_s + info.absolutePath() + u" tidak ada."_s;
    if (galat == QFileDevice::PermissionsError || (info.exists() && !info.isWritable())
        || !QFileInfo(info.absolutePath()).isWritable())
        return u"Gagal menyimpan file: tidak ada izin menulis di folder itu. Pilih folder lain."_s;
    return u"Gagal menyimpan file. Periksa ruang disk, lalu coba lagi."_s;
}

void BookingListController::ekspor(const QUrl &file)
{
    _ekspor(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

QCoro::Task<bool> BookingListController::_ekspor(QString path)
{
    QPointer<BookingListController> self(this);
    // With nothing to write the task ends with false, without a message or eksporSelesai.
    if (!m_susunan || m_hasil.baris.empty())
        co_return false;
    // "laporan" becomes "laporan.csv", while "laporan.CSV" stays as it is.
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    // The worker gets copies of the list, rows and totals, so the file matches what was shown at
    // the start even if the user filters or reloads meanwhile.
    const daftarBooking::Susunan s = *m_susunan;
    const std::vector<int> baris = m_hasil.baris;
    const daftarBooking::Ringkasan ringkasan = m_hasil.ringkasan;
    auto tulis = http::diPekerja([s, baris, ringkasan, path]() -> QString {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // export leaves an existing file as it was.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return pesanGagalSimpan(path, f.error());
        const QByteArray isi = daftarBooking::csv(s.daftar(), baris, ringkasan);
        // A partial write counts as a failure too, and returning before commit discards the
        // temporary file.
        if (f.write(isi) != isi.size() || !f.commit())
            return pesanGagalSimpan(path, f.error());
        return {};
    });
    const QString galat = co_await std::move(tulis);
    const bool ok = galat.isEmpty();
    // The message goes out even when the screen was closed during the write; only the signal needs
    // the controller.
    Pesan::instance()->tampil(ok ? QString::number(baris.size()) + u" booking diekspor ke "_s + QFileInfo(path).fileName()
                                 : galat);
    if (self)
        Q_EMIT self->eksporSelesai(ok);
    co_return ok;
}
