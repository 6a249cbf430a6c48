#pragma once

#include "penjualan.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

/// @brief The summary table of some sales of the batch, as the send dialogs show it.
class RingkasModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh PenjualanFormController")
    Q_PROPERTY(int count READ count NOTIFY isiChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY isiChanged)
    Q_PROPERTY(QString totalTeks READ totalTeks NOTIFY isiChanged)

public:
    enum Peran {
        NomorRole = Qt::UserRole + 1, ///< 1-based position in the batch (not in this table)
        NamaRole,                     ///< consumer name, trimmed
        BookNoRole,                   ///< booking number
        UnitRole,                     ///< "{sprop_blok} · {sprop_cluster}"
        CaraBayarRole,                ///< cons_label, empty when none
        TotalRole,                    ///< "Rp " + ribuan(subtotal + biaya lain)
    };
    Q_ENUM(Peran)

    struct Baris
    {
        int nomor = 0;
        QString nama;
        QString bookNo;
        QString unit;
        QString caraBayar;
        qint64 total = 0;
    };

    explicit RingkasModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_baris.size()); }
    /// Sum of subtotal + biaya lain over the rows.
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] QString totalTeks() const;
    [[nodiscard]] const QList<Baris> &baris() const { return m_baris; }

    /// The rows of these sales; `nomor` gives each sale's position in the batch.
    void isi(const QList<std::pair<int, PenjualanInput *>> &penjualan);

Q_SIGNALS:
    void isiChanged();

private:
    QList<Baris> m_baris;
    qint64 m_total = 0;
};
