#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// @brief The formatting and field rules the form pieces show, so the views only bind.
class Kit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Qt.NoFocus without a lookup in the Qt namespace, whose first lookup in a binding reads all of
    /// its enumerations (milliseconds): the splash's window buttons take it before the first frame.
    Q_PROPERTY(Qt::FocusPolicy tanpaFokus READ tanpaFokus CONSTANT)

public:
    explicit Kit(QObject *parent = nullptr);

    [[nodiscard]] static Qt::FocusPolicy tanpaFokus() { return Qt::NoFocus; }

    Q_INVOKABLE static QString ribuan(double n);
    Q_INVOKABLE static QString rupiah(double n);
    Q_INVOKABLE static qint64 parseRibuan(const QString &s);
    Q_INVOKABLE static QString dmy(const QDate &d);
    Q_INVOKABLE static QString tanggalPanjang(const QDate &d);
    /// The day at local midnight: a date handed over as such reads back in JavaScript as the same
    /// day in every time zone (a plain date arrives there as UTC midnight).
    Q_INVOKABLE static QDateTime hariLokal(const QDate &d);
    /// The day a calendar key moves `d` to, within awal..akhir, at local midnight: arrows by a day
    /// and a week, PageUp/PageDown by a month, Home/End to the week's Monday and Sunday. Invalid
    /// for any other key.
    Q_INVOKABLE static QDateTime langkahKalender(const QDate &d, int tombol, const QDate &awal, const QDate &akhir);
    Q_INVOKABLE static QString inisial(const QString &nama);
    /// "Wajib diisi" for an absent or blank text, else empty.
    Q_INVOKABLE static QString wajib(const QString &teks);
    /// A tag's colour text as a colour, or `cadangan` when it does not read.
    Q_INVOKABLE static QColor hexWarna(const QString &teks, const QColor &cadangan);
    /// The money-field rule: {teks, kursor} after an edit from `lama` to `baru`.
    Q_INVOKABLE static QVariantMap editUang(const QString &lama, const QString &baru);
    Q_INVOKABLE static QString saringAngka(const QString &teks);
    /// Percent fields keep digits, points and commas only.
    Q_INVOKABLE static QString saringPersen(const QString &teks);
    /// Nearest whole number, halves away from zero.
    Q_INVOKABLE static double bulat(double x);

    Q_INVOKABLE static QColor campur(const QColor &a, const QColor &b, double t);
    Q_INVOKABLE static QColor keHitam(const QColor &c, double p);
    Q_INVOKABLE static QColor kePutih(const QColor &c, double p);
    Q_INVOKABLE static QColor alfa(const QColor &c, double a);
    /// The text colour of a tag chip: its base lightened in the dark theme, darkened in the light one.
    Q_INVOKABLE static QColor warnaTeksTag(const QColor &dasar, bool gelap);
};
