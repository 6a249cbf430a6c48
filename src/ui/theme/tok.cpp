/*
 * Computes the colours and text styles of a theme from an accent, a brightness and an optional
 * font family. The helpers in warna mix colours and measure contrast; Tok::light and Tok::dark use
 * them to derive a full token set from the accent, and buildTheme joins that set with the table of
 * text styles. Tok::lerp gives the steps between two sets for a fade, and GayaTeks::font turns a
 * style into a QFont at a given scale. Nothing is kept between calls except constant data.
 */
#include "tok.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace warna {

namespace {

// Rounds to the nearest step and clamps, so a t outside 0 to 1 still gives a valid channel: from 0
// to 255 at t = 1.2 is 306, held at 255.
int saluran(double a, double b, double t)
{
    return std::clamp(int(std::lround(a + (b - a) * t)), 0, 255);
}

} // namespace

// Alpha is mixed like the other channels, which lets translucent tokens such as hairline fade too.
QColor campur(const QColor &a, const QColor &b, double t)
{
    return QColor(saluran(a.red(), b.red(), t), saluran(a.green(), b.green(), t), saluran(a.blue(), b.blue(), t),
                  saluran(a.alpha(), b.alpha(), t));
}

// p is the share of black: at 0.35 a channel of 200 becomes 130.
QColor keHitam(const QColor &c, double p)
{
    return campur(c, QColor(0, 0, 0, 255), p);
}

QColor kePutih(const QColor &c, double p)
{
    return campur(c, QColor(255, 255, 255, 255), p);
}

// opasitas takes the place of the alpha of c, and the result is opaque. A channel of 0 laid at
// 0.08 over 255 gives 234.6, rounded to 235.
QColor tumpuk(const QColor &c, double opasitas, const QColor &latar)
{
    return QColor(saluran(latar.red(), c.red(), opasitas), saluran(latar.green(), c.green(), opasitas),
                  saluran(latar.blue(), c.blue(), opasitas), 255);
}

// Contrast ratio from the relative luminance of both colours, with the sRGB channels made linear
// first. The order of the arguments does not matter; the range is 1 for equal colours to 21 for
// black and white (1.05 / 0.05). Alpha is ignored.
double kontras(const QColor &a, const QColor &b)
{
    const auto terang = [](const QColor &c) {
        const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = terang(a), lb = terang(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor teksDiAtas(const QColor &latar)
{
    // Mid-tone accents reach 4.5 : 1 only with black itself.
    for (quint32 v : {0xFFFFFFFFu, 0xFF1D1D1Fu})
        if (const QColor c = QColor::fromRgba(v); kontras(c, latar) >= 4.5)
            return c;
    // White falls short only on a luminance above about 0.183, and there black gives at least
    // 0.233 / 0.05, about 4.7 : 1. So the limit of 4.5 holds for each opaque background.
    return QColor::fromRgba(0xFF000000);
}

// The fallback is returned unmeasured, so the caller picks one that shows on latar.
QColor garisDi(const QColor &garis, const QColor &latar, const QColor &cadangan)
{
    return kontras(garis, latar) >= 3 ? garis : cadangan;
}

} // namespace warna

namespace {

// v is 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor constructor for a QRgb drops;
// hairline needs it, as 0x14 is 20 of 255, about 8 % opaque.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

// One background with less than 3 : 1 is enough to switch to accentText. Reads bg, surface, fill,
// accent and accentText, so those must be set before the call.
QColor warnaFokus(const Tok &t)
{
    for (const QColor &latar : {t.bg, t.surface, t.fill})
        if (warna::kontras(t.accent, latar) < 3)
            return t.accentText;
    return t.accent;
}

// Dark surfaces need a lighter, never-grey accent to stay readable.
QColor hslGelap(const QColor &a, double terang)
{
    const QColor hsl = a.toHsl();
    // A grey has no hue and reports -1, which would keep the result grey; clamped to 0 it turns
    // red.
    const double hue = std::max(0.0, double(hsl.hslHueF()));
    // Raises weak colours only: 0.20 becomes 0.55, while 0.80 stays.
    const double sat = std::max(double(hsl.hslSaturationF()), 0.55);
    // QColors held in different colour models compare unequal. Going through rgba() stores the
    // result as 8-bit RGB, like the colours campur makes, so that equal tokens also compare equal.
    return QColor::fromRgba(QColor::fromHslF(float(hue), float(sat), float(terang), 1.0f).rgba());
}

} // namespace

Tok Tok::light(const QColor &a)
{
    // Brings an accent given in another colour model to 8-bit RGB, for the same reason as in
    // hslGelap.
    const QColor aksen = QColor::fromRgba(a.rgba());
    Tok t;
    t.bg = argb(0xFFF5F5F7);
    t.surface = argb(0xFFFFFFFF);
    t.surfaceAlt = argb(0xFFFBFBFD);
    t.fill = argb(0xFFF2F2F5);
    t.fillStrong = argb(0xFFE8E8ED);
    t.hairline = argb(0x14000000);
    t.text = argb(0xFF1D1D1F);
    t.textSecondary = argb(0xFF6E6E73);
    t.textTertiary = argb(0xFF86868B);
    t.accent = aksen;
    t.onAccent = warna::teksDiAtas(aksen);
    // Mixed in advance over the white of surface, so the token is an opaque colour.
    t.accentSoft = warna::tumpuk(aksen, 0.08, argb(0xFFFFFFFF));
    t.accentText = aksen;
    t.success = argb(0xFF248A3D);
    t.danger = argb(0xFFD70015);
    t.warning = argb(0xFF9A6033);
    t.warningSoft = argb(0xFFFFF4E5);
    t.brand = aksen;
    t.onBrand = argb(0xFFFFFFFF);
    t.fokus = warnaFokus(t);
    t.gelembung = argb(0xFF1D1D1F);
    return t;
}

Tok Tok::dark(const QColor &a)
{
    const QColor aksen = QColor::fromRgba(a.rgba());
    Tok t;
    t.bg = argb(0xFF000000);
    t.surface = argb(0xFF1C1C1E);
    t.surfaceAlt = argb(0xFF151517);
    t.fill = argb(0xFF2C2C2E);
    t.fillStrong = argb(0xFF3A3A3C);
    t.hairline = argb(0x1FFFFFFF);
    t.text = argb(0xFFF5F5F7);
    t.textSecondary = argb(0xFFA1A1A6);
    t.textTertiary = argb(0xFF8E8E93);
    // The accent's lightness is replaced, not raised by a step: a dark and a pale accent both end
    // at 0.60, and the text variant below at 0.74.
    t.accent = hslGelap(aksen, 0.60);
    // A light accent (dark theme) carries dark text: white on it can fall below 2 : 1.
    t.onAccent = warna::teksDiAtas(t.accent);
    // Uses the lightened accent over the same grey as surface.
    t.accentSoft = warna::tumpuk(t.accent, 0.18, argb(0xFF1C1C1E));
    t.accentText = hslGelap(aksen, 0.74);
    t.success = argb(0xFF30D158);
    t.danger = argb(0xFFFF453A);
    t.warning = argb(0xFFFFB340);
    t.warningSoft = argb(0xFF3A2A12);
    // Starts from the accent as chosen, not the lightened one, and keeps 65 % of each channel
    // beneath the white onBrand.
    t.brand = warna::keHitam(aksen, 0.35);
    t.onBrand = argb(0xFFFFFFFF);
    // Comes after the accent and background tokens because warnaFokus reads them from t.
    t.fokus = warnaFokus(t);
    t.gelembung = argb(0xFF3A3A3C);
    return t;
}

// Gives this set at t = 0 and other at t = 1; without another set it returns this one unchanged.
Tok Tok::lerp(const std::optional<Tok> &other, double t) const
{
    if (!other)
        return *this;
    const Tok &o = *other;
    auto m = [t](const QColor &a, const QColor &b) { return warna::campur(a, b, t); };
    // Each token needs its own line below. One left out would keep its default value, even after a
    // fade, since the last frame in TemaAktif is also a lerp.
    Tok r;
    r.bg = m(bg, o.bg);
    r.surface = m(surface, o.surface);
    r.surfaceAlt = m(surfaceAlt, o.surfaceAlt);
    r.fill = m(fill, o.fill);
    r.fillStrong = m(fillStrong, o.fillStrong);
    r.hairline = m(hairline, o.hairline);
    r.text = m(text, o.text);
    r.textSecondary = m(textSecondary, o.textSecondary);
    r.textTertiary = m(textTertiary, o.textTertiary);
    r.accent = m(accent, o.accent);
    r.onAccent = m(onAccent, o.onAccent);
    r.accentSoft = m(accentSoft, o.accentSoft);
    r.accentText = m(accentText, o.accentText);
    r.success = m(success, o.success);
    r.danger = m(danger, o.danger);
    r.warning = m(warning, o.warning);
    r.warningSoft = m(warningSoft, o.warningSoft);
    r.brand = m(brand, o.brand);
    r.onBrand = m(onBrand, o.onBrand);
    r.fokus = m(fokus, o.fokus);
    r.gelembung = m(gelembung, o.gelembung);
    return r;
}

// There are 96 logical pixels and 72 points to the inch, so 16 pixels are 12 points.
double keTitik(double pikselLogis)
{
    return pikselLogis * 72.0 / 96.0;
}

// Inter becomes "Inter Tabular"; families other than these two keep their name and their own
// digits.
QString keluargaAngka(const QString &keluarga)
{
    if (keluarga == u"Inter"_s || keluarga == u"Poppins"_s)
        return keluarga + u" Tabular"_s;
    return keluarga;
}

QFont GayaTeks::font(double skala) const
{
    QFont f = keluarga ? QFont(*keluarga) : QGuiApplication::font();
    // Runs after the family is settled, so it also covers a family that came from the
    // application's font.
    if (angka)
        f.setFamily(keluargaAngka(f.family()));
    // A size of 14 at scale 1.25 is 17.5 pixels, or 13.125 points.
    f.setPointSizeF(keTitik(ukuran * skala));
    f.setWeight(QFont::Weight(berat));
    // The spacing is in pixels and a negative value draws the letters together; skala does not
    // enter it.
    f.setLetterSpacing(QFont::AbsoluteSpacing, jarak);
    return f;
}

// The pointer leads into gaya, so it holds only until that list changes or the TemaData is
// replaced, as bangun does. Callers must handle null for an unknown name.
const GayaTeks *TemaData::cari(const QString &nama) const
{
    for (const GayaTeks &g : gaya)
        if (g.nama == nama)
            return &g;
    return nullptr;
}

TemaData buildTheme(const QColor &aksen, Kecerahan kecerahan, const std::optional<QString> &keluarga)
{
    TemaData t;
    t.gelap = kecerahan == Kecerahan::gelap;
    t.tok = t.gelap ? Tok::dark(aksen) : Tok::light(aksen);
    t.keluarga = keluarga;
    struct Baris
    {
        // Plain char16_t literals let the whole table be constexpr; they become QStrings when the
        // rows are copied.
        const char16_t *nama;
        double ukuran;
        int berat;
        double jarak;
        // Line height as a multiple of ukuran; 0 leaves the font's own.
        double tinggi;
        // The name of a colour token, stored as text, so the styles do not depend on the accent.
        const char16_t *warna;
        // The default lets rows without tabular digits leave out the last column.
        bool angka = false;
    };
    // Names should stay unique: for a repeated one, cari would return the first row while the
    // property map in TemaAktif would keep the last.
    static constexpr Baris tabel[] = {
        {u"displaySmall", 34, 700, -0.8, 1.1, u"text"},
        {u"headlineMedium", 28, 700, -0.6, 1.15, u"text"},
        {u"headlineSmall", 22, 700, -0.4, 0, u"text"},
        {u"titleLarge", 19, 600, -0.3, 0, u"text"},
        {u"titleMedium", 15.5, 600, -0.2, 0, u"text"},
        {u"titleSmall", 13.5, 600, -0.1, 0, u"text"},
        {u"bodyLarge", 15, 400, -0.15, 0, u"text"},
        {u"bodyMedium", 13.5, 400, -0.1, 0, u"textSecondary"},
        {u"bodySmall", 12, 400, 0, 0, u"textTertiary"},
        {u"labelLarge", 14, 600, -0.1, 0, u"text"},
        {u"labelMedium", 12.5, 500, 0, 0, u"text"},
        {u"labelSmall", 11, 600, 0.2, 0, u"textTertiary"},
        {u"button", 14, 600, -0.1, 0, u""},
        // The sizes the screens and the form kit give for their own texts.
        {u"medanLabel", 14, 400, -0.1, 0, u"textSecondary"},
        {u"medanLabelAtas", 12, 500, -0.1, 0, u"accentText"},
        {u"medanHint", 14, 400, 0, 0, u"textTertiary"},
        {u"infoLabel", 11.5, 500, 0, 0, u"textTertiary"},
        {u"infoNilai", 13.5, 500, 0, 0, u"text"},
        {u"infoNilaiTegas", 16, 700, 0, 0, u"accentText"},
        {u"chip", 11, 600, 0, 0, u""},
        {u"segmen", 13, 500, 0, 0, u"textSecondary"},
        {u"segmenPilih", 13, 600, 0, 0, u"text"},
        {u"judulHeader", 14.5, 600, -0.2, 0, u"onBrand"},
        {u"sapaan", 34, 600, -0.8, 0, u"textSecondary"},
        {u"infoTegas", 15, 600, -0.15, 0, u"accentText"},
        {u"lencana", 12, 700, 0, 0, u"onAccent"},
        {u"merek", 44, 700, -1.4, 0, u"onBrand"},
        {u"merekTagline", 16, 400, -0.15, 1.3, u"onBrand"},
        {u"splashNama", 22, 700, -0.5, 0, u"onBrand"},
        {u"splashStatus", 13, 400, 0, 0, u"onBrand"},
        {u"splashVersi", 11.5, 400, 0, 0, u"onBrand"},
        {u"contohFont", 15, 600, 0, 0, u"text"},
        {u"labelMini", 10, 600, 1.2, 0, u"textTertiary"},
        {u"catatanKecil", 11, 400, 0, 0, u"textTertiary"},
        {u"judulKolom", 11, 600, 0.4, 0, u"textTertiary"},
        {u"judulKolomTotal", 11, 700, 0.4, 0, u"textSecondary"},
        {u"keteranganKecil", 11.5, 400, 0, 0, u"textTertiary"},
        {u"labelKecil", 12, 500, 0, 0, u"textSecondary"},
        {u"keteranganBaris", 12.5, 400, 0, 0, u"textTertiary"},
        {u"statusSidebar", 12.5, 600, 0, 0, u"textSecondary"},
        {u"teksBaris", 13, 400, 0, 0, u"textSecondary"},
        {u"judulBaris", 13.5, 600, 0, 0, u"text"},
        {u"nilaiTegas", 13.5, 700, 0, 0, u"text"},
        {u"judulPilihan", 14, 600, 0, 0, u"text"},
        {u"blokUnit", 14, 700, 0, 0, u"text"},
        {u"judulKartu", 15, 600, 0, 0, u"text"},
        {u"nomorBooking", 15, 700, 0, 0, u"accentText"},
        {u"blokKartu", 18, 700, 0, 0, u"text"},
        // Amounts and counts: tabular digits.
        {u"angka", 14.5, 600, 0, 0, u"text", true},
        {u"angkaTegas", 17, 700, 0, 0, u"accentText", true},
        {u"angkaKecil", 13, 400, 0, 0, u"text", true},
        {u"uang", 15, 600, 0, 0, u"text", true},
        {u"stepper", 15, 700, 0, 0, u"text", true},
        {u"jumlah", 28, 700, 0, 0, u"text", true},
        {u"angkaMini", 11.5, 400, 0, 0, u"textTertiary", true},
        {u"angkaKeterangan", 12, 400, 0, 0, u"textTertiary", true},
        {u"angkaChip", 12, 600, 0, 0, u"text", true},
        {u"angkaBaris", 13, 600, 0, 0, u"text", true},
        {u"angkaTegasKecil", 13, 700, 0, 0, u"text", true},
        {u"infoNilaiAngka", 13.5, 500, 0, 0, u"text", true},
        {u"nilaiTegasAngka", 13.5, 700, 0, 0, u"accentText", true},
        {u"uangBaris", 13.5, 600, 0, 0, u"text", true},
        {u"uangDraf", 14, 600, 0, 0, u"text", true},
        {u"angkaTotal", 14.5, 700, 0, 0, u"text", true},
        {u"angkaRingkasan", 19, 700, 0, 0, u"text", true},
        {u"angkaUbin", 20, 700, 0, 0, u"text", true},
        {u"angkaUbinRapat", 20, 700, -0.4, 0, u"text", true},
    };
    // Each style gets the same optional family. When it is absent, the application's font is
    // looked up later, in GayaTeks::font.
    for (const Baris &b : tabel)
        t.gaya.append(GayaTeks{QString::fromUtf16(b.nama), b.ukuran, b.berat, b.jarak, b.tinggi,
                               QString::fromUtf16(b.warna), keluarga, b.angka});
    return t;
}
