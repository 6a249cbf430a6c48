#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// @brief The nineteen colours every view of the application draws with, for one accent and brightness.
class Tok
{
    Q_GADGET
    QML_VALUE_TYPE(tok)
    Q_PROPERTY(QColor bg MEMBER bg CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceAlt MEMBER surfaceAlt CONSTANT)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor fillStrong MEMBER fillStrong CONSTANT)
    Q_PROPERTY(QColor hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor accentSoft MEMBER accentSoft CONSTANT)
    Q_PROPERTY(QColor accentText MEMBER accentText CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor warningSoft MEMBER warningSoft CONSTANT)
    Q_PROPERTY(QColor brand MEMBER brand CONSTANT)
    Q_PROPERTY(QColor onBrand MEMBER onBrand CONSTANT)
    Q_PROPERTY(QColor fokus MEMBER fokus CONSTANT)
    Q_PROPERTY(QColor gelembung MEMBER gelembung CONSTANT)

public:
    QColor bg, surface, surfaceAlt, fill, fillStrong, hairline, text, textSecondary, textTertiary;
    QColor accent, onAccent, accentSoft, accentText;
    QColor success, danger, warning, warningSoft, brand, onBrand;
    /// The ring of the control that has the keys: `accent`, or `accentText` where `accent` would
    /// not stand out 3 : 1 from the page, the surfaces or the filled fields it is drawn on.
    QColor fokus;
    /// Under white text that floats over the page: tooltips, snack bars, short messages.
    QColor gelembung;

    [[nodiscard]] static Tok light(const QColor &aksen);
    [[nodiscard]] static Tok dark(const QColor &aksen);

    /// Every token interpolated channel by channel towards `other` at `t`; without one, this set.
    [[nodiscard]] Tok lerp(const std::optional<Tok> &other, double t) const;

    bool operator==(const Tok &) const = default;
};

namespace warna {

/// Each ARGB channel moved from `c` towards black by the fraction `p`.
[[nodiscard]] QColor keHitam(const QColor &c, double p);
[[nodiscard]] QColor kePutih(const QColor &c, double p);
/// `c` at opacity `opasitas` blended over the opaque `latar`.
[[nodiscard]] QColor tumpuk(const QColor &c, double opasitas, const QColor &latar);
[[nodiscard]] QColor campur(const QColor &a, const QColor &b, double t);
/// The contrast ratio of two opaque colours as WCAG defines it: 1 (none) to 21 (black on white).
[[nodiscard]] double kontras(const QColor &a, const QColor &b);
/// White for text on `latar` where it reaches 4.5 : 1, else the light theme's near-black text, else black.
[[nodiscard]] QColor teksDiAtas(const QColor &latar);
/// `garis` for a line or mark on `latar` where it reaches 3 : 1, else `cadangan`.
[[nodiscard]] QColor garisDi(const QColor &garis, const QColor &latar, const QColor &cadangan);

} // namespace warna

/// @brief One row of the text styles table.
struct GayaTeks
{
    QString nama;
    double ukuran = 14;
    int berat = 400;
    double jarak = 0;
    double tinggiBaris = 0; ///< 0: the font's own line height
    QString warna;          ///< the token that colours it
    std::optional<QString> keluarga;
    bool angka = false; ///< amounts: digits of one width, so columns of figures line up

    /// The style as a font, its size multiplied by `skala`; without a family, the application's font.
    [[nodiscard]] QFont font(double skala = 1.0) const;
};

/// The family drawing `keluarga` with tabular digits. Qt 6.4 cannot switch on a font's "tnum"
/// feature, so the shipped fonts come with a variant whose plain digits are the tabular ones
/// (scripts/font-tabular); other families are used as they are.
[[nodiscard]] QString keluargaAngka(const QString &keluarga);

/// @brief What buildTheme makes: the tokens plus the settings of the standard controls.
struct TemaData
{
    Tok tok;
    bool gelap = false;
    std::optional<QString> keluarga;
    QList<GayaTeks> gaya;

    [[nodiscard]] const GayaTeks *cari(const QString &nama) const;
};

enum class Kecerahan { terang, gelap };

[[nodiscard]] TemaData buildTheme(const QColor &aksen, Kecerahan kecerahan, const std::optional<QString> &keluarga);

/// Font sizes in the tables are logical pixels; Qt takes points at 96 logical dpi.
[[nodiscard]] double keTitik(double pikselLogis);
