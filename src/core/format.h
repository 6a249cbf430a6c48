#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

/// @brief Textual forms of money, numbers and dates, month steps and booking-number steps.
namespace format {

// Money: whole rupiah in a signed 64-bit integer.
[[nodiscard]] QString ribuan(qint64 n);
[[nodiscard]] QString rupiah(qint64 n);
[[nodiscard]] qint64 parseRibuan(const QString &s);

[[nodiscard]] QString _pad(int n);
[[nodiscard]] QString dmy(const QDate &d);
[[nodiscard]] QString dmy(const QDateTime &d);
[[nodiscard]] QString ymd(const QDate &d);
[[nodiscard]] QString ymd(const QDateTime &d);
[[nodiscard]] QString jam(const QDateTime &d);
[[nodiscard]] QString tanggalPanjang(const QDate &d);
[[nodiscard]] QString tanggalPanjang(const QDateTime &d);

/// The same day one month later, clamped to the end of that month. Chain it from each
/// result: 31 Jan -> 28 Feb -> 28 Mar.
[[nodiscard]] QDate tambahBulan(const QDate &d);
[[nodiscard]] QDateTime tambahBulan(const QDateTime &d);

[[nodiscard]] QString tambahNomor(const QString &nomor, qint64 n);

/// What a money field shows after an edit: the new text's digits grouped by ribuan, caret at
/// the end. A value that would not fit 64 bits keeps the old text (the extra digit is refused).
struct HasilEdit
{
    QString teks;
    int kursor = 0;
    bool operator==(const HasilEdit &) const = default;
};
[[nodiscard]] HasilEdit RibuanFormatter(const QString &lama, const QString &baru);

// Number helpers shared by the whole domain.

/// Nearest whole number, halves away from zero; NaN gives 0, out of range (infinity too) saturates.
[[nodiscard]] qint64 bulat(double x);

/// A decimal number: optional sign, digits, optional point, optional exponent, blanks around.
/// Only finite values read; anything else gives none.
[[nodiscard]] std::optional<double> bacaDesimal(const QString &s);

/// The dates read from outside: earlier or later ones are taken for mistakes. Month steps of a
/// schedule from the last one still stay far inside what dates can hold.
inline const QDate tanggalAwal(1900, 1, 1);
inline const QDate tanggalAkhir(9999, 12, 31);

/// An ISO-8601 date or date-time (2025-03-14, 2025-03-14T09:30:00, 2025-03-14 09:30:00, with an
/// optional zone), as local time; none when it is not a real date or lies outside tanggalAwal to
/// tanggalAkhir.
[[nodiscard]] std::optional<QDateTime> bacaIso(const QString &s);

// Saturating arithmetic for money, so that absurd inputs never overflow.
[[nodiscard]] qint64 tambah(qint64 a, qint64 b);
[[nodiscard]] qint64 kurang(qint64 a, qint64 b);
[[nodiscard]] qint64 kali(qint64 a, qint64 b);

/// Colour text of a tag as 32-bit ARGB: six hex digits become opaque, other lengths are read
/// unchanged; none when it is not hexadecimal.
[[nodiscard]] std::optional<quint32> _hex(const QString &teks);

/// Status colour of a booking as opaque RGB (alpha forced to FF); none for short or non-hex text.
[[nodiscard]] std::optional<quint32> _warnaHex(const QString &teks);

/// Up to two initials of a name, upper case: "budi santoso wijaya" -> "BS".
[[nodiscard]] QString inisial(const QString &nama);

} // namespace format
