/*
 * Gives the views stateless helpers for numbers, dates, field input and colours. Most calls pass
 * straight on to the format and warna functions, so the rules for text and colour mixing live
 * there. The calendar steps, the character filters, the required-field check and the alpha change
 * are worked out here.
 */
#include "kit.h"

#include "format.h"
#include "tok.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Kit::Kit(QObject *parent)
    : QObject(parent)
{
}

QString Kit::ribuan(double n)
{
    return format::ribuan(format::bulat(n));
}

QString Kit::rupiah(double n)
{
    return format::rupiah(format::bulat(n));
}

qint64 Kit::parseRibuan(const QString &s)
{
    return format::parseRibuan(s);
}

QString Kit::dmy(const QDate &d)
{
    return format::dmy(d);
}

QString Kit::tanggalPanjang(const QDate &d)
{
    return format::tanggalPanjang(d);
}

QDateTime Kit::hariLokal(const QDate &d)
{
    return d.startOfDay();
}

QDateTime Kit::langkahKalender(const QDate &d, int tombol, const QDate &awal, const QDate &akhir)
{
    QDate ke;
    switch (tombol) {
    case Qt::Key_Left:
        ke = d.addDays(-1);
        break;
    case Qt::Key_Right:
        ke = d.addDays(1);
        break;
    case Qt::Key_Up:
        ke = d.addDays(-7);
        break;
    case Qt::Key_Down:
        ke = d.addDays(7);
        break;
    case Qt::Key_PageUp:
        // A day the target month lacks becomes that month's last day: 31 March goes to 28 or 29
        // February.
        ke = d.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        ke = d.addMonths(1);
        break;
    case Qt::Key_Home:
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so from a Wednesday (3) Home moves by
        // -2 and End by +4.
        ke = d.addDays(1 - d.dayOfWeek());
        break;
    case Qt::Key_End:
        ke = d.addDays(7 - d.dayOfWeek());
        break;
    default:
        return {};
    }
    // A step past either end stops on that end. The clamp needs awal to be no later than akhir.
    return std::clamp(ke, awal, akhir).startOfDay();
}

QString Kit::inisial(const QString &nama)
{
    return format::inisial(nama);
}

QString Kit::wajib(const QString &teks)
{
    return teks.trimmed().isEmpty() ? u"Wajib diisi"_s : QString();
}

QColor Kit::hexWarna(const QString &teks, const QColor &cadangan)
{
    const auto v = format::_hex(teks);
    // fromRgba keeps the alpha held in the parsed value; fromRgb would make the colour opaque.
    return v ? QColor::fromRgba(*v) : cadangan;
}

QVariantMap Kit::editUang(const QString &lama, const QString &baru)
{
    const format::HasilEdit h = format::RibuanFormatter(lama, baru);
    return {{u"teks"_s, h.teks}, {u"kursor"_s, h.kursor}};
}

QString Kit::saringAngka(const QString &teks)
{
    QString out;
    // Compared by range because QChar::isDigit also accepts digits of other scripts. "Rp 1.250"
    // gives "1250".
    for (const QChar c : teks)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString Kit::saringPersen(const QString &teks)
{
    QString out;
    for (const QChar c : teks)
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',')
            out += c;
    return out;
}

double Kit::bulat(double x)
{
    return double(format::bulat(x));
}

QColor Kit::campur(const QColor &a, const QColor &b, double t)
{
    return warna::campur(a, b, t);
}

QColor Kit::keHitam(const QColor &c, double p)
{
    return warna::keHitam(c, p);
}

QColor Kit::kePutih(const QColor &c, double p)
{
    return warna::kePutih(c, p);
}

QColor Kit::alfa(const QColor &c, double a)
{
    QColor r = c;
    // QColor takes alpha from 0 to 1 only, so 1.2 is held at fully opaque.
    r.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return r;
}

QColor Kit::warnaTeksTag(const QColor &dasar, bool gelap)
{
    return gelap ? warna::kePutih(dasar, 0.5) : warna::keHitam(dasar, 0.45);
}
