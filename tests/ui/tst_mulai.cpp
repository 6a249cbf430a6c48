#include "aplikasi.h"
#include "bantu.h"
#include "config.h"
#include "local_store.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The start of the executable: before the splash's first frame only the fonts it draws with are
// read, and every other bundled font follows once it is on screen (the settings offer them all).
class TstMulai : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hurufBertahap();
    void ikonDariHurufSendiri();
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
    }
    localstore::setDirektoriData(QString());
}

// The icons are drawn with the bundled icon font whatever else of a like name is installed: their
// text resolves to it and every glyph they name is in it.
void TstMulai::ikonDariHurufSendiri()
{
    QDirIterator it(u":/assets/fonts/material-icons"_s, {u"*.ttf"_s}, QDir::Files);
    QVERIFY(it.hasNext());
    QFile berkas(it.next());
    QVERIFY(berkas.open(QIODevice::ReadOnly));
    const QRawFont bawaan(berkas.readAll(), 20);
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

QTEST_MAIN(TstMulai)
#include "tst_mulai.moc"
