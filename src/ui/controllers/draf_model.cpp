/*
 * Turns a listing of stored drafts into rows for the view and keeps a separate set of chosen ids.
 * A new listing enters through setBaris, which edits the rows in place rather than resetting the
 * model. Every change of selection builds a whole new id set and passes it to ubahPilihan, the one
 * place that writes m_pilihan. data() reads both and derives the texts on demand, with statusJenis
 * deciding the state that the status text and colour follow.
 */
#include "draf_model.h"

#include "format.h"
#include "penjualan.h"

using namespace Qt::StringLiterals;

namespace {

bool sama(const DraftStore::Ringkas &a, const DraftStore::Ringkas &b)
{
    // setBaris signals a row that kept its place only when this returns false, so a field that a
    // row displays must be compared here or the view goes stale. The draft's data comes last,
    // reached only when the cheaper fields agree.
    return a.draf.id == b.draf.id && a.draf.diubah == b.draf.diubah && a.draf.dibuat == b.draf.dibuat
           && a.lengkap == b.lengkap && a.total == b.total && a.jumlahMasalah == b.jumlahMasalah
           && a.draf.data == b.draf.data;
}

} // namespace

DrafModel::DrafModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DrafModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_baris.size());
}

QHash<int, QByteArray> DrafModel::roleNames() const
{
    return {
        {DraftIdRole, "draftId"},
        {NamaRole, "nama"},
        {InisialRole, "inisial"},
        {KeteranganRole, "keterangan"},
        {GagalRole, "gagal"},
        {TotalRole, "total"},
        {StatusRole, "status"},
        {StatusJenisRole, "statusJenis"},
        {StatusWarnaRole, "statusWarna"},
        {DipilihRole, "dipilih"},
        {CatatanRole, "catatan"},
    };
}

QVariant DrafModel::data(const QModelIndex &index, int role) const
{
    // Also refuses an index of another model or a row past the end, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DraftStore::Ringkas &r = m_baris.at(index.row());
    switch (role) {
    case DraftIdRole:
        return r.draf.id;
    case Qt::DisplayRole:
    case NamaRole:
        return nama(r.draf);
    case InisialRole: {
        // Taken from the raw name, not from nama(), whose placeholder would otherwise yield
        // initials of its own.
        const QString n = r.draf.nama();
        return n.isEmpty() ? u"?"_s : format::inisial(n);
    }
    case KeteranganRole:
        return keterangan(r.draf);
    case GagalRole:
        return r.draf.gagal().value_or(QString());
    case TotalRole:
        return total(r.total);
    case StatusRole:
        return status(r);
    case StatusJenisRole:
        return int(statusJenis(r));
    case StatusWarnaRole:
        return statusWarna(statusJenis(r));
    case DipilihRole:
        return m_pilihan.contains(r.draf.id);
    case CatatanRole:
        return catatan(r);
    default:
        return {};
    }
}

QString DrafModel::nama(const Draf &d)
{
    const QString n = d.nama();
    return n.isEmpty() ? u"Tanpa nama konsumen"_s : n;
}

QString DrafModel::keterangan(const Draf &d)
{
    // The unit has a placeholder but the project is simply left out, so a draft with neither reads
    // "Belum pilih unit  ·  diubah …".
    QStringList bagian;
    const QString unit = d.unit();
    bagian << (unit.isEmpty() ? u"Belum pilih unit"_s : unit);
    if (const QString p = d.proyek(); !p.isEmpty())
        bagian << p;
    bagian << u"diubah "_s + format::dmy(d.diubah) + u' ' + format::jam(d.diubah);
    return bagian.join(u"  ·  "_s);
}

QString DrafModel::total(qint64 total)
{
    return total < 1 ? u"–"_s : format::rupiah(total);
}

DrafModel::StatusJenis DrafModel::statusJenis(const DraftStore::Ringkas &r)
{
    // The order is the priority: a complete draft whose last send failed is gagal, and one with an
    // unanswered send is periksa; neither reaches siap.
    if (r.draf.gagal())
        return StatusJenis::gagal;
    if (takPasti(r.draf))
        return StatusJenis::periksa;
    return r.lengkap ? StatusJenis::siap : StatusJenis::belum;
}

QString DrafModel::statusWarna(StatusJenis j)
{
    switch (j) {
    case StatusJenis::gagal:
        return u"danger"_s;
    case StatusJenis::siap:
        return u"success"_s;
    case StatusJenis::periksa:
        return u"warning"_s;
    case StatusJenis::belum:
        break;
    }
    return u"textTertiary"_s;
}

bool DrafModel::takPasti(const Draf &d)
{
    return KirimTakPasti::fromJson(nilai::anggota(d.data, "kirimTakPasti")).has_value();
}

QString DrafModel::catatan(const DraftStore::Ringkas &r)
{
    // A failed send already says why under the name; a send cut off without a word does not.
    if (r.draf.gagal() || !takPasti(r.draf))
        return {};
    return u"Pengiriman terakhir tidak mendapat jawaban: sebelum dikirim, penjualan ini dicek dulu di Nexora "
           u"agar tidak tercatat dua kali."_s;
}

QString DrafModel::status(const DraftStore::Ringkas &r)
{
    switch (statusJenis(r)) {
    case StatusJenis::gagal:
        return u"Gagal kirim"_s;
    case StatusJenis::siap:
        return u"Siap kirim"_s;
    case StatusJenis::periksa:
        return u"Dicek dulu"_s;
    case StatusJenis::belum:
        break;
    }
    // Only belum gets here; with jumlahMasalah 3 the text is "3 belum diisi".
    return QString::number(r.jumlahMasalah) + u" belum diisi"_s;
}

int DrafModel::baris(const QString &id, int dari) const
{
    for (int i = dari; i < m_baris.size(); ++i)
        if (m_baris.at(i).draf.id == id)
            return i;
    return -1;
}

// Relies on ids being unique within a listing. From A, B, C to C, A, D: B is removed, C moves from
// row 1 to row 0, A already matches at row 1, and D is inserted at row 2.
void DrafModel::setBaris(const QList<DraftStore::Ringkas> &baru)
{
    const int lama = int(m_baris.size());
    QSet<QString> ada;
    for (const auto &r : baru)
        ada.insert(r.draf.id);
    // Backwards, so that a removal does not shift the rows still to be visited.
    for (int i = int(m_baris.size()) - 1; i >= 0; --i) {
        if (ada.contains(m_baris.at(i).draf.id))
            continue;
        beginRemoveRows({}, i, i);
        m_baris.removeAt(i);
        endRemoveRows();
    }
    // What is left is a subsequence of the new list in some order: walk it, moving, inserting
    // or updating each position.
    for (int i = 0; i < baru.size(); ++i) {
        const DraftStore::Ringkas &r = baru.at(i);
        if (i < m_baris.size() && m_baris.at(i).draf.id == r.draf.id) {
            if (!sama(m_baris.at(i), r)) {
                m_baris[i] = r;
                Q_EMIT dataChanged(index(i), index(i));
            }
            continue;
        }
        // Rows up to i are settled or known not to match, so the search starts after i. That makes
        // j greater than i, and for such an upward move Qt's destination row is i itself, without
        // the extra one a downward move needs.
        if (const int j = baris(r.draf.id, i + 1); j >= 0) {
            beginMoveRows({}, j, j, {}, i);
            m_baris.move(j, i);
            endMoveRows();
            m_baris[i] = r;
            Q_EMIT dataChanged(index(i), index(i));
        } else {
            beginInsertRows({}, i, i);
            m_baris.insert(i, r);
            endInsertRows();
        }
    }
    // The first listing ends the loading state, even when it is empty.
    if (m_loading) {
        m_loading = false;
        Q_EMIT loadingChanged();
    }
    // Compares the net size: one draft removed and another inserted emits no countChanged.
    if (lama != m_baris.size())
        Q_EMIT countChanged();
    // Emitted even though m_pilihan is untouched, because jumlahTerpilih counts only listed rows
    // and can change with the listing.
    Q_EMIT pilihanChanged();
}

void DrafModel::ubahPilihan(const QSet<QString> &baru)
{
    if (baru == m_pilihan)
        return;
    // The new set is in place before any signal, so a view that reads back gets the new state.
    // Going from {A, B} to {B, C} signals the rows A and C but not B.
    const QSet<QString> lama = std::exchange(m_pilihan, baru);
    for (int i = 0; i < m_baris.size(); ++i) {
        const QString &id = m_baris.at(i).draf.id;
        if (lama.contains(id) != m_pilihan.contains(id))
            Q_EMIT dataChanged(index(i), index(i), {DipilihRole});
    }
    Q_EMIT pilihanChanged();
}

void DrafModel::setDipilih(const QString &id, bool pilih)
{
    QSet<QString> baru = m_pilihan;
    if (pilih)
        baru.insert(id);
    else
        baru.remove(id);
    ubahPilihan(baru);
}

void DrafModel::pilihSemua()
{
    // Starts from the present set, so chosen ids that are not listed now stay chosen.
    QSet<QString> baru = m_pilihan;
    for (const auto &r : m_baris)
        baru.insert(r.draf.id);
    ubahPilihan(baru);
}

void DrafModel::kosongkanPilihan()
{
    ubahPilihan({});
}

QList<Draf> DrafModel::terpilih() const
{
    QList<Draf> out;
    for (const auto &r : m_baris)
        if (m_pilihan.contains(r.draf.id))
            out.append(r.draf);
    return out;
}

int DrafModel::jumlahTerpilih() const
{
    int n = 0;
    // Counts rows rather than taking the size of m_pilihan, which may hold ids that are no longer
    // listed.
    for (const auto &r : m_baris)
        n += m_pilihan.contains(r.draf.id) ? 1 : 0;
    return n;
}

QList<Draf> DrafModel::semua() const
{
    QList<Draf> out;
    out.reserve(m_baris.size());
    for (const auto &r : m_baris)
        out.append(r.draf);
    return out;
}
