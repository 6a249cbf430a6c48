#pragma once

#include "penjualan.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <vector>

/// @brief The sales of the form's batch as the sidebar lists them, with the batch figures.
/// Rows are refreshed one at a time when their sale changes; the figures follow.
class PenjualanSidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dibuat oleh PenjualanFormController")
    Q_PROPERTY(int n READ n CONSTANT)
    Q_PROPERTY(int siap READ siap NOTIFY angkaChanged)
    Q_PROPERTY(int terkirim READ terkirim NOTIFY angkaChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY angkaChanged)
    Q_PROPERTY(double progress READ progress NOTIFY angkaChanged)
    Q_PROPERTY(bool semuaSiap READ semuaSiap NOTIFY angkaChanged)
    Q_PROPERTY(QString teksSiap READ teksSiap NOTIFY angkaChanged)
    Q_PROPERTY(QString teksTerkirim READ teksTerkirim NOTIFY angkaChanged)
    Q_PROPERTY(int sekarang READ sekarang NOTIFY sekarangChanged)

public:
    enum Peran {
        NomorRole = Qt::UserRole + 1, ///< 1-based position
        JudulRole,                    ///< consumer name, or "Penjualan {k}"
        SubjudulRole,                 ///< "Belum pilih unit" / "{blok} · {rupiah}" / "{blok} · {cluster}"
        StatusRole,                   ///< KirimStatus as int: 0 draft, 1 sending, 2 success, 3 failed
        LabelRole,                    ///< sidebar label: Draft, Siap, Mengirim, Terkirim, Gagal
        LabelJudulRole,               ///< title label: Draft, Siap dikirim, Mengirim…, Terkirim, Gagal
        WarnaRole,                    ///< Tok token name of the label colour
        LengkapRole,
        SekarangRole,                 ///< the current sale
        MengirimRole,                 ///< being sent (spinner)
        TerkirimRole,                 ///< sent (check mark)
        CincinRole,                   ///< the bubble has a ring in the label colour
        TotalRole,                    ///< subtotal + biaya lain, whole rupiah
        TooltipRole,                  ///< "{judul} · {label}" for the compact row
    };
    Q_ENUM(Peran)

    /// One row as shown; worked out from the sale when it changes.
    struct Baris
    {
        QString judul;
        QString subjudul;
        KirimStatus status = KirimStatus::draft;
        bool lengkap = false;
        qint64 total = 0;
        bool operator==(const Baris &) const = default;
    };

    explicit PenjualanSidebarModel(QList<PenjualanInput *> items, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int n() const { return int(m_baris.size()); }
    [[nodiscard]] int siap() const { return m_siap; }
    [[nodiscard]] int terkirim() const { return m_terkirim; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] double progress() const { return m_baris.empty() ? 0.0 : double(m_siap) / double(n()); }
    [[nodiscard]] bool semuaSiap() const { return m_siap == n(); }
    [[nodiscard]] QString teksSiap() const;
    [[nodiscard]] QString teksTerkirim() const;
    [[nodiscard]] int sekarang() const { return m_sekarang; }
    [[nodiscard]] const Baris &baris(int i) const { return m_baris[size_t(i)]; }

    /// Row `i` again from its sale, with the completeness the caller already worked out.
    void segarkan(int i, bool lengkap);
    void segarkan(int i);
    void setSekarang(int i);

    /// Sidebar and title labels of a state, and the token name of their colour.
    [[nodiscard]] static QString label(KirimStatus s, bool lengkap);
    [[nodiscard]] static QString labelJudul(KirimStatus s, bool lengkap);
    [[nodiscard]] static QString warna(KirimStatus s, bool lengkap);
    [[nodiscard]] static QString judulDari(const PenjualanInput &p, int nomor);
    [[nodiscard]] static QString subjudulDari(const PenjualanInput &p);

Q_SIGNALS:
    void angkaChanged();
    void sekarangChanged();

private:
    void hitungAngka();

    QList<PenjualanInput *> m_items;
    std::vector<Baris> m_baris;
    int m_siap = 0;
    int m_terkirim = 0;
    qint64 m_total = 0;
    int m_sekarang = 0;
};
