/*
 * Checks how colour tokens and text styles are derived from one accent colour and how the live
 * theme follows the settings. Tok::light, Tok::dark, lerp and buildTheme are called directly and
 * compared with fixed numbers or rules. TemaAktif is driven through an AppSettings that has loaded
 * an in-memory preference store first; it starts in the splash state and takes on the saved mode
 * and scale after keAplikasi. Slots ending in _data fill the rows that Qt Test then feeds one by
 * one to the test of the same name.
 */
#include "aplikasi.h"
#include "app_settings.h"
#include "bantu.h"
#include "tema.h"
#include "tok.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace Qt::StringLiterals;

class TstTema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, after QTEST_MAIN has built the application object and before the
    // first test.
    void initTestCase() { Aplikasi::siapkanProses(); }
    void terangNavy();
    void gelapAbuAbu();
    void gelapTurunan();
    void lerp_data();
    void lerp();
    void gayaTeks_data();
    void gayaTeks();
    void tanpaKeluarga();
    void splashSelaluGelap_data();
    void splashSelaluGelap();
    void skalaHanyaAplikasi();
    void angkaTabular_data();
    void angkaTabular();
    void kontrasAksen_data();
    void kontrasAksen();
};

void TstTema::terangNavy()
{
    const Tok t = Tok::light(QColor::fromRgba(0xFF181679));
    // In light mode a dark accent passes through unchanged as accent, accentText and brand; only
    // accentSoft is blended.
    QCOMPARE(t.accent.rgba(), 0xFF181679u);
    QCOMPARE(t.accentText.rgba(), 0xFF181679u);
    QCOMPARE(t.brand.rgba(), 0xFF181679u);
    // 0x18/0x16/0x79 at 0.08 over white: 236.52, 236.36, 244.28.
    QCOMPARE(t.accentSoft.rgba(), 0xFFEDECF4u);
    QCOMPARE(t.bg.rgba(), 0xFFF5F5F7u);
    // Alpha is the leading byte: 0x14 is 20 of 255, so the hairline is black at about 8 % and
    // takes on the colour beneath it, while bg is opaque.
    QCOMPARE(t.hairline.rgba(), 0x14000000u);
}

void TstTema::gelapAbuAbu()
{
    const Tok t = Tok::dark(QColor::fromRgba(0xFF808080));
    // Grey has a saturation of 0, so the 55 % expected here is a floor set by the dark derivation.
    // Rounding to whole percent absorbs the loss from storing colours in limited steps.
    QCOMPARE(qRound(t.accent.hslSaturationF() * 100), 55);
    QCOMPARE(qRound(t.accent.lightnessF() * 100), 60);
    QCOMPARE(qRound(t.accentText.hslSaturationF() * 100), 55);
    QCOMPARE(qRound(t.accentText.lightnessF() * 100), 74);
}

void TstTema::gelapTurunan()
{
    // This navy has the channel extremes 121 and 22, which gives a saturation of 99 / 143, about
    // 69 %. That is above the 55 % floor seen with grey, so the floor must not touch it.
    const QColor a = QColor::fromRgba(0xFF181679);
    const Tok t = Tok::dark(a);
    // A saturated accent keeps its own saturation; only its lightness is lifted.
    QVERIFY(qAbs(t.accent.hslSaturationF() - a.hslSaturationF()) < 0.01);
    QCOMPARE(qRound(t.accent.lightnessF() * 100), 60);
    // 35 % toward black: 0x18*0.65=15.6, 0x16*0.65=14.3, 0x79*0.65=78.65.
    QCOMPARE(t.brand.rgba(), 0xFF100E4Fu);
    QCOMPARE(t.surface.rgba(), 0xFF1C1C1Eu);
    // In dark mode the soft accent is the lifted accent, not the raw one, at 18 % over the dark
    // surface.
    const QColor soft = warna::tumpuk(t.accent, 0.18, QColor::fromRgba(0xFF1C1C1E));
    QCOMPARE(t.accentSoft, soft);
}

void TstTema::lerp_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("adaLain");
    QTest::addColumn<bool>("hasilLain");
    QTest::newRow("t=0") << 0.0 << true << false;
    QTest::newRow("t=1") << 1.0 << true << true;
    // Without a second theme the start theme has to come back whole, even at a t between the ends.
    QTest::newRow("tanpa lain") << 0.7 << false << false;
}

void TstTema::lerp()
{
    QFETCH(double, t);
    QFETCH(bool, adaLain);
    QFETCH(bool, hasilLain);
    const Tok a = Tok::light(QColor::fromRgba(0xFF181679));
    const Tok b = Tok::dark(QColor::fromRgba(0xFF6B3F8F));
    // The comparison is exact: at both ends lerp may leave no rounding residue, or a finished
    // animation would stop beside its target.
    const Tok r = a.lerp(adaLain ? std::optional(b) : std::nullopt, t);
    QCOMPARE(r, hasilLain ? b : a);
}

void TstTema::gayaTeks_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<double>("ukuran");
    QTest::addColumn<int>("berat");
    QTest::addColumn<double>("jarak");
    QTest::addColumn<QString>("warna");
    // The last column holds the name of a colour token, not a colour, so a style can be resolved
    // against either theme.
    QTest::newRow("display small") << u"displaySmall"_s << 34.0 << 700 << -0.8 << u"text"_s;
    QTest::newRow("title medium") << u"titleMedium"_s << 15.5 << 600 << -0.2 << u"text"_s;
    QTest::newRow("body medium") << u"bodyMedium"_s << 13.5 << 400 << -0.1 << u"textSecondary"_s;
    QTest::newRow("label small") << u"labelSmall"_s << 11.0 << 600 << 0.2 << u"textTertiary"_s;
}

void TstTema::gayaTeks()
{
    QFETCH(QString, nama);
    QFETCH(double, ukuran);
    QFETCH(int, berat);
    QFETCH(double, jarak);
    QFETCH(QString, warna);
    const TemaData t = buildTheme(QColor::fromRgba(0xFF181679), Kecerahan::terang, u"Inter"_s);
    const GayaTeks *g = t.cari(nama);
    // cari returns a pointer; checking it here ends the test before a missing style is
    // dereferenced.
    QVERIFY(g);
    QCOMPARE(g->ukuran, ukuran);
    QCOMPARE(g->berat, berat);
    QCOMPARE(g->jarak, jarak);
    QCOMPARE(g->warna, warna);
    QCOMPARE(g->font(1.2).family(), u"Inter"_s);
    // The scale is applied to the size before the conversion to points: 13.5 at 1.2 is 16.2, and
    // keTitik converts that.
    QCOMPARE(g->font(1.2).pointSizeF(), keTitik(ukuran * 1.2));
}

void TstTema::tanpaKeluarga()
{
    const TemaData t = buildTheme(QColor::fromRgba(0xFF181679), Kecerahan::gelap, std::nullopt);
    QVERIFY(t.gelap);
    for (const GayaTeks &g : t.gaya) {
        QVERIFY2(!g.keluarga, qPrintable(g.nama));
        // With no family chosen, the styles fall back to the application's font instead of naming
        // one themselves.
        QCOMPARE(g.font().family(), QGuiApplication::font().family());
    }
}

void TstTema::splashSelaluGelap_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("gelapAplikasi");
    QTest::newRow("terang") << 1 << false;
    QTest::newRow("gelap") << 2 << true;
}

void TstTema::splashSelaluGelap()
{
    QFETCH(int, mode);
    QFETCH(bool, gelapAplikasi);
    // The plain pointer serves to fill the store; ownership passes to the unique_ptr given to
    // AppSettings, so it must not be deleted here.
    auto *pref = new PreferensiMemori;
    pref->isi.insert(u"set.mode"_s, mode);
    pref->isi.insert(u"set.aksen"_s, 5);
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    // load is a coroutine. Waiting for it here means TemaAktif is built from the stored values and
    // not from the defaults.
    QCoro::waitFor(s.load());
    TemaAktif tema(&s);
    // Before keAplikasi the theme is dark in both rows, yet it already uses the saved accent.
    QVERIFY(tema.gelap());
    QCOMPARE(tema.tok(), Tok::dark(tabelAksen().at(5).warna));
    tema.keAplikasi();
    QCOMPARE(tema.gelap(), gelapAplikasi);
    QCOMPARE(tema.tok(), gelapAplikasi ? Tok::dark(tabelAksen().at(5).warna) : Tok::light(tabelAksen().at(5).warna));

    // A change animates towards the new theme and ends exactly on it.
    s.setMode(gelapAplikasi ? 1 : 2);
    // The dark flag switches at once, while the tokens still move; that is why the next check
    // polls until they arrive.
    QCOMPARE(tema.gelap(), !gelapAplikasi);
    QTRY_COMPARE(tema.tok(), tema.tujuan().tok);
}

void TstTema::skalaHanyaAplikasi()
{
    auto *pref = new PreferensiMemori;
    pref->isi.insert(u"set.skala"_s, 3.0);
    AppSettings s{std::unique_ptr<PenyimpanPreferensi>(pref)};
    QCoro::waitFor(s.load());
    TemaAktif tema(&s);
    // The saved scale of 3 must leave the splash at 1; it takes effect with keAplikasi.
    QCOMPARE(tema.skala(), 1.0);
    tema.keAplikasi();
    QCOMPARE(tema.skala(), 3.0);
    QCOMPARE(tema.teks()->value(u"bodyLarge"_s).value<QFont>().pointSizeF(), keTitik(15 * 3.0));
    // The views hold on to the same set of styles; it follows the setting.
    QQmlPropertyMap *teks = tema.teks();
    s.setSkala(2.0);
    QCOMPARE(tema.teks(), teks);
    // No event loop runs between setSkala and this line, so the fonts must be updated within the
    // call: 15 becomes 30 instead of 45.
    QCOMPARE(teks->value(u"bodyLarge"_s).value<QFont>().pointSizeF(), keTitik(15 * 2.0));
}

void TstTema::angkaTabular_data()
{
    QTest::addColumn<QString>("keluarga");
    QTest::addColumn<QString>("gaya");
    QTest::newRow("Inter uang") << u"Inter"_s << u"uang"_s;
    QTest::newRow("Inter angka tegas") << u"Inter"_s << u"angkaTegas"_s;
    QTest::newRow("Inter stepper") << u"Inter"_s << u"stepper"_s;
    QTest::newRow("Inter angka kecil") << u"Inter"_s << u"angkaKecil"_s;
    QTest::newRow("Poppins uang") << u"Poppins"_s << u"uang"_s;
    QTest::newRow("Poppins angka") << u"Poppins"_s << u"angka"_s;
}

// Amounts of different digits take the same width, so a column of them lines up; the plain
// style of the same font does not (that is why the variant exists).
void TstTema::angkaTabular()
{
    QFETCH(QString, keluarga);
    QFETCH(QString, gaya);
    const TemaData t = buildTheme(QColor::fromRgba(0xFF181679), Kecerahan::terang, keluarga);
    const QFont f = t.cari(gaya)->font(1.0);
    // QFontInfo reports the font that was really matched, so a variant that is not available shows
    // up here as another family.
    QCOMPARE(QFontInfo(f).family(), keluarga + u" Tabular"_s);
    QCOMPARE(QFontInfo(f).weight(), t.cari(gaya)->berat);
    const QFontMetricsF m(f);
    const qreal lebar = m.horizontalAdvance(u"Rp 1.111.111"_s);
    for (const QString &angka : {u"Rp 8.888.888"_s, u"Rp 4.070.529"_s, u"Rp 9.999.999"_s})
        QCOMPARE(m.horizontalAdvance(angka), lebar);

    // The same size and weight with the plain family leave the digit shapes as the one difference
    // between the two measurements.
    QFont biasa = f;
    biasa.setFamily(keluarga);
    const QFontMetricsF mb(biasa);
    QVERIFY(mb.horizontalAdvance(u"1.111.111"_s) != mb.horizontalAdvance(u"8.888.888"_s));
}

void TstTema::kontrasAksen_data()
{
    QTest::addColumn<QColor>("aksen");
    QTest::addColumn<bool>("gelap");
    for (const Aksen &a : tabelAksen())
        for (bool gelap : {false, true})
            QTest::addRow("%s %s", qPrintable(a.nama), gelap ? "gelap" : "terang") << a.warna << gelap;
}

// WCAG AA: 4.5 : 1 for text, 3 : 1 for the lines and marks that show focus or a choice.
void TstTema::kontrasAksen()
{
    QFETCH(QColor, aksen);
    QFETCH(bool, gelap);
    const Tok t = gelap ? Tok::dark(aksen) : Tok::light(aksen);
    struct Pasangan
    {
        const char *apa;
        QColor depan, latar;
        double minimum;
    };
    // Each entry gives the foreground, the background it is drawn on and the least ratio allowed.
    const Pasangan semua[] = {
        {"onAccent di accent", t.onAccent, t.accent, 4.5},
        {"onBrand di brand", t.onBrand, t.brand, 4.5},
        {"accentText di surface", t.accentText, t.surface, 4.5},
        {"accentText di bg", t.accentText, t.bg, 4.5},
        {"accentText di accentSoft", t.accentText, t.accentSoft, 4.5},
        {"cincin fokus di bg", t.fokus, t.bg, 3},
        {"cincin fokus di surface", t.fokus, t.surface, 3},
        {"cincin fokus di fill", t.fokus, t.fill, 3},
        // The accent swatches of the settings dialog show the table's own colours on its surface.
        {"cincin pilihan aksen di surface", warna::garisDi(aksen, t.surface, t.text), t.surface, 3},
        {"centang di bulatan aksen", warna::teksDiAtas(aksen), aksen, 3},
        {"teks putih di gelembung", QColor(Qt::white), t.gelembung, 4.5},
    };
    // Failures are collected instead of ending at the first, so one run names each failing pair of
    // the row with its ratio and colours.
    QStringList gagal;
    for (const Pasangan &p : semua) {
        const double k = warna::kontras(p.depan, p.latar);
        if (k < p.minimum)
            gagal << u"%1 %2 : 1 (%3 di %4)"_s.arg(QString::fromLatin1(p.apa)).arg(k, 0, 'f', 2).arg(p.depan.name(), p.latar.name());
    }
    QVERIFY2(gagal.isEmpty(), qPrintable(gagal.join(u"; "_s)));
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TstTema)
#include "tst_tema.moc"
