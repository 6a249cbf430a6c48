/*
 * Turns amounts, dates and booking numbers into display text and reads such text back, keeping no
 * state that changes between calls. Plain amounts, currency text and the money edit field share
 * one digit grouper, so they look alike. Decimals from outside pass a strict scan before
 * conversion, and dates pass a pattern, then calendar and range checks. Unreadable input yields an
 * empty optional, zero or the old text rather than an exception, while sums, differences and
 * products beyond 64 bits stop at the limit on their side.
 */
#include "format.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>

namespace format {

namespace {

// Monday comes first because QDate numbers weekdays from 1 for Monday; the index is that number
// less one.
const QString namaHari[] = {
    QStringLiteral("Senin"), QStringLiteral("Selasa"), QStringLiteral("Rabu"),  QStringLiteral("Kamis"),
    QStringLiteral("Jumat"), QStringLiteral("Sabtu"),  QStringLiteral("Minggu"),
};

const QString namaBulan[] = {
    QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"),    QStringLiteral("April"),
    QStringLiteral("Mei"),     QStringLiteral("Juni"),     QStringLiteral("Juli"),     QStringLiteral("Agustus"),
    QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Desember"),
};

// QChar::isDigit would also accept digits of other scripts, for which subtracting '0' gives no
// digit value.
bool angkaAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether a well-formed decimal text that no double holds is too large (rather than too small):
// the sign of its order of magnitude decides.
bool meluap(std::string_view t)
{
    std::size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    auto angka = [&] { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    // Starts at -1 so that the first significant integer digit brings it to 0: "123" ends at 2,
    // and "0.001" goes down two zeros to -3.
    qint64 orde = -1;
    bool bukanNol = false;
    for (; angka(); ++i) {
        bukanNol = bukanNol || t[i] != '0';
        if (bukanNol)
            ++orde;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; angka(); ++i) {
            if (!bukanNol && t[i] == '0')
                --orde;
            else
                bukanNol = true;
        }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        const bool minus = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        qint64 e = 0;
        // The cap keeps a very long exponent from overflowing while its sign still decides the
        // outcome.
        for (; angka(); ++i)
            e = std::min<qint64>(e * 10 + (t[i] - '0'), 1'000'000'000);
        orde += minus ? -e : e;
    }
    return orde > 0;
}

// Unsigned magnitude so that the most negative amount has a text too.
QString digitAbs(qint64 n)
{
    const quint64 m = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    return QString::number(m);
}

} // namespace

QString ribuan(qint64 n)
{
    const QString d = digitAbs(n);
    const qsizetype len = d.size();
    QString out;
    out.reserve(len + len / 3 + 1);
    if (n < 0)
        out += u'-';
    for (qsizetype i = 0; i < len; ++i) {
        // A dot goes where the digits left are a multiple of three: 1234567 gets one before index
        // 1 (six left) and index 4 (three left), giving 1.234.567. The i > 0 test keeps 123 from
        // starting with a dot.
        if (i > 0 && (len - i) % 3 == 0)
            out += u'.';
        out += d[i];
    }
    return out;
}

QString rupiah(qint64 n)
{
    return QStringLiteral("Rp ") + ribuan(n);
}

// Skips everything but digits, so "Rp 1.250.000" reads as 1250000 and a minus sign has no effect.
// No digits and a value beyond 64 bits both give 0, which callers cannot tell from a real zero.
qint64 parseRibuan(const QString &s)
{
    qint64 v = 0;
    bool ada = false;
    for (QChar c : s) {
        if (!angkaAscii(c))
            continue;
        ada = true;
        if (__builtin_mul_overflow(v, qint64(10), &v) || __builtin_add_overflow(v, qint64(c.unicode() - u'0'), &v))
            return 0;
    }
    return ada ? v : 0;
}

QString _pad(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString dmy(const QDate &d)
{
    return _pad(d.day()) + u'/' + _pad(d.month()) + u'/' + QString::number(d.year());
}

QString dmy(const QDateTime &d)
{
    return dmy(d.date());
}

QString ymd(const QDate &d)
{
    return QString::number(d.year()) + u'-' + _pad(d.month()) + u'-' + _pad(d.day());
}

QString ymd(const QDateTime &d)
{
    return ymd(d.date());
}

QString jam(const QDateTime &d)
{
    return _pad(d.time().hour()) + u':' + _pad(d.time().minute());
}

// The date must be valid: an invalid QDate reports weekday and month 0, which would index before
// the tables.
QString tanggalPanjang(const QDate &d)
{
    return namaHari[d.dayOfWeek() - 1] + QStringLiteral(", ") + QString::number(d.day()) + u' '
           + namaBulan[d.month() - 1] + u' ' + QString::number(d.year());
}

QString tanggalPanjang(const QDateTime &d)
{
    return tanggalPanjang(d.date());
}

QDate tambahBulan(const QDate &d)
{
    // Only December divides to 1, moving to the next year, while 12 % 12 + 1 gives January.
    const int tahun = d.year() + d.month() / 12;
    const int bulan = d.month() % 12 + 1;
    const int akhir = QDate(tahun, bulan, 1).daysInMonth();
    return QDate(tahun, bulan, std::min(d.day(), akhir));
}

QDateTime tambahBulan(const QDateTime &d)
{
    // The time of day is dropped; the result is local midnight.
    return QDateTime(tambahBulan(d.date()), QTime(0, 0));
}

QString tambahNomor(const QString &nomor, qint64 n)
{
    if (n == 0)
        return nomor;
    qsizetype awal = nomor.size();
    while (awal > 0 && angkaAscii(nomor[awal - 1]))
        --awal;
    const qsizetype lebar = nomor.size() - awal;
    if (lebar == 0)
        return nomor;
    // Booking numbers are short; a run too long for 64 bits is left as it is.
    bool ok = false;
    const qint64 lama = QStringView(nomor).mid(awal).toLongLong(&ok);
    qint64 baru = 0;
    if (!ok || __builtin_add_overflow(lama, n, &baru))
        return nomor;
    // Zeros keep the old width, so "A-0099" plus 1 gives "A-0100"; a longer result simply widens,
    // as "A9" to "A10".
    QString digit = digitAbs(baru).rightJustified(lebar, u'0');
    if (baru < 0)
        digit.prepend(u'-');
    return nomor.left(awal) + digit;
}

HasilEdit RibuanFormatter(const QString &lama, const QString &baru)
{
    QString digit;
    // Dots from the previous grouping fall out here, so typing 5 after "1.234" gives 12345 and
    // then "12.345".
    for (QChar c : baru)
        if (angkaAscii(c))
            digit += c;
    // An emptied field stays empty instead of showing 0.
    if (digit.isEmpty())
        return {};
    bool ok = false;
    const qint64 v = digit.toLongLong(&ok);
    if (!ok)
        return {lama, int(lama.size())};
    const QString t = ribuan(v);
    return {t, int(t.size())};
}

qint64 bulat(double x)
{
    // NaN fails both comparisons below and would otherwise reach llround, whose result for it is
    // unspecified.
    if (std::isnan(x))
        return 0;
    // 2^63 is exact as a double; everything from it upward no longer fits.
    constexpr double batas = 9223372036854775808.0;
    if (x >= batas)
        return std::numeric_limits<qint64>::max();
    // Strictly less, because -2^63 itself fits.
    if (x < -batas)
        return std::numeric_limits<qint64>::min();
    return std::llround(x);
}

std::optional<double> bacaDesimal(const QString &s)
{
    // Scanned by hand in one pass: a pattern with two runs of digits around an optional point
    // backtracks over every split of a long run before it gives up.
    const QString t = s.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto digit = [&] {
        const qsizetype awal = i;
        while (i < n && angkaAscii(t[i]))
            ++i;
        return i - awal;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype angka = digit();
    if (i < n && t[i] == u'.') {
        ++i;
        angka += digit();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." and
    // "+" do not.
    if (angka == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digit() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // Lossless, since the scan let only ASCII through. The array must outlive the pointers taken
    // into it below.
    const QByteArray b = t.toLatin1();
    const char *awal = b.constData();
    // from_chars accepts a leading minus but not a plus.
    if (*awal == '+')
        ++awal;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(awal, b.constData() + b.size(), v);
    // from_chars reports out-of-range for overflow and for underflow; underflow reads as 0.
    if (ec == std::errc::result_out_of_range)
        return meluap(std::string_view(awal, size_t(b.constData() + b.size() - awal))) ? std::nullopt
                                                                                       : std::optional(0.0);
    if (ec != std::errc() || ptr != b.constData() + b.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<QDateTime> bacaIso(const QString &s)
{
    static const QRegularExpression pola(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d{2})-?(\d{2})(?:[Tt ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = pola.match(s.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate tgl(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!tgl.isValid() || tgl < tanggalAwal || tgl > tanggalAkhir)
        return std::nullopt;
    int ms = 0;
    // The fraction is cut or padded to three digits: "5" means 500 ms and "123456" means 123 ms.
    if (m.hasCaptured(7))
        ms = m.captured(7).left(3).leftJustified(3, u'0').toInt();
    // Groups that did not match read as 0, so a date alone becomes midnight and "T09" becomes
    // 09:00.
    const QTime jamnya(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!jamnya.isValid())
        return std::nullopt;
    const QString zona = m.captured(8);
    if (zona.isEmpty())
        return QDateTime(tgl, jamnya);
    int detik = 0;
    if (zona.compare(u"z", Qt::CaseInsensitive) != 0) {
        // Without the colon, "+07:30" and "+0730" slice alike, to 7 * 3600 + 30 * 60 = 27000
        // seconds; "+07" has an empty minute part, which reads as 0.
        const QString angka = QString(zona).remove(u':');
        detik = angka.mid(1, 2).toInt() * 3600 + angka.mid(3, 2).toInt() * 60;
        if (angka[0] == u'-')
            detik = -detik;
    }
    // The conversion can change the calendar day, and the range check above applies to the date as
    // written.
    return QDateTime(tgl, jamnya, Qt::OffsetFromUTC, detik).toLocalTime();
}

qint64 tambah(qint64 a, qint64 b)
{
    qint64 r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 kurang(qint64 a, qint64 b)
{
    qint64 r;
    // A difference overflows only when the signs differ, so a negative b means the result was too
    // large.
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

qint64 kali(qint64 a, qint64 b)
{
    qint64 r;
    // An overflowing product has no zero factor, so comparing the signs is enough.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return r;
}

std::optional<quint32> _hex(const QString &teks)
{
    QString t = teks;
    const auto pagar = t.indexOf(u'#');
    if (pagar >= 0)
        t.remove(pagar, 1);
    if (t.size() == 6)
        t.prepend(QStringLiteral("FF"));
    bool ok = false;
    const quint64 v = t.toULongLong(&ok, 16);
    if (!ok || t.isEmpty())
        return std::nullopt;
    // Longer values keep their low 32 bits.
    return quint32(v & 0xFFFFFFFFu);
}

std::optional<quint32> _warnaHex(const QString &teks)
{
    QString t = teks;
    const auto pagar = t.indexOf(u'#');
    if (pagar >= 0)
        t.remove(pagar, 1);
    bool ok = false;
    const quint64 v = t.toULongLong(&ok, 16);
    if (!ok || teks.size() <= 5)
        return std::nullopt;
    // Any alpha in the text is discarded: "80FF0000" becomes FFFF0000.
    return quint32(0xFF000000u | (v & 0x00FFFFFFu));
}

QString inisial(const QString &nama)
{
    static const QRegularExpression spasi(QStringLiteral(R"(\s+)"));
    // A blank name gives no parts and so an empty result.
    const QStringList bagian = nama.trimmed().split(spasi, Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < bagian.size() && i < 2; ++i)
        out += bagian[i].left(1);
    return out.toUpper();
}

} // namespace format
