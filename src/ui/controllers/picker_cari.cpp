/*
 * Filters loaded records by search words and an optional group, and tells the view which rows
 * differ. `_muat` starts a request, and `_tunggu` waits for it and hands the outcome to
 * `_termuat`, which builds the search texts and groups before it calls `_saring`. After that a new
 * query or group goes straight to `_saring`, which computes a new list of item numbers and lets
 * `gantiBaris` bring `m_tampil` to it. The search texts, groups and rows share these item numbers,
 * so a load must renew them together.
 */
#include "picker_cari.h"

#include "errors.h"

#include <QRegularExpression>
#include <QSet>

#include <QCoroFuture>
#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace picker {

QStringList potong(const QString &query)
{
    static const QRegularExpression spasi(u"\\s+"_s);
    return query.toLower().split(spasi, Qt::SkipEmptyParts);
}

// Going from "an to" to "anto" narrows: "an" and "to" both lie in "anto", so a text holding "anto"
// passed before too. Going from "anto" back to "ant" gives false, since hidden rows may return.
// With no earlier pieces the answer is true.
bool persempit(const QStringList &lama, const QStringList &baru)
{
    return std::all_of(lama.cbegin(), lama.cend(), [&](const QString &p) {
        return std::any_of(baru.cbegin(), baru.cend(), [&](const QString &n) { return n.contains(p); });
    });
}

bool cocokPotongan(std::u16string_view teksKecil, const QStringList &potongan)
{
    for (const QString &p : potongan) {
        const std::u16string_view v(reinterpret_cast<const char16_t *>(p.constData()), size_t(p.size()));
        if (teksKecil.find(v) == std::u16string_view::npos)
            return false;
    }
    return true;
}

bool _cocok(const QString &teks, const QString &query)
{
    const QString kecil = teks.toLower();
    return cocokPotongan({reinterpret_cast<const char16_t *>(kecil.constData()), size_t(kecil.size())},
                         potong(query));
}

// Joins the texts end to end and notes where each begins, plus the end of the last. "Ab", "" and
// "C" give "abc" with offsets 0, 2, 2, 3, so text 1 is the empty span from 2 to 2. Views from
// `teks` point into this buffer and must not be held across a rebuild.
void IndeksTeks::bangun(qsizetype n, const std::function<QString(qsizetype)> &teksDari)
{
    m_isi.clear();
    m_awal.assign(1, 0);
    m_awal.reserve(size_t(n) + 1);
    for (qsizetype i = 0; i < n; ++i) {
        // Lower-casing comes before the length is taken, because it can change the number of code
        // units.
        m_isi += teksDari(i).toLower();
        m_awal.push_back(m_isi.size());
    }
    m_isi.squeeze();
}

} // namespace picker

// Rows are compared by position. From {1, 2, 3, 4, 5} to {1, 3, 4}, rows 3 and 4 are removed at
// the end, row 0 stays silent, and rows 1 and 2 are told as changed.
void ModelSaring::gantiIsiBaris(std::vector<int> &lama, std::vector<int> &&baru)
{
    const int nLama = int(lama.size());
    const int nBaru = int(baru.size());
    // Only the kept rows that now show another record are told as changed: every row in view that
    // is told so binds all its texts again, the frame's largest cost on a keystroke.
    const int sama = std::min(nLama, nBaru);
    int awal = 0, akhir = sama;
    while (awal < akhir && lama[size_t(awal)] == baru[size_t(awal)])
        ++awal;
    while (akhir > awal && lama[size_t(akhir - 1)] == baru[size_t(akhir - 1)])
        --akhir;
    // The kept head changes only after the tail did, so each signal describes a true state.
    if (nBaru < nLama) {
        beginRemoveRows({}, nBaru, nLama - 1);
        lama.resize(size_t(nBaru));
        endRemoveRows();
    } else if (nBaru > nLama) {
        beginInsertRows({}, nLama, nBaru - 1);
        lama.insert(lama.end(), baru.begin() + nLama, baru.end());
        endInsertRows();
    }
    lama = std::move(baru);
    if (awal < akhir)
        Q_EMIT dataChanged(index(awal, 0), index(akhir - 1, 0));
}

void ModelSaring::gantiBaris(std::vector<int> &lama, std::vector<int> &&baru)
{
    // Both lists ascend through the source, so walking them together finds the removed and
    // added runs. A scattered change is told as a shorter or longer tail plus changed rows
    // instead: the view then keeps its row items and only rebinds the visible ones, which is far
    // cheaper than a reset that builds every visible row anew.
    constexpr size_t batasRun = 8;
    struct Run
    {
        bool hapus;
        int baris;
        int n;
    };
    std::vector<Run> runs;
    size_t i = 0, j = 0;
    int baris = 0;
    bool tersebar = false;
    // From {0, 2, 5} to {0, 3, 5}: 0 is kept, 2 gives a removal at row 1, 3 an insertion at row 1,
    // and 5 is kept. A removal leaves `baris` where it is, since the next row moves up into its
    // place.
    while ((i < lama.size() || j < baru.size()) && !tersebar) {
        if (i < lama.size() && j < baru.size() && lama[i] == baru[j]) {
            ++i, ++j, ++baris;
        } else if (j >= baru.size() || (i < lama.size() && lama[i] < baru[j])) {
            int n = 0;
            while (i < lama.size() && (j >= baru.size() || lama[i] < baru[j]))
                ++i, ++n;
            runs.push_back({true, baris, n});
        } else {
            int n = 0;
            while (j < baru.size() && (i >= lama.size() || baru[j] < lama[i]))
                ++j, ++n;
            runs.push_back({false, baris, n});
            baris += n;
        }
        // The ninth run ends the walk early and leaves `runs` incomplete, so the list must not be
        // applied then.
        tersebar = runs.size() > batasRun;
    }
    if (tersebar) {
        gantiIsiBaris(lama, std::move(baru));
        return;
    }
    // Applied in order; each run's row already counts the runs before it.
    for (const Run &r : runs) {
        if (r.hapus) {
            beginRemoveRows({}, r.baris, r.baris + r.n - 1);
            lama.erase(lama.begin() + r.baris, lama.begin() + r.baris + r.n);
            endRemoveRows();
        } else {
            beginInsertRows({}, r.baris, r.baris + r.n - 1);
            // Rows before `r.baris` already equal the new list, so the row number is also the
            // position in `baru` to copy from.
            lama.insert(lama.begin() + r.baris, baru.begin() + r.baris, baru.begin() + r.baris + r.n);
            endInsertRows();
        }
    }
}

// Starts no load itself: `_mulaiMuat` is pure virtual here, so the derived constructor calls
// `_muat` once its own settings are in place.
PickerCari::PickerCari(QString judul, QString subjudul, QString hint, bool adaGrup, QObject *parent)
    : ModelSaring(parent)
    , m_judul(std::move(judul))
    , m_subjudul(std::move(subjudul))
    , m_hint(std::move(hint))
    , m_adaGrup(adaGrup)
{
}

PickerCari::~PickerCari() = default;

int PickerCari::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tampil.size());
}

QVariant PickerCari::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_tampil.size()))
        return {};
    const BarisPicker b = _baris(m_tampil[size_t(index.row())]);
    switch (role) {
    case JudulRole:
    case Qt::DisplayRole:
        return b.judul;
    case KeteranganRole:
        return b.keterangan;
    case KananRole:
        return b.kanan;
    case PillRole:
        return b.pill;
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerCari::roleNames() const
{
    return {{JudulRole, "judul"}, {KeteranganRole, "keterangan"}, {KananRole, "kanan"}, {PillRole, "pill"}};
}

QString PickerCari::teksJumlah() const
{
    return m_termuat ? QString::number(m_tampil.size()) + u" data"_s : QString();
}

void PickerCari::setQuery(const QString &q)
{
    const QString t = q.trimmed();
    if (t == m_query)
        return;
    // The old pieces describe the rows now shown, so they are kept for the comparison before being
    // overwritten.
    const QStringList lama = m_potongan;
    m_query = t;
    m_potongan = picker::potong(t);
    const bool persempit = picker::persempit(lama, m_potongan);
    Q_EMIT queryChanged();
    _saring(persempit);
}

void PickerCari::setGrupDipilih(const QString &g)
{
    if (g == m_grupDipilih)
        return;
    m_grupDipilih = g;
    Q_EMIT grupDipilihChanged();
    _saring(false);
}

void PickerCari::muatUlang()
{
    if (!m_loading)
        _muat();
}

bool PickerCari::pilih(int baris)
{
    if (baris < 0 || baris >= int(m_tampil.size()))
        return false;
    _pilih(m_tampil[size_t(baris)]);
    return true;
}

void PickerCari::_muat()
{
    // Marks this as the newest load; `_tunggu` drops an outcome that carries an older number.
    ++m_generasi;
    m_loading = true;
    m_termuat = false;
    m_galat.clear();
    Q_EMIT keadaanChanged();
    // The rows are still the same, but `teksJumlah` turns empty while loading.
    Q_EMIT jumlahChanged();
    _tunggu(QPointer<PickerCari>(this), _mulaiMuat(), m_generasi);
}

void PickerCari::_tunggu(QPointer<PickerCari> self, QFuture<void> f, int generasi)
{
    // The lambda takes its values as parameters, which live in the coroutine's frame; captures
    // would be gone with the lambda object after the first suspension. The guarded pointer shows
    // after the wait whether the picker still exists.
    [](QPointer<PickerCari> self, QFuture<void> f, int generasi) -> QCoro::Task<> {
        QString galat;
        try {
            co_await f;
        } catch (...) {
            galat = pesanGalat(std::current_exception(), u"Gagal memuat data"_s);
        }
        if (!self || self->m_generasi != generasi)
            co_return;
        // A cancelled request can finish without an exception, so it is turned into a failure
        // here.
        if (galat.isEmpty() && f.isCanceled())
            galat = u"Gagal memuat data"_s;
        self->_termuat(galat);
    }(std::move(self), std::move(f), generasi);
}

// A failure counts as zero items, which empties the texts, groups and rows. `m_termuat` is set
// early because `_buildGroups` and `_saring` read it.
void PickerCari::_termuat(const QString &galat)
{
    m_loading = false;
    m_galat = galat;
    m_termuat = galat.isEmpty();
    const qsizetype n = m_termuat ? _jumlahItem() : 0;
    m_teks.bangun(n, [this](qsizetype i) { return _teksCari(i); });
    m_grupPer.clear();
    if (m_adaGrup) {
        m_grupPer.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            m_grupPer.append(_grupItem(i));
    }
    _buildGroups();
    _saring(false);
    Q_EMIT keadaanChanged();
}

void PickerCari::_grupDikenal(const QStringList &g)
{
    m_grupDikenal = g;
    _buildGroups();
}

// Items in groups B, C, A, B with known groups A, D, B give the chips A, B, C: known groups that
// occur come first in their own order, then the others as first met. Known groups that arrive
// before the items are only stored, and `_termuat` calls this again.
void PickerCari::_buildGroups()
{
    QStringList chip;
    if (m_adaGrup && m_termuat) {
        QStringList terkumpul;
        QSet<QString> ada;
        for (const QString &g : std::as_const(m_grupPer)) {
            if (!g.isEmpty() && !ada.contains(g)) {
                ada.insert(g);
                terkumpul.append(g);
            }
        }
        if (m_grupDikenal) {
            QSet<QString> dikenal;
            for (const QString &g : std::as_const(*m_grupDikenal)) {
                if (ada.contains(g) && !dikenal.contains(g)) {
                    dikenal.insert(g);
                    chip.append(g);
                }
            }
            for (const QString &g : std::as_const(terkumpul))
                if (!dikenal.contains(g))
                    chip.append(g);
        } else {
            chip = terkumpul;
        }
    }
    if (chip != m_chip) {
        m_chip = chip;
        Q_EMIT grupChanged();
    }
}

void PickerCari::_saring(bool bolehPersempit)
{
    const bool saringGrup = m_adaGrup && !m_grupDipilih.isEmpty();
    const auto lolos = [&](int i) {
        if (saringGrup && m_grupPer.at(i) != m_grupDipilih)
            return false;
        return m_potongan.isEmpty() || picker::cocokPotongan(m_teks.teks(i), m_potongan);
    };
    // Outside the loaded state the hint to narrow is ignored and all texts held are tested.
    gantiBaris(m_tampil, saringIndeks(m_tampil, bolehPersempit && m_termuat, int(m_teks.size()), lolos));
    Q_EMIT jumlahChanged();
}
