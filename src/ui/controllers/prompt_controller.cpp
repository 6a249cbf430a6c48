/*
 * Keeps the count as digit text and derives the rest from it: the step buttons, their enabled
 * state and the final check parse the same string through baca. Typing may leave the field empty
 * or above the maximum. The step buttons always write back a value from 1 to 50, and lanjut emits
 * selesai only for a count in that range, otherwise it sets galat.
 */
#include "prompt_controller.h"

#include "format.h"

#include <QDate>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

PromptController::PromptController(QObject *parent)
    : QObject(parent)
{
}

std::optional<qint64> PromptController::baca(const QString &teks)
{
    if (teks.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : teks) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // This bound leaves room for one more digit: n * 10 + 9 still fits. A longer run returns
        // the largest qint64, so lanjut reports it as above the maximum and not as missing.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::numeric_limits<qint64>::max();
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

void PromptController::setTeks(const QString &t)
{
    QString angka;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9')
            angka += c;
    if (angka != m_teks) {
        m_teks = angka;
        Q_EMIT teksChanged();
    } else if (angka != t) {
        // The field still shows the dropped characters: tell it to take the digits back.
        Q_EMIT teksChanged();
    }
    setGalat(QString());
}

bool PromptController::bisaKurang() const
{
    const auto n = baca(m_teks);
    return n && *n >= 2;
}

bool PromptController::bisaTambah() const
{
    // Empty text counts as 0, so one step up gives 1. From 49 a step is allowed, from 50 it is
    // not.
    return baca(m_teks).value_or(0) <= maksimal - 1;
}

QString PromptController::tanggal() const
{
    return format::tanggalPanjang(QDate::currentDate());
}

void PromptController::setGalat(const QString &g)
{
    if (g == m_galat)
        return;
    m_galat = g;
    Q_EMIT galatChanged();
}

void PromptController::setJumlah(qint64 n)
{
    // The clamp matters after a large number was typed: stepping down from 80 asks for 79 and
    // lands on 50.
    m_teks = QString::number(std::clamp<qint64>(n, 1, maksimal));
    Q_EMIT teksChanged();
    setGalat(QString());
}

void PromptController::ada()
{
    m_dijawab = true;
    Q_EMIT dijawabChanged();
}

void PromptController::tidakAda()
{
    Q_EMIT selesai(0);
}

void PromptController::kembali()
{
    m_dijawab = false;
    Q_EMIT dijawabChanged();
}

void PromptController::kurang()
{
    if (!bisaKurang())
        return;
    setJumlah(*baca(m_teks) - 1);
}

void PromptController::tambah()
{
    if (!bisaTambah())
        return;
    setJumlah(baca(m_teks).value_or(0) + 1);
}

void PromptController::lanjut()
{
    const auto n = baca(m_teks);
    if (!n || *n < 1) {
        setGalat(u"Masukkan jumlah minimal 1"_s);
        return;
    }
    if (*n <= maksimal) {
        Q_EMIT selesai(int(*n));
        return;
    }
    setGalat(u"Maksimal 50 penjualan sekaligus"_s);
}
