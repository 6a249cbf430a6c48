/*
 * Lists the units of one project for choosing, narrowed by search words and four drop-down
 * filters. _muat() requests the units, and _termuat() stores them sorted, builds the search texts
 * and the filter options, then filters. The rows shown are m_tampil, a vector of positions in
 * m_units, so both must always change together. Each change of query or filter ends in _saring(),
 * which scans only the rows already shown when the change can only narrow them. Units used by
 * another sale stay visible but cannot be chosen.
 */
#include "picker_unit.h"

#include "errors.h"
#include "format.h"

#include <QSet>
#include <QVariantMap>

#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>

using namespace Qt::StringLiterals;

PickerUnit::PickerUnit(Pengaturan p, QObject *parent)
    : ModelSaring(parent)
    , m_p(std::move(p))
{
    _muat();
}

PickerUnit::~PickerUnit() = default;

// Collects the distinct non-empty values of the column that `kolom` points to; the set finds
// duplicates, the list is what gets sorted.
QStringList PickerUnit::_opsi(const QList<Unit> &units, QString Unit::*kolom)
{
    QSet<QString> ada;
    QStringList hasil;
    for (const Unit &u : units) {
        const QString &v = u.*kolom;
        if (!v.isEmpty() && !ada.contains(v)) {
            ada.insert(v);
            hasil.append(v);
        }
    }
    // QString's operator< compares UTF-16 code units: plain character-code order.
    std::sort(hasil.begin(), hasil.end());
    return hasil;
}

// The master list decides only the order, since the second pass overwrites each title with the one
// on the units. With master 1 "A", 2 "B", 3 "C" and units carrying 3 "C2" and 1 "A", the result is
// 1 "A", 3 "C2". Tags unknown to the master follow at the end, in the order the units bring them.
QList<std::pair<QString, QString>> PickerUnit::_opsiLot(const QList<Unit> &units, const QList<UnitTag> &master)
{
    QSet<QString> padaUnit;
    for (const Unit &u : units)
        for (const UnitTag &t : u.tags)
            padaUnit.insert(t.tag_id);
    QList<std::pair<QString, QString>> hasil;
    QHash<QString, qsizetype> posisi;
    const auto masuk = [&](const QString &id, const QString &judul) {
        if (const auto it = posisi.constFind(id); it != posisi.cend()) {
            hasil[*it].second = judul;
        } else {
            posisi.insert(id, hasil.size());
            hasil.append({id, judul});
        }
    };
    for (const UnitTag &t : master)
        if (padaUnit.contains(t.tag_id))
            masuk(t.tag_id, t.tag_title);
    for (const Unit &u : units)
        for (const UnitTag &t : u.tags)
            masuk(t.tag_id, t.tag_title);
    return hasil;
}

// Sorts small pairs of key and position, then copies the units in that order. Keys compare as
// text, so within a cluster blok "10" comes before "2"; units with equal keys keep their incoming
// order.
QList<Unit> PickerUnit::_urut(const QList<Unit> &semua, const QString &proyekId)
{
    QList<std::pair<QString, qsizetype>> kunci;
    for (qsizetype i = 0; i < semua.size(); ++i)
        if (semua.at(i).prj_id == proyekId)
            kunci.append({semua.at(i).sprop_cluster + u' ' + semua.at(i).sprop_blok, i});
    std::stable_sort(kunci.begin(), kunci.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Unit> hasil;
    hasil.reserve(kunci.size());
    for (const auto &k : std::as_const(kunci))
        hasil.append(semua.at(k.second));
    return hasil;
}

int PickerUnit::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tampil.size());
}

QVariant PickerUnit::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_tampil.size()))
        return {};
    const Unit &u = m_units.at(m_tampil[size_t(index.row())]);
    switch (role) {
    case IdRole:
        return u.sprop_id;
    case BlokRole:
    case Qt::DisplayRole:
        return u.sprop_blok;
    case ClusterRole:
        return u.sprop_cluster;
    case TipeRole:
        return u.sprop_type;
    case LuasRole:
        return u.luas();
    case KategoriRole:
        return u.subkategori_nama;
    case TagsRole: {
        QVariantList tags;
        for (const UnitTag &t : u.tags)
            tags.append(QVariantMap{{u"judul"_s, t.tag_title}, {u"warna"_s, t.tag_color}});
        return tags;
    }
    case HargaRole:
        return format::rupiah(u.prop_hrg_std);
    case DipakaiDiRole:
        return m_p.dipakai.value(u.sprop_id, 0);
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerUnit::roleNames() const
{
    return {{IdRole, "unitId"},     {BlokRole, "blok"},         {ClusterRole, "cluster"},
            {TipeRole, "tipe"},     {LuasRole, "luas"},         {KategoriRole, "kategori"},
            {TagsRole, "tags"},     {HargaRole, "harga"},       {DipakaiDiRole, "dipakaiDi"}};
}

QString PickerUnit::subjudul() const
{
    if (!m_termuat)
        return m_p.proyek.nama;
    return m_p.proyek.nama + u" · "_s + QString::number(m_units.size()) + u" unit tersedia"_s;
}

QString PickerUnit::footer() const
{
    if (!m_termuat)
        return {};
    return u"Menampilkan "_s + QString::number(m_tampil.size()) + u" dari "_s + QString::number(m_units.size())
        + u" unit"_s;
}

QVariantList PickerUnit::opsiLot() const
{
    QVariantList l;
    for (const auto &[id, judul] : m_lot)
        l.append(QVariantMap{{u"id"_s, id}, {u"judul"_s, judul}});
    return l;
}

void PickerUnit::setQuery(const QString &q)
{
    const QString t = q.trimmed();
    if (t == m_query)
        return;
    // The old pieces are kept for the comparison below. Going from "an" to "ang" can only drop
    // rows, while going back from "ang" to "an" can restore some and needs a scan of all units.
    const QStringList lama = m_potongan;
    m_query = t;
    m_potongan = picker::potong(t);
    const bool persempit = picker::persempit(lama, m_potongan);
    Q_EMIT filterChanged();
    _saring(persempit);
}

void PickerUnit::_setFilter(QString &kolom, const QString &v)
{
    if (kolom == v)
        return;
    // Setting a drop-down from "Semua" to a value only narrows the rows.
    const bool persempit = kolom.isEmpty();
    // `kolom` refers to the filter field itself, so `persempit` has to be worked out before this
    // assignment. Changing from one value to another, or back to empty, can bring rows back.
    kolom = v;
    Q_EMIT filterChanged();
    _saring(persempit);
}

void PickerUnit::setCluster(const QString &v) { _setFilter(m_cluster, v); }
void PickerUnit::setTipe(const QString &v) { _setFilter(m_tipe, v); }
void PickerUnit::setKategori(const QString &v) { _setFilter(m_kategori, v); }
void PickerUnit::setTag(const QString &v) { _setFilter(m_tag, v); }

void PickerUnit::muatUlang()
{
    if (!m_loading)
        _muat();
}

bool PickerUnit::pilih(int baris)
{
    if (baris < 0 || baris >= int(m_tampil.size()))
        return false;
    const Unit &u = m_units.at(m_tampil[size_t(baris)]);
    // A unit already used in a sale is refused here; alasanTolak() gives the text that names that
    // sale.
    if (m_p.dipakai.contains(u.sprop_id))
        return false;
    if (m_p.saatPilih)
        m_p.saatPilih(u);
    return true;
}

QString PickerUnit::alasanTolak(int baris) const
{
    if (baris < 0 || baris >= int(m_tampil.size()))
        return {};
    const Unit &u = m_units.at(m_tampil[size_t(baris)]);
    const int sale = m_p.dipakai.value(u.sprop_id, 0);
    if (sale <= 0)
        return {};
    return u"Unit %1 sudah dipilih di Penjualan %2. Pilih unit lain."_s.arg(u.sprop_blok).arg(sale);
}

void PickerUnit::_muat()
{
    // Gives this request its own number, so that an answer to an earlier request is recognised and
    // dropped.
    ++m_generasi;
    m_loading = true;
    m_galat.clear();
    Q_EMIT keadaanChanged();
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine and outlive the temporary lambda, whereas captures would not. The
    // QPointer becomes null if the picker is destroyed during the wait, so it is checked before
    // any member is read.
    [](QPointer<PickerUnit> self, QFuture<QList<Unit>> f, int generasi, QString proyekId) -> QCoro::Task<> {
        QList<Unit> semua;
        QString galat;
        try {
            semua = co_await f;
        } catch (...) {
            galat = pesanGalat(std::current_exception(), u"Gagal memuat data"_s);
        }
        if (!self || self->m_generasi != generasi)
            co_return;
        self->_termuat(galat.isEmpty() ? _urut(semua, proyekId) : QList<Unit>(), galat);
    }(QPointer<PickerUnit>(this), m_p.loadUnits(), m_generasi, m_p.proyek.id);
}

void PickerUnit::_termuat(QList<Unit> units, const QString &galat)
{
    m_loading = false;
    m_galat = galat;
    m_termuat = galat.isEmpty();
    // The positions in m_tampil refer to the old units, so they are cleared in the same reset that
    // swaps the units. After a failure the list stays empty.
    beginResetModel();
    m_tampil.clear();
    m_units = std::move(units);
    endResetModel();
    m_hargaTerpanjang.clear();
    for (const Unit &u : std::as_const(m_units))
        if (QString h = format::rupiah(u.prop_hrg_std); h.size() > m_hargaTerpanjang.size())
            m_hargaTerpanjang = std::move(h);
    // Text i belongs to unit i, so this must be rebuilt before _saring() runs. The spaces keep
    // fields apart: with blok "A1" and cluster "Bukit", the word "1b" finds nothing.
    m_teks.bangun(m_units.size(), [this](qsizetype i) {
        const Unit &u = m_units.at(i);
        return u.sprop_blok + u' ' + u.sprop_cluster + u' ' + u.sprop_type + u' ' + u.luas();
    });
    // The master tags are requested once, after the first successful load; a reload does not ask
    // again. A failed request counts as an empty list.
    if (m_termuat && !m_tagDiminta && m_p.loadTags) {
        m_tagDiminta = true;
        m_p.loadTags()
            .then(this, [this](const QList<UnitTag> &t) { _tagTiba(t); })
            .onFailed(this, [this] { _tagTiba({}); });
    }
    // The options come before the filtering, because _bangunOpsi() may clear a choice that
    // _saring() would otherwise still apply.
    _bangunOpsi();
    _saring(false);
    Q_EMIT keadaanChanged();
}

void PickerUnit::_tagTiba(const QList<UnitTag> &tags)
{
    m_tags = tags;
    _bangunOpsi();
    _saring(false);
}

void PickerUnit::_bangunOpsi()
{
    m_opsiCluster = _opsi(m_units, &Unit::sprop_cluster);
    m_opsiTipe = _opsi(m_units, &Unit::sprop_type);
    m_opsiKategori = _opsi(m_units, &Unit::subkategori_nama);
    // Until the master list arrives the options hold only the units' own tags.
    m_lot = _opsiLot(m_units, m_tags.value_or(QList<UnitTag>()));
    // A choice that no longer occurs after a reload falls back to "Semua".
    bool ubah = false;
    const auto jaga = [&](QString &v, bool ada) {
        if (!v.isEmpty() && !ada) {
            v.clear();
            ubah = true;
        }
    };
    jaga(m_cluster, m_opsiCluster.contains(m_cluster));
    jaga(m_tipe, m_opsiTipe.contains(m_tipe));
    jaga(m_kategori, m_opsiKategori.contains(m_kategori));
    // m_tag holds a tag id, not a title, so the choice survives a change of title.
    jaga(m_tag, std::any_of(m_lot.cbegin(), m_lot.cend(), [this](const auto &o) { return o.first == m_tag; }));
    Q_EMIT opsiChanged();
    if (ubah && m_termuat)
        Q_EMIT filterChanged();
}

void PickerUnit::_saring(bool bolehPersempit)
{
    // An empty choice lets every unit through, and the set ones must all match. The word search
    // comes last, so it runs only for units that passed the drop-downs.
    const auto lolos = [this](int i) {
        const Unit &u = m_units.at(i);
        if (!m_cluster.isEmpty() && u.sprop_cluster != m_cluster)
            return false;
        if (!m_tipe.isEmpty() && u.sprop_type != m_tipe)
            return false;
        if (!m_kategori.isEmpty() && u.subkategori_nama != m_kategori)
            return false;
        if (!m_tag.isEmpty()
            && std::none_of(u.tags.cbegin(), u.tags.cend(), [this](const UnitTag &t) { return t.tag_id == m_tag; }))
            return false;
        return m_potongan.isEmpty() || picker::cocokPotongan(m_teks.teks(i), m_potongan);
    };
    gantiBaris(m_tampil, saringIndeks(m_tampil, bolehPersempit && m_termuat, int(m_units.size()), lolos));
    Q_EMIT jumlahChanged();
}
