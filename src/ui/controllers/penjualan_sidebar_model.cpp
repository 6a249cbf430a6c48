/*
 * Serves a sidebar list from one cached row per sale, together with figures over the whole batch.
 * The constructor works out the rows, and data() then answers from that cache without touching the
 * sales. When a sale changes, segarkan() rebuilds its row, signals the view if the row differs,
 * and has hitungAngka() recount if a counted value moved. The number of rows is fixed at
 * construction.
 */
#include "penjualan_sidebar_model.h"

#include "format.h"

using namespace Qt::StringLiterals;

// m_items is declared before m_baris, so it is filled first and its size can be read here;
// swapping the two fields would break that. The model does not own the sales, yet segarkan() reads
// through these pointers later, so they must still be alive then.
PenjualanSidebarModel::PenjualanSidebarModel(QList<PenjualanInput *> items, QObject *parent)
    : QAbstractListModel(parent)
    , m_items(std::move(items))
    , m_baris(size_t(m_items.size()))
{
    for (int i = 0; i < int(m_items.size()); ++i) {
        Baris &b = m_baris[size_t(i)];
        const PenjualanInput &p = *m_items[i];
        b.judul = judulDari(p, i + 1);
        b.subjudul = subjudulDari(p);
        b.status = p.status();
        b.lengkap = p.lengkap();
        b.total = format::tambah(p.subtotal(), p.nomBiayaLain());
    }
    hitungAngka();
}

int PenjualanSidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_baris.size());
}

QVariant PenjualanSidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_baris.size()))
        return {};
    const Baris &b = m_baris[size_t(index.row())];
    const bool sekarang = index.row() == m_sekarang;
    switch (role) {
    case NomorRole:
        return index.row() + 1;
    case JudulRole:
        return b.judul;
    case SubjudulRole:
        return b.subjudul;
    case StatusRole:
        return int(b.status);
    case LabelRole:
        return label(b.status, b.lengkap);
    case LabelJudulRole:
        return labelJudul(b.status, b.lengkap);
    case WarnaRole:
        return warna(b.status, b.lengkap);
    case LengkapRole:
        return b.lengkap;
    case SekarangRole:
        return sekarang;
    case MengirimRole:
        return b.status == KirimStatus::sending;
    case TerkirimRole:
        return b.status == KirimStatus::success;
    case CincinRole:
        // The ring marks a complete sale that is neither sent nor current. A failed but complete
        // sale gets one, an incomplete draft does not.
        return b.status != KirimStatus::success && !sekarang && b.lengkap;
    case TotalRole:
        return b.total;
    case TooltipRole:
        return b.judul + u" · "_s + label(b.status, b.lengkap);
    default:
        return {};
    }
}

QHash<int, QByteArray> PenjualanSidebarModel::roleNames() const
{
    return {
        {NomorRole, "nomor"},       {JudulRole, "judul"},         {SubjudulRole, "subjudul"},
        {StatusRole, "status"},     {LabelRole, "label"},         {LabelJudulRole, "labelJudul"},
        {WarnaRole, "warna"},       {LengkapRole, "lengkap"},     {SekarangRole, "sekarang"},
        {MengirimRole, "mengirim"}, {TerkirimRole, "terkirim"},   {CincinRole, "cincin"},
        {TotalRole, "total"},       {TooltipRole, "tooltip"},
    };
}

QString PenjualanSidebarModel::teksSiap() const
{
    return u"%1 dari %2 siap"_s.arg(m_siap).arg(n());
}

QString PenjualanSidebarModel::teksTerkirim() const
{
    return m_terkirim > 0 ? u"%1 terkirim"_s.arg(m_terkirim) : QString();
}

void PenjualanSidebarModel::segarkan(int i, bool lengkap)
{
    if (i < 0 || i >= int(m_baris.size()))
        return;
    const PenjualanInput &p = *m_items[i];
    // The new row is built aside so it can be compared with the cached one; an unchanged row sends
    // no signal.
    Baris b;
    b.judul = judulDari(p, i + 1);
    b.subjudul = subjudulDari(p);
    b.status = p.status();
    b.lengkap = lengkap;
    b.total = format::tambah(p.subtotal(), p.nomBiayaLain());
    Baris &lama = m_baris[size_t(i)];
    if (b == lama)
        return;
    // Must be compared before the move below overwrites the old row. A new title or subtitle alone
    // leaves the figures untouched and needs no recount.
    const bool angka = b.status != lama.status || b.lengkap != lama.lengkap || b.total != lama.total;
    lama = std::move(b);
    const QModelIndex mi = index(i);
    Q_EMIT dataChanged(mi, mi);
    if (angka)
        hitungAngka();
}

void PenjualanSidebarModel::segarkan(int i)
{
    if (i >= 0 && i < int(m_items.size()))
        segarkan(i, m_items[i]->lengkap());
}

void PenjualanSidebarModel::setSekarang(int i)
{
    if (i == m_sekarang)
        return;
    const int lama = m_sekarang;
    m_sekarang = i;
    // The row losing the mark and the row gaining it both change, and their rings with them. Going
    // from 0 to 2 signals rows 0 and 2; an index outside the list, such as -1, is stored but
    // signals no row.
    for (int r : {lama, i})
        if (r >= 0 && r < int(m_baris.size()))
            Q_EMIT dataChanged(index(r), index(r), {SekarangRole, CincinRole});
    Q_EMIT sekarangChanged();
}

// Recounts over all rows and signals only when a figure differs. A complete sale counts as ready
// whatever its status: one sent and complete, one complete draft and one incomplete draft give
// siap 2 and terkirim 1, so teksSiap() reads "2 dari 3 siap".
void PenjualanSidebarModel::hitungAngka()
{
    int siap = 0, terkirim = 0;
    qint64 total = 0;
    for (const Baris &b : m_baris) {
        siap += b.lengkap ? 1 : 0;
        terkirim += b.status == KirimStatus::success ? 1 : 0;
        total = format::tambah(total, b.total);
    }
    if (siap == m_siap && terkirim == m_terkirim && total == m_total)
        return;
    m_siap = siap;
    m_terkirim = terkirim;
    m_total = total;
    Q_EMIT angkaChanged();
}

QString PenjualanSidebarModel::label(KirimStatus s, bool lengkap)
{
    switch (s) {
    case KirimStatus::draft:
        return lengkap ? u"Siap"_s : u"Draft"_s;
    case KirimStatus::sending:
        return u"Mengirim"_s;
    case KirimStatus::success:
        return u"Terkirim"_s;
    case KirimStatus::failed:
        return u"Gagal"_s;
    }
    return {};
}

QString PenjualanSidebarModel::labelJudul(KirimStatus s, bool lengkap)
{
    switch (s) {
    case KirimStatus::draft:
        return lengkap ? u"Siap dikirim"_s : u"Draft"_s;
    case KirimStatus::sending:
        return u"Mengirim…"_s;
    case KirimStatus::success:
        return u"Terkirim"_s;
    case KirimStatus::failed:
        return u"Gagal"_s;
    }
    return {};
}

QString PenjualanSidebarModel::warna(KirimStatus s, bool lengkap)
{
    switch (s) {
    case KirimStatus::draft:
        return lengkap ? u"accentText"_s : u"textTertiary"_s;
    case KirimStatus::sending:
        return u"accentText"_s;
    case KirimStatus::success:
        return u"success"_s;
    case KirimStatus::failed:
        return u"danger"_s;
    }
    return {};
}

// A name of nothing but spaces counts as empty. `nomor` is 1-based, so callers pass the row index
// plus one.
QString PenjualanSidebarModel::judulDari(const PenjualanInput &p, int nomor)
{
    const QString nama = p.nama()->text().trimmed();
    return nama.isEmpty() ? u"Penjualan %1"_s.arg(nomor) : nama;
}

QString PenjualanSidebarModel::subjudulDari(const PenjualanInput &p)
{
    // This check has to come first, since the lines below read through the unit pointer.
    if (!p.unit())
        return u"Belum pilih unit"_s;
    // A total of zero or less is not shown; the unit's cluster takes its place.
    const qint64 total = format::tambah(p.subtotal(), p.nomBiayaLain());
    // The line wraps in a narrow sidebar: "Rp" stays with its digits.
    return p.unit()->sprop_blok + u" · "_s
        + (total >= 1 ? format::rupiah(total).replace(u"Rp "_s, u"Rp\u00A0"_s) : p.unit()->sprop_cluster);
}
