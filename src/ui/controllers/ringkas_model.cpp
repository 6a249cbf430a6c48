/*
 * Holds a snapshot of the given sales as table rows, with their grand total. isi copies the texts
 * and amounts out of each sale within one model reset, so a later edit to a sale shows only after
 * isi runs again. The view reads the stored rows through rowCount and data.
 */
#include "ringkas_model.h"

#include "format.h"

using namespace Qt::StringLiterals;

RingkasModel::RingkasModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RingkasModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_baris.size());
}

QVariant RingkasModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_baris.size()))
        return {};
    const Baris &b = m_baris[index.row()];
    switch (role) {
    case NomorRole:
        return b.nomor;
    case NamaRole:
        return b.nama;
    case BookNoRole:
        return b.bookNo;
    case UnitRole:
        return b.unit;
    case CaraBayarRole:
        return b.caraBayar;
    case TotalRole:
        return u"Rp "_s + format::ribuan(b.total);
    default:
        return {};
    }
}

QHash<int, QByteArray> RingkasModel::roleNames() const
{
    return {{NomorRole, "nomor"}, {NamaRole, "nama"},           {BookNoRole, "bookNo"},
            {UnitRole, "unit"},   {CaraBayarRole, "caraBayar"}, {TotalRole, "total"}};
}

QString RingkasModel::totalTeks() const
{
    return format::rupiah(m_total);
}

void RingkasModel::isi(const QList<std::pair<int, PenjualanInput *>> &penjualan)
{
    beginResetModel();
    m_baris.clear();
    m_total = 0;
    // Each pointer must refer to a live sale. The number travels with it because a selection such
    // as sales 2 and 5 keeps its batch positions.
    for (const auto &[nomor, p] : penjualan) {
        Baris b;
        b.nomor = nomor;
        b.nama = p->nama()->text().trimmed();
        b.bookNo = p->bookNo()->text().trimmed();
        // Without a unit the cell stays an empty text, and the same goes for the payment method
        // below.
        if (p->unit())
            b.unit = p->unit()->sprop_blok + u" · "_s + p->unit()->sprop_cluster;
        if (p->caraBayar())
            b.caraBayar = p->caraBayar()->cons_label;
        b.total = format::tambah(p->subtotal(), p->nomBiayaLain());
        m_total = format::tambah(m_total, b.total);
        m_baris.append(std::move(b));
    }
    endResetModel();
    // count, total and totalTeks are refreshed by this signal, not by the model reset.
    Q_EMIT isiChanged();
}
