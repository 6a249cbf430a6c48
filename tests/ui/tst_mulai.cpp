#include "aplikasi.h"
#include "bantu.h"
#include "config.h"
#include "gambar_aset.h"
#include "local_store.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The glyphs a text is shaped into with `huruf` (its ligatures applied).
QList<quint32> glifUntuk(const QString &teks, const QRawFont &huruf)
{
    QTextLayout tata(teks);
    tata.setRawFont(huruf);
    tata.beginLayout();
    tata.createLine();
    tata.endLayout();
    QList<quint32> glif;
    for (const QGlyphRun &r : tata.glyphRuns())
        glif += r.glyphIndexes();
    return glif;
}

QRawFont hurufDari(const QString &berkas)
{
    QFile f(berkas);
    return f.open(QIODevice::ReadOnly) ? QRawFont(f.readAll(), 24) : QRawFont();
}

} // namespace

// The start of the executable: before the splash's first frame only the fonts it draws with are
// read, and every other bundled font follows once it is on screen (the settings offer them all).
class TstMulai : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hurufBertahap();
    void ikonDariHurufSendiri();
    void ikonYangDisebutAda();
    void interBawaanDiSetiapBerat();
    void gambarAset();
};

// Another font of the icons' family name, there before ours as a system's own "Material Icons"
// (of another version, with other glyphs) would be.
void TstMulai::initTestCase()
{
    const int lain = QFontDatabase::addApplicationFont(QStringLiteral(HURUF_IKON_LAIN));
    QCOMPARE(QFontDatabase::applicationFontFamilies(lain), QStringList{u"Material Icons"_s});
    // A refused loopback address: the splash's update step must not reach any real host.
    QVERIFY(config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/version.json"_s)));
}

void TstMulai::hurufBertahap()
{
    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    Aplikasi::siapkanProses(true);
    // "Poppins" is the chosen family: its text and its figures are there before the first frame.
    auto preferensi = std::make_unique<PreferensiMemori>();
    preferensi->isi.insert(u"set.font"_s, 1);
    {
        Aplikasi aplikasi(std::move(preferensi));
        QVERIFY(aplikasi.muat());
        const auto ada = [](const QString &keluarga) { return QFontDatabase::families().contains(keluarga); };
        QVERIFY(ada(u"Poppins"_s));
        QVERIFY(ada(u"Poppins Tabular"_s));
        QVERIFY(ada(u"Salvaro Icons"_s));
        QVERIFY(!ada(u"Inter Tabular"_s));

        Bootstrap::siapkanSplash(aplikasi.window());
        QVERIFY(QTest::qWaitForWindowExposed(aplikasi.window()));
        QTRY_VERIFY(ada(u"Inter Tabular"_s));
#ifdef Q_OS_LINUX
        // The splash's logo is read without asking every image plugin: none is loaded.
        QFile peta(u"/proc/self/maps"_s);
        QVERIFY(peta.open(QIODevice::ReadOnly));
        QVERIFY(!peta.readAll().contains("/imageformats/"));
#endif
    }
    localstore::setDirektoriData(QString());
}

// The icons are drawn with the bundled icon font whatever else of a like name is installed: their
// text resolves to it and every glyph they name is in it.
void TstMulai::ikonDariHurufSendiri()
{
    QDirIterator it(u":/assets/fonts/material-icons"_s, {u"*.ttf"_s}, QDir::Files);
    QVERIFY(it.hasNext());
    const QRawFont bawaan = hurufDari(it.next());
    QVERIFY(bawaan.isValid());

    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    Aplikasi aplikasi(std::make_unique<PreferensiMemori>());
    QVERIFY(aplikasi.muat());
    QQmlComponent komponen(qmlEngine(aplikasi.window()));
    komponen.setData("import Salvaro\nIkon { nama: \"close\" }", QUrl());
    std::unique_ptr<QObject> ikon(komponen.create());
    QVERIFY2(ikon, qPrintable(komponen.errorString()));
    const QRawFont dipakai = QRawFont::fromFont(ikon->property("font").value<QFont>());
    QCOMPARE(dipakai.familyName(), bawaan.familyName());
    QCOMPARE(dipakai.fontTable("name"), bawaan.fontTable("name"));
    const QVariantMap kode = ikon->property("kode").toMap();
    QVERIFY(!kode.isEmpty());
    for (auto i = kode.cbegin(); i != kode.cend(); ++i)
        QVERIFY2(dipakai.supportsCharacter(i.value().toString().at(0)), qPrintable(i.key()));
    ikon.reset();
    localstore::setDirektoriData(QString());
}

// The bundled icon font holds only the icons the screens name. Every quoted word in the interface's
// sources that the full Material Icons font draws as one icon, and every private-use code point
// written there, is drawn by the bundled font with the same outline.
void TstMulai::ikonYangDisebutAda()
{
    QDirIterator bawaanIt(u":/assets/fonts/material-icons"_s, {u"*.ttf"_s}, QDir::Files);
    QVERIFY(bawaanIt.hasNext());
    const QRawFont bawaan = hurufDari(bawaanIt.next());
    const QRawFont penuh = hurufDari(QStringLiteral(HURUF_IKON_PENUH));
    QVERIFY(bawaan.isValid() && penuh.isValid());

    QSet<QString> kata;
    QSet<char16_t> kode;
    static const QRegularExpression reKata(uR"x("([a-z][a-z0-9_]*)")x"_s),
        reKode(uR"x(\\u([eEfF][0-9a-fA-F]{3}))x"_s);
    QDirIterator it(QStringLiteral(SUMBER_UI), {u"*.qml"_s, u"*.cpp"_s, u"*.h"_s, u"*.js"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString teks = QString::fromUtf8(f.readAll());
        for (const auto &m : reKata.globalMatch(teks))
            kata.insert(m.captured(1));
        for (const auto &m : reKode.globalMatch(teks))
            kode.insert(char16_t(m.captured(1).toUShort(nullptr, 16)));
    }
    QVERIFY(kata.contains(u"search"_s) && kata.contains(u"close"_s));

    int ikon = 0;
    for (const QString &k : std::as_const(kata)) {
        const QList<quint32> g = glifUntuk(k, penuh);
        if (g.size() != 1 || k.size() == 1)
            continue;
        ++ikon;
        const QList<quint32> dipakai = glifUntuk(k, bawaan);
        QVERIFY2(dipakai.size() == 1, qPrintable(k + u" bukan ikon di huruf bawaan; jalankan scripts/font-ikon"_s));
        QVERIFY2(bawaan.pathForGlyph(dipakai.first()) == penuh.pathForGlyph(g.first()), qPrintable(k));
    }
    QVERIFY(ikon > 20);
    for (const char16_t c : std::as_const(kode)) {
        const QString teks(QChar{c});
        if (!penuh.supportsCharacter(QChar{c}))
            continue;
        QVERIFY2(bawaan.supportsCharacter(QChar{c}), qPrintable(QString::number(c, 16)));
        QVERIFY2(bawaan.pathForGlyph(glifUntuk(teks, bawaan).value(0)) == penuh.pathForGlyph(glifUntuk(teks, penuh).value(0)),
                 qPrintable(QString::number(c, 16)));
    }
}

// Inter is drawn from the bundled faces in every weight, even where the system has an Inter of its
// own (Debian's fonts-inter, installed here to build ours from): the system's faces are larger
// and of another version.
void TstMulai::interBawaanDiSetiapBerat()
{
    // In a process of its own, as at a real start: nothing has asked the font database anything yet.
    if (!qEnvironmentVariableIsSet("TST_MULAI_ANAK")) {
        QProcess anak;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TST_MULAI_ANAK"_s, u"1"_s);
        anak.setProcessEnvironment(env);
        anak.setProcessChannelMode(QProcess::MergedChannels);
        anak.start(QCoreApplication::applicationFilePath(), {u"interBawaanDiSetiapBerat"_s});
        QVERIFY(anak.waitForFinished(120000));
        QVERIFY2(anak.exitStatus() == QProcess::NormalExit && anak.exitCode() == 0, anak.readAll().constData());
        return;
    }
    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    {
        // "Inter" is the chosen family: its faces are registered before the first frame.
        Aplikasi aplikasi(std::make_unique<PreferensiMemori>());
        QVERIFY(aplikasi.muat());
        for (const auto &[berat, nama] : {std::pair{QFont::Normal, u"Regular"_s}, {QFont::Medium, u"Medium"_s},
                                          {QFont::DemiBold, u"SemiBold"_s}, {QFont::Bold, u"Bold"_s}}) {
            const QRawFont bawaan = hurufDari(u":/assets/fonts/inter/Inter-"_s + nama + u".otf"_s);
            QVERIFY2(bawaan.isValid(), qPrintable(nama));
            QFont f(u"Inter"_s);
            f.setWeight(berat);
            f.setPixelSize(14);
            QVERIFY2(QRawFont::fromFont(f).fontTable("CFF ") == bawaan.fontTable("CFF "), qPrintable(nama));
        }
    }
    localstore::setDirektoriData(QString());
}

// A bundled logo at the size drawn, its rounded corners left clear; nothing but a bundled picture's
// bare name is read.
void TstMulai::gambarAset()
{
    const QImage bulat = GambarAset::gambar(u"logo-corvane.png"_s, {84, 84}, 20);
    QCOMPARE(bulat.size(), QSize(84, 84));
    QCOMPARE(qAlpha(bulat.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(bulat.pixel(83, 83)), 0);
    QCOMPARE(qAlpha(bulat.pixel(42, 42)), 255);
    QCOMPARE(qAlpha(bulat.pixel(42, 0)), 255);
    const QImage persegi = GambarAset::gambar(u"logo-corvane-icon.png"_s, {24, 24}, 0);
    QCOMPARE(persegi.size(), QSize(24, 24));
    for (const QString &nama : {u"tidak-ada.png"_s, u"../images/logo-corvane.png"_s, u"/etc/passwd"_s, QString()})
        QVERIFY2(GambarAset::gambar(nama, {24, 24}, 0).isNull(), qPrintable(nama));
}

QTEST_MAIN(TstMulai)
#include "tst_mulai.moc"
