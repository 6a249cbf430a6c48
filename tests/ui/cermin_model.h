#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// What a view holds of one role when it refreshes only the rows the model's signals name: after
// every change it must equal the model's own data, or the screen would show stale rows.
class CerminModel
{
public:
    CerminModel(QAbstractItemModel *m, int peran)
        : m_model(m)
        , m_peran(peran)
    {
        isiUlang();
        QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] { isiUlang(); });
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [this](const QModelIndex &, int awal, int akhir) {
            for (int i = awal; i <= akhir; ++i)
                isi.insert(i, ambil(i));
        });
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, m,
                         [this](const QModelIndex &, int awal, int akhir) { isi.remove(awal, akhir - awal + 1); });
        QObject::connect(m, &QAbstractItemModel::dataChanged, m, [this](const QModelIndex &a, const QModelIndex &b) {
            for (int i = a.row(); i <= b.row(); ++i)
                isi[i] = ambil(i);
        });
    }

    /// The model's data of the role, row by row, as it is now.
    [[nodiscard]] QStringList model() const
    {
        QStringList l;
        for (int i = 0; i < m_model->rowCount(); ++i)
            l.append(ambil(i));
        return l;
    }

    QStringList isi;

private:
    void isiUlang() { isi = model(); }
    [[nodiscard]] QString ambil(int i) const { return m_model->data(m_model->index(i, 0), m_peran).toString(); }

    QAbstractItemModel *m_model;
    int m_peran;
};
