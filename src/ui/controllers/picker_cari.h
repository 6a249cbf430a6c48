#pragma once

#include <QAbstractListModel>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string_view>
#include <vector>

namespace picker {

/// The pieces of a query: lower case, split at runs of white space, empty pieces dropped.
[[nodiscard]] QStringList potong(const QString &query);
/// Every piece occurs in `teksKecil` (already in lower case).
[[nodiscard]] bool cocokPotongan(std::u16string_view teksKecil, const QStringList &potongan);
/// A new query can only narrow the rows shown when every earlier piece lies within one of its pieces.
[[nodiscard]] bool persempit(const QStringList &lama, const QStringList &baru);
/// The matching rule of both pickers: every word of the query occurs in the text, in any order and case.
[[nodiscard]] bool _cocok(const QString &teks, const QString &query);

/// @brief Lower-cased search texts of many records in one buffer, so a keystroke scans memory in order.
class IndeksTeks
{
public:
    void bangun(qsizetype n, const std::function<QString(qsizetype)> &teksDari);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_awal.size()) - 1; }
    [[nodiscard]] std::u16string_view teks(qsizetype i) const
    {
        return {reinterpret_cast<const char16_t *>(m_isi.constData()) + m_awal[size_t(i)],
                size_t(m_awal[size_t(i) + 1] - m_awal[size_t(i)])};
    }

private:
    QString m_isi;
    std::vector<qsizetype> m_awal{0};
};

} // namespace picker

/// @brief A list model showing an index vector over loaded records.
class ModelSaring : public QAbstractListModel
{
protected:
    using QAbstractListModel::QAbstractListModel;

    /// Replaces the shown source indices `lama` (ascending) by `baru` (ascending) with row
    /// signals, or with one reset when the change is too scattered for row signals to pay.
    void gantiBaris(std::vector<int> &lama, std::vector<int> &&baru);

    /// Replaces `lama` by `baru` keeping the view's rows: only the count changes (rows removed
    /// or added at the end) and the kept rows that show another record are marked changed; no
    /// reset rebuilds what is shown. A record's own data must not change under its index.
    void gantiIsiBaris(std::vector<int> &lama, std::vector<int> &&baru);

    /// The source indices below `n` that pass `lolos`, ascending; with `persempit` only those
    /// among `tampil`, since a narrower filter can only drop rows.
    template<typename F>
    [[nodiscard]] static std::vector<int> saringIndeks(const std::vector<int> &tampil, bool persempit, int n, F lolos)
    {
        std::vector<int> baru;
        if (persempit) {
            baru.reserve(tampil.size());
            for (const int i : tampil)
                if (lolos(i))
                    baru.push_back(i);
        } else {
            baru.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                if (lolos(i))
                    baru.push_back(i);
        }
        return baru;
    }
};

/// @brief One row of the search picker as the view draws it: initials of `judul`, the title, a
/// muted line under it, a small text and a pill at the right end (each optional).
struct BarisPicker
{
    QString judul;
    QString keterangan;
    QString kanan;
    QString pill;
};

/// @brief The searchable list of a search picker dialog: loads its items when it opens, keeps the
/// rows that pass the group chip and the search words as an index vector, and applies a choice.
class PickerCari : public ModelSaring
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh tab yang membuka pemilih")
    Q_PROPERTY(QString judul READ judul CONSTANT)
    Q_PROPERTY(QString subjudul READ subjudul CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY keadaanChanged)
    Q_PROPERTY(bool termuat READ termuat NOTIFY keadaanChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY keadaanChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList grup READ grup NOTIFY grupChanged)
    Q_PROPERTY(QString grupDipilih READ grupDipilih WRITE setGrupDipilih NOTIFY grupDipilihChanged)
    Q_PROPERTY(int jumlah READ jumlah NOTIFY jumlahChanged)
    Q_PROPERTY(QString teksJumlah READ teksJumlah NOTIFY jumlahChanged)

public:
    enum Peran { JudulRole = Qt::UserRole + 1, KeteranganRole, KananRole, PillRole };
    Q_ENUM(Peran)

    ~PickerCari() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QString judul() const { return m_judul; }
    [[nodiscard]] QString subjudul() const { return m_subjudul; }
    [[nodiscard]] QString hint() const { return m_hint; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool termuat() const { return m_termuat; }
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] QString query() const { return m_query; }
    /// Sets the search text, trimmed, and filters again at once.
    void setQuery(const QString &q);
    /// The group chips after "Semua grup"; empty when there is no group row.
    [[nodiscard]] QStringList grup() const { return m_chip; }
    /// The chosen group; empty for all groups.
    [[nodiscard]] QString grupDipilih() const { return m_grupDipilih; }
    void setGrupDipilih(const QString &g);
    [[nodiscard]] int jumlah() const { return int(m_tampil.size()); }
    /// "12 data", or empty while loading or after a failure.
    [[nodiscard]] QString teksJumlah() const;

    /// "Coba lagi": asks for the items again; the search and the group stay.
    Q_INVOKABLE void muatUlang();
    /// Applies the item of a shown row; false when there is no such row.
    Q_INVOKABLE bool pilih(int baris);
    /// The source position of a shown row (tests).
    [[nodiscard]] int sumber(int baris) const { return m_tampil.at(size_t(baris)); }

Q_SIGNALS:
    void keadaanChanged();
    void queryChanged();
    void grupChanged();
    void grupDipilihChanged();
    void jumlahChanged();

protected:
    PickerCari(QString judul, QString subjudul, QString hint, bool adaGrup, QObject *parent);

    /// Starts the item request; the returned future finishes once the items are held.
    virtual QFuture<void> _mulaiMuat() = 0;
    [[nodiscard]] virtual qsizetype _jumlahItem() const = 0;
    [[nodiscard]] virtual QString _teksCari(qsizetype i) const = 0;
    [[nodiscard]] virtual QString _grupItem(qsizetype i) const = 0;
    [[nodiscard]] virtual BarisPicker _baris(qsizetype i) const = 0;
    virtual void _pilih(qsizetype i) = 0;
    /// The known groups once they arrive (any failure gives none).
    void _grupDikenal(const QStringList &g);
    void _muat();

private:
    static void _tunggu(QPointer<PickerCari> self, QFuture<void> f, int generasi);
    void _termuat(const QString &galat);
    void _buildGroups();
    void _saring(bool bolehPersempit);

    QString m_judul, m_subjudul, m_hint;
    bool m_adaGrup = false;
    bool m_loading = false;
    bool m_termuat = false;
    QString m_galat;
    int m_generasi = 0;
    QString m_query;
    QStringList m_potongan;
    QString m_grupDipilih;
    std::optional<QStringList> m_grupDikenal;
    QStringList m_chip;
    picker::IndeksTeks m_teks;
    QStringList m_grupPer;
    std::vector<int> m_tampil;
};

/// @brief A search picker over items of type T; the settings mirror the dialog's.
template<typename T>
class PickerCariT final : public PickerCari
{
public:
    struct Pengaturan
    {
        QString title;
        QString subtitle;
        QString hint;
        std::function<QFuture<QList<T>>()> load;
        std::function<QString(const T &)> searchText;
        std::function<BarisPicker(const T &)> itemBuilder;
        std::function<QString(const T &)> groupOf;
        std::function<QFuture<QStringList>()> loadGroups;
        /// What a choice does (store it in the sale and redraw).
        std::function<void(const T &)> saatPilih;
    };

    explicit PickerCariT(Pengaturan p, QObject *parent = nullptr)
        : PickerCari(p.title, p.subtitle, p.hint, bool(p.groupOf), parent)
        , m_p(std::move(p))
    {
        if (m_p.groupOf) {
            if (m_p.loadGroups)
                m_p.loadGroups().then(this, [this](const QStringList &g) { _grupDikenal(g); })
                    .onFailed(this, [this] { _grupDikenal({}); });
            else
                _grupDikenal({});
        }
        _muat();
    }

    [[nodiscard]] const T &item(qsizetype i) const { return m_items.at(i); }

protected:
    QFuture<void> _mulaiMuat() override
    {
        return m_p.load().then(this, [this](const QList<T> &items) { m_items = items; });
    }
    qsizetype _jumlahItem() const override { return m_items.size(); }
    QString _teksCari(qsizetype i) const override { return m_p.searchText(m_items.at(i)); }
    QString _grupItem(qsizetype i) const override { return m_p.groupOf ? m_p.groupOf(m_items.at(i)) : QString(); }
    BarisPicker _baris(qsizetype i) const override { return m_p.itemBuilder(m_items.at(i)); }
    void _pilih(qsizetype i) override
    {
        if (m_p.saatPilih)
            m_p.saatPilih(m_items.at(i));
    }

private:
    Pengaturan m_p;
    QList<T> m_items;
};
