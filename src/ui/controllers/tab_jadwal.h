#pragma once

#include "form_ctx.h"
#include "penjualan.h"

#include <QAbstractListModel>
#include <QDate>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// @brief The schedule tab: the sale's schedule rows as a list model, the three totals, the
/// settings of the terms and the schedule written to a PDF for the buyer.
class TabJadwalController : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FormCtx *ctx READ ctx WRITE setCtx NOTIFY ctxChanged)
    Q_PROPERTY(int jumlah READ jumlah NOTIFY diperbarui)
    Q_PROPERTY(QString subjudulTabel READ subjudulTabel NOTIFY diperbarui)
    Q_PROPERTY(qint64 totalUm READ totalUm NOTIFY diperbarui)
    Q_PROPERTY(QString labelAngsuran READ labelAngsuran NOTIFY diperbarui)
    Q_PROPERTY(qint64 totalAngsuran READ totalAngsuran NOTIFY diperbarui)
    Q_PROPERTY(qint64 totalHargaJual READ totalHargaJual NOTIFY diperbarui)
    Q_PROPERTY(QDate jatuhTempo READ jatuhTempo NOTIFY diperbarui)
    Q_PROPERTY(QDate mulai READ mulai NOTIFY diperbarui)
    Q_PROPERTY(bool tanggalAktif READ tanggalAktif NOTIFY diperbarui)
    Q_PROPERTY(int terminUm READ terminUm NOTIFY diperbarui)
    Q_PROPERTY(bool terminUmAktif READ terminUmAktif NOTIFY diperbarui)
    Q_PROPERTY(QString labelTerminAngsuran READ labelTerminAngsuran NOTIFY diperbarui)
    Q_PROPERTY(int terminAngsuran READ terminAngsuran NOTIFY diperbarui)
    Q_PROPERTY(bool terminAngsuranAktif READ terminAngsuranAktif NOTIFY diperbarui)
    Q_PROPERTY(QString totalPersen READ totalPersen NOTIFY diperbarui)
    Q_PROPERTY(QString totalNominal READ totalNominal NOTIFY diperbarui)
    Q_PROPERTY(QString totalPpn READ totalPpn NOTIFY diperbarui)
    Q_PROPERTY(QString totalJumlah READ totalJumlah NOTIFY diperbarui)
    Q_PROPERTY(QString namaPdf READ namaPdf NOTIFY diperbarui)

public:
    enum Peran {
        TerminRole = Qt::UserRole + 1,
        JenisRole,
        KodeRole,
        WarnaRole,
        JatuhTempoRole,
        PersenRole,
        NominalRole,
        PpnRole,
        JumlahRole,
    };
    Q_ENUM(Peran)

    explicit TabJadwalController(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] FormCtx *ctx() const { return m_ctx; }
    void setCtx(FormCtx *ctx);

    [[nodiscard]] int jumlah() const { return int(m_rows.size()); }
    /// "{n} termin".
    [[nodiscard]] QString subjudulTabel() const;
    [[nodiscard]] qint64 totalUm() const;
    /// "Total Plafon KPR" for a mortgage, else "Total Angsuran".
    [[nodiscard]] QString labelAngsuran() const;
    [[nodiscard]] qint64 totalAngsuran() const;
    [[nodiscard]] qint64 totalHargaJual() const;
    [[nodiscard]] QDate jatuhTempo() const;
    /// The earliest date the first due date may take: the booking date.
    [[nodiscard]] QDate mulai() const;
    [[nodiscard]] bool tanggalAktif() const;
    [[nodiscard]] int terminUm() const;
    [[nodiscard]] bool terminUmAktif() const;
    [[nodiscard]] QString labelTerminAngsuran() const;
    /// 1 for a mortgage, else the sale's number of instalments.
    [[nodiscard]] int terminAngsuran() const;
    [[nodiscard]] bool terminAngsuranAktif() const;
    [[nodiscard]] QString totalPersen() const;
    [[nodiscard]] QString totalNominal() const;
    [[nodiscard]] QString totalPpn() const;
    [[nodiscard]] QString totalJumlah() const;
    /// A file name to offer in the save dialog.
    [[nodiscard]] QString namaPdf() const;

    Q_INVOKABLE void setJatuhTempo(const QDate &d);
    Q_INVOKABLE void setTerminUm(int n);
    Q_INVOKABLE void setTerminAngsuran(int n);
    /// Writes the schedule to the chosen file; empty on success, else the message to show.
    Q_INVOKABLE QString simpanPdf(const QUrl &tujuan);

    /// "12.50%": two decimals with a point.
    [[nodiscard]] static QString teksPersen(double persen);
    /// The token that colours a row's kind: booking fee warning, down payment accent, others success.
    [[nodiscard]] static QString warnaJenis(const QString &kode);

Q_SIGNALS:
    void ctxChanged();
    void diperbarui();

private:
    void _segarkan();
    [[nodiscard]] PenjualanInput *input() const;
    [[nodiscard]] bool locked() const;

    QPointer<FormCtx> m_ctx;
    QMetaObject::Connection m_sambungInput;
    QList<TerminRow> m_rows;
};
