#pragma once

#include "penjualan.h"

#include <QDate>
#include <QList>
#include <QString>

/// @brief What the buyer's copy of the payment schedule shows.
struct DataPdfJadwal
{
    QString perusahaan;
    QString proyek;
    QString konsumen;
    QString nik;
    QString hp;
    QString unit;
    QString caraBayar;
    QString bookNo;
    QDate tanggal;
    qint64 totalUm = 0;
    QString labelAngsuran;
    qint64 totalAngsuran = 0;
    qint64 totalHargaJual = 0;
    qint64 nomPpn = 0;
    QList<TerminRow> rows;

    /// The figures and names of a sale, every one from the sale record.
    [[nodiscard]] static DataPdfJadwal dari(const PenjualanInput &p, const QString &perusahaan);
};

/// Writes the schedule as an A4 PDF to `path` (replaced whole or left as it was); empty on
/// success, else the message to show.
[[nodiscard]] QString tulisPdfJadwal(const QString &path, const DataPdfJadwal &d);
