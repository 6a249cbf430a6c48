/*
 * Presents the payment schedule of the sale in the current FormCtx and passes changed term
 * settings back to that sale. The sale remains the source: m_rows is a copy that _segarkan brings
 * in line with a fresh schedule, while values such as totalUm and jatuhTempo are read from the
 * sale at each call. A setter first changes the sale and then calls berubah on the context.
 * diperbarui makes the view read every property except ctx again. Without a context the getters
 * fall back to defaults and the setters do nothing.
 */
#include "tab_jadwal.h"

#include "format.h"
#include "pdf_jadwal.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

TabJadwalController::TabJadwalController(QObject *parent)
    : QAbstractListModel(parent)
{
}

// m_ctx is a QPointer and turns null when the context is destroyed, so the result must be checked
// at each use and not kept.
PenjualanInput *TabJadwalController::input() const
{
    return m_ctx ? m_ctx->input() : nullptr;
}

bool TabJadwalController::locked() const
{
    // No context counts as locked, which disables the fields and makes the setters return early.
    return !m_ctx || m_ctx->locked();
}

void TabJadwalController::setCtx(FormCtx *ctx)
{
    // The callbacks announce the derived properties, rebuild the rows and drop the context. When
    // pindahCtx returns false, neither ctxChanged nor a rebuild follows here.
    if (!pindahCtx(this, m_ctx, m_sambungInput, ctx, [this] { Q_EMIT diperbarui(); }, [this] { _segarkan(); },
                   [this] { setCtx(nullptr); }))
        return;
    Q_EMIT ctxChanged();
    _segarkan();
}

// Cuts the surplus tail, overwrites the rows both lists share, then appends the new tail. Going
// from 12 rows to 10 removes rows 10 and 11 and compares 0 to 9; going from 10 to 12 compares 0 to
// 9 and inserts 10 and 11. Each change of length must sit between its begin and end call, or the
// view's row count goes wrong.
void TabJadwalController::_segarkan()
{
    // Regenerated on every change; only the rows that differ are reported to the view.
    QList<TerminRow> baru = input() ? input()->jadwal() : QList<TerminRow>();
    const int lama = int(m_rows.size());
    const int n = int(baru.size());
    const int sama = std::min(lama, n);
    if (n < lama) {
        beginRemoveRows({}, n, lama - 1);
        m_rows.resize(n);
        endRemoveRows();
    }
    // One range covers all differences: changes in rows 2 and 7 are reported as 2 to 7, including
    // equal rows between them.
    int awal = -1, akhir = -1;
    for (int i = 0; i < sama; ++i) {
        if (!(m_rows.at(i) == baru.at(i))) {
            m_rows[i] = baru.at(i);
            if (awal < 0)
                awal = i;
            akhir = i;
        }
    }
    if (awal >= 0)
        Q_EMIT dataChanged(index(awal), index(akhir));
    if (n > lama) {
        beginInsertRows({}, lama, n - 1);
        // The loop above has already brought the first rows in line, so replacing the whole list
        // only adds rows from the view's side.
        m_rows = std::move(baru);
        endInsertRows();
    }
    // Sent even when no row differs, because the sale's totals or settings may have changed on
    // their own.
    Q_EMIT diperbarui();
}

int TabJadwalController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TabJadwalController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TerminRow &r = m_rows.at(index.row());
    switch (role) {
    case TerminRole:
        return r.termin;
    case JenisRole:
        return r.jenis;
    case KodeRole:
        return r.kode;
    case WarnaRole:
        return warnaJenis(r.kode);
    case JatuhTempoRole:
        return format::dmy(r.jatuhTempo);
    case PersenRole:
        return teksPersen(r.persen);
    case NominalRole:
        // jumlah includes ppn, so a row of 111 with 11 ppn shows 100 here.
        return format::ribuan(format::kurang(r.jumlah, r.ppn));
    case PpnRole:
        return format::ribuan(r.ppn);
    case JumlahRole:
        return format::ribuan(r.jumlah);
    default:
        return {};
    }
}

QHash<int, QByteArray> TabJadwalController::roleNames() const
{
    return {{TerminRole, "termin"},       {JenisRole, "jenis"},   {KodeRole, "kode"},
            {WarnaRole, "warna"},         {JatuhTempoRole, "jatuhTempo"},
            {PersenRole, "persen"},       {NominalRole, "nominal"}, {PpnRole, "ppn"},
            {JumlahRole, "jumlah"}};
}

QString TabJadwalController::teksPersen(double persen)
{
    return QString::number(persen, 'f', 2) + u'%';
}

QString TabJadwalController::warnaJenis(const QString &kode)
{
    if (kode == u"71")
        return u"warning"_s;
    if (kode == u"83")
        return u"accentText"_s;
    return u"success"_s;
}

QString TabJadwalController::subjudulTabel() const
{
    return QString::number(m_rows.size()) + u" termin"_s;
}

qint64 TabJadwalController::totalUm() const
{
    return input() ? input()->totalUm() : 0;
}

QString TabJadwalController::labelAngsuran() const
{
    return input() && input()->isKpr() ? u"Total Plafon KPR"_s : u"Total Angsuran"_s;
}

qint64 TabJadwalController::totalAngsuran() const
{
    return input() ? input()->sisaAngsuran() : 0;
}

qint64 TabJadwalController::totalHargaJual() const
{
    return input() ? format::tambah(input()->subtotal(), input()->nomBiayaLain()) : 0;
}

QDate TabJadwalController::jatuhTempo() const
{
    return input() ? input()->jatuhTempo() : QDate();
}

QDate TabJadwalController::mulai() const
{
    return input() ? input()->tanggal() : QDate();
}

bool TabJadwalController::tanggalAktif() const
{
    return !locked();
}

int TabJadwalController::terminUm() const
{
    // 1 is also the lowest value setTerminUm stores, so the field holds a valid number without a
    // sale.
    return input() ? input()->terminUm() : 1;
}

bool TabJadwalController::terminUmAktif() const
{
    return !locked() && input()->sisaUm() >= 1;
}

QString TabJadwalController::labelTerminAngsuran() const
{
    return input() && input()->isKpr() ? u"Termin KPR"_s : u"Termin Angsuran"_s;
}

int TabJadwalController::terminAngsuran() const
{
    if (!input() || input()->isKpr())
        return 1;
    return input()->terminAngsuran();
}

bool TabJadwalController::terminAngsuranAktif() const
{
    return !locked() && !input()->isKpr() && input()->sisaAngsuran() >= 1;
}

QString TabJadwalController::totalPersen() const
{
    // Adds the stored shares, not the displayed ones: three rows of 33.3333 each show "33.33%" but
    // total "100.00%".
    double s = 0;
    for (const TerminRow &r : m_rows)
        s += r.persen;
    return teksPersen(s);
}

namespace {
qint64 jumlahSemua(const QList<TerminRow> &rows)
{
    qint64 s = 0;
    for (const TerminRow &r : rows)
        s = format::tambah(s, r.jumlah);
    return s;
}
} // namespace

QString TabJadwalController::totalNominal() const
{
    // Uses the sale's own ppn and not a sum over the rows. totalPpn shows the same figure, so the
    // three totals agree.
    const qint64 ppn = input() ? input()->nomPpn() : 0;
    return format::ribuan(format::kurang(jumlahSemua(m_rows), ppn));
}

QString TabJadwalController::totalPpn() const
{
    return format::ribuan(input() ? input()->nomPpn() : 0);
}

QString TabJadwalController::totalJumlah() const
{
    return format::rupiah(jumlahSemua(m_rows));
}

QString TabJadwalController::namaPdf() const
{
    if (!input())
        return u"jadwal-pembayaran.pdf"_s;
    // Only letters, digits and dashes, so the name is valid on every file system.
    static const QRegularExpression lain(u"[^A-Za-z0-9]+"_s);
    QString dasar = input()->bookNo()->text();
    if (dasar.trimmed().isEmpty())
        dasar = input()->nama()->text();
    // Each run of other characters becomes one dash, and the loops strip dashes at the ends: "
    // BK/001 (A) " turns into "BK-001-A". A text with no usable character leaves nothing, and the
    // name is then plain "jadwal-pembayaran.pdf".
    dasar = dasar.replace(lain, u"-"_s);
    while (dasar.startsWith(u'-'))
        dasar.remove(0, 1);
    while (dasar.endsWith(u'-'))
        dasar.chop(1);
    return u"jadwal-pembayaran"_s + (dasar.isEmpty() ? QString() : u'-' + dasar) + u".pdf"_s;
}

void TabJadwalController::setJatuhTempo(const QDate &d)
{
    // An invalid date is ignored, so the stored due date stays as it was.
    if (!input() || locked() || !d.isValid())
        return;
    // The date picker already starts at the booking date; a date before it is never stored.
    input()->setJatuhTempo(d < input()->tanggal() ? input()->tanggal() : d);
    // The rows are not rebuilt here; the context is told only after the new value is stored.
    m_ctx->berubah();
}

void TabJadwalController::setTerminUm(int n)
{
    // The test that enables the field also guards the setter, so a call while the field is off
    // changes nothing.
    if (!terminUmAktif())
        return;
    // Values outside the range move to the nearest limit: 0 becomes 1 and 500 becomes 120.
    input()->setTerminUm(std::clamp(n, 1, 120));
    m_ctx->berubah();
}

void TabJadwalController::setTerminAngsuran(int n)
{
    if (!terminAngsuranAktif())
        return;
    input()->setTerminAngsuran(std::clamp(n, 1, 120));
    m_ctx->berubah();
}

QString TabJadwalController::simpanPdf(const QUrl &tujuan)
{
    if (!input())
        return u"Tidak ada penjualan yang dipilih."_s;
    // A URL without the file scheme is taken as text, so a bare path such as out/plan.pdf also
    // works.
    QString path = tujuan.isLocalFile() ? tujuan.toLocalFile() : tujuan.toString();
    if (path.isEmpty())
        return u"Lokasi berkas tidak valid."_s;
    // The check ignores case: "plan.PDF" stays as it is, "plan" becomes "plan.pdf".
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    return tulisPdfJadwal(path, DataPdfJadwal::dari(*input(), m_ctx->perusahaan()));
}
