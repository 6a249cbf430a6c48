#pragma once

#include "master.h"
#include "picker_cari.h"

#include <QFuture>
#include <QHash>
#include <QVariantList>

#include <functional>
#include <optional>

/// @brief The unit table of the unit picker: the project's available units in plain text order,
/// a search and four drop-down filters kept as an index vector, and the units other sales hold.
class PickerUnit : public ModelSaring
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh tab yang membuka pemilih")
    Q_PROPERTY(QString subjudul READ subjudul NOTIFY keadaanChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY keadaanChanged)
    Q_PROPERTY(bool termuat READ termuat NOTIFY keadaanChanged)
    Q_PROPERTY(QString galat READ galat NOTIFY keadaanChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(QString cluster READ cluster WRITE setCluster NOTIFY filterChanged)
    Q_PROPERTY(QString tipe READ tipe WRITE setTipe NOTIFY filterChanged)
    Q_PROPERTY(QString kategori READ kategori WRITE setKategori NOTIFY filterChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY filterChanged)
    Q_PROPERTY(QStringList opsiCluster READ opsiCluster NOTIFY opsiChanged)
    Q_PROPERTY(QStringList opsiTipe READ opsiTipe NOTIFY opsiChanged)
    Q_PROPERTY(QStringList opsiKategori READ opsiKategori NOTIFY opsiChanged)
    Q_PROPERTY(QVariantList opsiLot READ opsiLot NOTIFY opsiChanged)
    Q_PROPERTY(int jumlah READ jumlah NOTIFY jumlahChanged)
    Q_PROPERTY(int total READ total NOTIFY keadaanChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY jumlahChanged)
    Q_PROPERTY(QString hargaTerpanjang READ hargaTerpanjang NOTIFY keadaanChanged)

public:
    enum Peran {
        IdRole = Qt::UserRole + 1,
        BlokRole,
        ClusterRole,
        TipeRole,
        LuasRole,
        KategoriRole,
        TagsRole,
        HargaRole,
        DipakaiDiRole,
    };
    Q_ENUM(Peran)

    struct Pengaturan
    {
        Proyek proyek;
        QHash<QString, int> dipakai;
        std::function<QFuture<QList<Unit>>()> loadUnits;
        std::function<QFuture<QList<UnitTag>>()> loadTags;
        std::function<void(const Unit &)> saatPilih;
    };

    explicit PickerUnit(Pengaturan p, QObject *parent = nullptr);
    ~PickerUnit() override;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// The project's name, with " · {n} unit tersedia" once the units have loaded.
    [[nodiscard]] QString subjudul() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool termuat() const { return m_termuat; }
    [[nodiscard]] QString galat() const { return m_galat; }
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &q);
    // Each drop-down's choice; empty is "Semua".
    [[nodiscard]] QString cluster() const { return m_cluster; }
    void setCluster(const QString &v);
    [[nodiscard]] QString tipe() const { return m_tipe; }
    void setTipe(const QString &v);
    [[nodiscard]] QString kategori() const { return m_kategori; }
    void setKategori(const QString &v);
    /// A tag id.
    [[nodiscard]] QString tag() const { return m_tag; }
    void setTag(const QString &v);
    [[nodiscard]] QStringList opsiCluster() const { return m_opsiCluster; }
    [[nodiscard]] QStringList opsiTipe() const { return m_opsiTipe; }
    [[nodiscard]] QStringList opsiKategori() const { return m_opsiKategori; }
    /// [{id, judul}] in option order.
    [[nodiscard]] QVariantList opsiLot() const;
    [[nodiscard]] int jumlah() const { return int(m_tampil.size()); }
    [[nodiscard]] int total() const { return int(m_units.size()); }
    /// "Menampilkan 5 dari 42 unit", once loaded.
    [[nodiscard]] QString footer() const;
    /// The longest price text of all loaded units, whatever the filters show: amounts have digits
    /// of one width, so the view sizes its price column by it and the column stays put while filtering.
    [[nodiscard]] QString hargaTerpanjang() const { return m_hargaTerpanjang; }

    Q_INVOKABLE void muatUlang();
    /// Applies the unit of a shown row; false (and nothing happens) for a unit another sale holds.
    Q_INVOKABLE bool pilih(int baris);
    /// Why the unit of `baris` cannot be picked (another sale of the batch holds it), or empty.
    Q_INVOKABLE QString alasanTolak(int baris) const;

    [[nodiscard]] const Unit &unitTampil(int baris) const { return m_units.at(m_tampil.at(size_t(baris))); }
    [[nodiscard]] QList<std::pair<QString, QString>> lot() const { return m_lot; }

    /// Distinct non-empty texts, ascending by character code.
    [[nodiscard]] static QStringList _opsi(const QList<Unit> &units, QString Unit::*kolom);
    /// The "LOT" options: tags of the master list found on the units, in its order, then the
    /// units' own tags it lacks; a unit's own title wins.
    [[nodiscard]] static QList<std::pair<QString, QString>> _opsiLot(const QList<Unit> &units,
                                                                     const QList<UnitTag> &master);
    /// The project's units sorted by "cluster blok" in plain character-code order.
    [[nodiscard]] static QList<Unit> _urut(const QList<Unit> &semua, const QString &proyekId);

Q_SIGNALS:
    void keadaanChanged();
    void filterChanged();
    void opsiChanged();
    void jumlahChanged();

private:
    void _muat();
    void _termuat(QList<Unit> units, const QString &galat);
    void _tagTiba(const QList<UnitTag> &tags);
    void _bangunOpsi();
    void _saring(bool bolehPersempit);
    void _setFilter(QString &kolom, const QString &v);

    Pengaturan m_p;
    bool m_loading = false;
    bool m_termuat = false;
    QString m_galat;
    int m_generasi = 0;
    QString m_query;
    QStringList m_potongan;
    QString m_cluster, m_tipe, m_kategori, m_tag;
    QList<Unit> m_units;
    picker::IndeksTeks m_teks;
    std::optional<QList<UnitTag>> m_tags;
    bool m_tagDiminta = false;
    QStringList m_opsiCluster, m_opsiTipe, m_opsiKategori;
    QList<std::pair<QString, QString>> m_lot;
    std::vector<int> m_tampil;
    QString m_hargaTerpanjang;
};
