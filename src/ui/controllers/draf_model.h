#pragma once

#include "draft_store.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

/// @brief The rows of the drafts screen, newest change first, with the set of chosen draft ids.
class DrafModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh DrafController")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Peran {
        DraftIdRole = Qt::UserRole + 1,
        NamaRole,
        InisialRole,
        KeteranganRole,
        GagalRole,
        TotalRole,
        StatusRole,
        StatusJenisRole,
        StatusWarnaRole,
        DipilihRole,
        CatatanRole,
    };
    Q_ENUM(Peran)

    /// How a row's status pill is coloured: danger, success, the tertiary text colour, or warning
    /// for a sale whose last send got no answer and is looked up in Nexora before it is sent.
    enum class StatusJenis { gagal, siap, belum, periksa };
    Q_ENUM(StatusJenis)

    explicit DrafModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool loading() const { return m_loading; }

    /// Takes a new listing: rows that stayed are updated in place, the others removed,
    /// inserted or moved, so the view keeps its position and the chosen rows.
    void setBaris(const QList<DraftStore::Ringkas> &baris);
    [[nodiscard]] const QList<DraftStore::Ringkas> &baris() const { return m_baris; }

    [[nodiscard]] bool dipilih(const QString &id) const { return m_pilihan.contains(id); }
    void setDipilih(const QString &id, bool pilih);
    void pilihSemua();
    void kosongkanPilihan();
    /// The listed drafts whose ids are chosen, in list order; ids no longer listed count for nothing.
    [[nodiscard]] QList<Draf> terpilih() const;
    [[nodiscard]] int jumlahTerpilih() const;
    [[nodiscard]] QList<Draf> semua() const;

    // The texts of one row, also used by the tests.
    [[nodiscard]] static QString nama(const Draf &d);
    [[nodiscard]] static QString keterangan(const Draf &d);
    [[nodiscard]] static QString total(qint64 total);
    [[nodiscard]] static QString status(const DraftStore::Ringkas &r);
    [[nodiscard]] static StatusJenis statusJenis(const DraftStore::Ringkas &r);
    /// The theme token of the status pill: "danger", "success", "textTertiary" or "warning".
    [[nodiscard]] static QString statusWarna(StatusJenis j);
    /// The line under a draft that may already be in Nexora; empty for the others.
    [[nodiscard]] static QString catatan(const DraftStore::Ringkas &r);
    /// The draft carries the mark of a create request whose answer never came.
    [[nodiscard]] static bool takPasti(const Draf &d);

Q_SIGNALS:
    void loadingChanged();
    void countChanged();
    void pilihanChanged();

private:
    [[nodiscard]] int baris(const QString &id, int dari = 0) const;
    void ubahPilihan(const QSet<QString> &baru);

    QList<DraftStore::Ringkas> m_baris;
    QSet<QString> m_pilihan;
    bool m_loading = true;
};
