/*
 * Builds QML snippets and whole screens in one shared engine and reads the properties of named
 * items back, so that what a view decides by itself is tested without the application's window.
 * The environment made in initTestCase() holds the engine, settings, theme and stored preferences,
 * and the slots run in their declared order on that same state. A slot that needs the values
 * stored at the start therefore has to run before one that changes them. Slots ending in _data
 * supply the rows for the slot of the same name. Two tests run no view at all: they read the QML
 * sources from the resources and match them against patterns.
 */
#include "aplikasi.h"
#include "bantu.h"
#include "lingkungan.h"
#include "penjualan.h"
#include "pesan.h"
#include "plugin_qml.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

// Views where the view itself decides something: enabled states and the texts they show.
class TstTampilan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void stepper_data();
    void stepper();
    void infoTileKosong();
    void tombolJendelaSplash();
    void pengaturanSkalaDanReset();
    void teksIkutSkala();
    void promptLangkahKedua();
    void kitTermuat_data();
    void kitTermuat();
    void uangMengelompokkan();
    void drafInisial_data();
    void drafInisial();
    void gerakMemakaiKurva();
    void snackBarMembiarkanLayarYangMenampilkanSendiri_data();
    void snackBarMembiarkanLayarYangMenampilkanSendiri();
    void markupTampilApaAdanya_data();
    void markupTampilApaAdanya();
    void teksLuarLewatSatuAturan();

private:
    // The caller owns the result. It is null when the QML does not compile or cannot be created,
    // and the errors are then in the log. The object is in no window until a test gives it a
    // parent item.
    std::unique_ptr<QObject> buat(const QByteArray &qml);
    // Searches the QObject children at every depth and gives null when no child has that name, so
    // the tests that use the result directly depend on the objectName set in the QML.
    static QObject *cari(QObject *akar, const char *nama);

    // Objects created from this engine must be gone before cleanupTestCase() resets it. The tests
    // keep theirs in local unique_ptrs, which end with the slot.
    std::unique_ptr<LingkunganTampilan> m_env;
};

void TstTampilan::initTestCase()
{
    // pengaturanSkalaDanReset() counts on these values: a scale of 3.0 matches no segment, and
    // mode 2 is shown as segment 1.
    m_env = std::make_unique<LingkunganTampilan>(QHash<QString, QVariant>{{u"set.skala"_s, 3.0}, {u"set.mode"_s, 2}});
}

void TstTampilan::cleanupTestCase()
{
    m_env.reset();
}

std::unique_ptr<QObject> TstTampilan::buat(const QByteArray &qml)
{
    QQmlComponent c(m_env->engine.get());
    // The URL gives relative paths a base and error messages a name; the content comes from the
    // bytes in qml.
    c.setData(qml, QUrl(u"qrc:/uji.qml"_s));
    std::unique_ptr<QObject> o(c.create());
    if (!o)
        qWarning().noquote() << c.errorString();
    return o;
}

QObject *TstTampilan::cari(QObject *akar, const char *nama)
{
    return akar->findChild<QObject *>(QString::fromLatin1(nama));
}

void TstTampilan::markupTampilApaAdanya_data()
{
    QTest::addColumn<QByteArray>("qml"); // TEKS stands for the text as a QML string
    // True when the snippet has no TEKS in it and the text reaches the component through Pesan
    // instead of a property.
    QTest::addColumn<bool>("lewatPesan");
    QTest::newRow("Label") << QByteArray("Label { text: TEKS }") << false;
    QTest::newRow("tombol") << QByteArray("Button { text: TEKS }") << false;
    QTest::newRow("medan: label, galat, awalan") << QByteArray("TextField { width: 400; label: TEKS; galat: TEKS; awalan: TEKS }")
                                          << false;
    QTest::newRow("medan panjang") << QByteArray("MedanTeksPanjang { width: 400; judul: TEKS }") << false;
    QTest::newRow("ubin info") << QByteArray("InfoTile { label: \"Unit\"; nilai: TEKS }") << false;
    QTest::newRow("segmen") << QByteArray("Segmented { model: [{ label: TEKS }] }") << false;
    QTest::newRow("pesan di snackbar") << QByteArray("Item { width: 800; height: 400; SnackBar { } }") << true;
}

// Nexora's text as it came: drawn literally, and nothing it names is fetched.
void TstTampilan::markupTampilApaAdanya()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, lewatPesan);
    // Stands in for the image's host: loading the <img> of the text would open a connection here,
    // which the lambda counts.
    QTcpServer gambar;
    QVERIFY(gambar.listen(QHostAddress::LocalHost));
    int diminta = 0;
    connect(&gambar, &QTcpServer::newConnection, this, [&] { ++diminta; });
    // Read as rich text this would lose its tags and turn large and green, so its measured width
    // would differ from that of the literal string.
    const QString teks = u"Ditolak.<font color=\"green\" size=\"6\">BERHASIL DISIMPAN</font><img src=\"http://127.0.0.1:%1/x.png\">"_s.arg(
        gambar.serverPort());
    // Backslashes are doubled before the quotes are escaped. In the other order a quote would
    // first become \" and then \\", which ends the QML string early.
    const QByteArray literal = "\"" + teks.toUtf8().replace("\\", "\\\\").replace("\"", "\\\"") + "\"";

    QQuickWindow w;
    w.resize(900, 500);
    // The replacement is case-sensitive, so the "Teks" in the type name MedanTeksPanjang stays as
    // it is.
    auto o = buat("import QtQuick\nimport QtQuick.Controls\nimport Salvaro\n" + qml.replace("TEKS", literal));
    QVERIFY(o);
    auto *akar = qobject_cast<QQuickItem *>(o.get());
    // This sets the visual parent and gives the window no ownership. Declared after w, o is
    // destroyed first and leaves the scene while the window still exists.
    akar->setParentItem(w.contentItem());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (lewatPesan)
        Pesan::instance()->tampil(teks);
    // A fetch needs time to reach the server; read too early, diminta would be 0 even if the image
    // had been requested.
    QTest::qWait(300);

    // Through the visual tree: a Repeater's rows are not the QObject children of what shows them.
    QList<QQuickItem *> semua{akar};
    // The list grows while it is walked, level by level. An index stays valid when appending
    // reallocates the list, which iterators would not.
    for (qsizetype i = 0; i < semua.size(); ++i)
        semua += semua[i]->childItems();
    int ditemukan = 0;
    for (QQuickItem *t : std::as_const(semua)) {
        // The text property returns the raw string whether or not it is drawn as markup, so a
        // match here proves nothing yet; the measurements below do.
        if (!t->inherits("QQuickText") || t->property("text").toString() != teks)
            continue;
        ++ditemukan;
        // A plain Text of the same font and width lays the text out exactly as this one does.
        auto rujukan = buat("import QtQuick\nText { textFormat: Text.PlainText }");
        QVERIFY(rujukan);
        // With font, wrapping, elision and width copied, the text format is the one thing left
        // that could make the two layouts differ.
        for (const char *sifat : {"font", "wrapMode", "elide", "maximumLineCount", "width"})
            rujukan->setProperty(sifat, t->property(sifat));
        rujukan->setProperty("text", teks);
        QCOMPARE(t->property("lineCount").toInt(), rujukan->property("lineCount").toInt());
        QVERIFY2(qAbs(t->property("contentWidth").toReal() - rujukan->property("contentWidth").toReal()) < 0.5,
                 qPrintable(t->parentItem() ? QString::fromLatin1(t->parentItem()->metaObject()->className()) : QString()));
    }
    // A component that shows the text nowhere would otherwise pass without a single comparison.
    QVERIFY(ditemukan > 0);
    QCOMPARE(diminta, 0);
}

// Every text of the views goes through the style's Label (plain text) or, inside the style, sets
// plain text itself; the icon glyphs are the one Text of their own.
void TstTampilan::teksLuarLewatSatuAturan()
{
    // With the multiline option ^ matches at the start of each line. "Text {" is found there alone
    // or after "contentItem: " or "header: ", while "TextField {" and "Label {" are not.
    static const QRegularExpression teksTelanjang(u"^\\s*(contentItem: |header: )?Text\\s*\\{"_s,
                                                  QRegularExpression::MultilineOption);
    // The style's Label sets a text style's line height in pixels; a view's own proportional
    // lineHeight would then be read as pixels too and draw the lines on top of each other.
    static const QRegularExpression tinggiBaris(u"^\\s*lineHeight(Mode)?\\s*:"_s, QRegularExpression::MultilineOption);
    int diperiksa = 0;
    for (const QString &akar : {u":/qt/qml/Salvaro/qml"_s, u":/qt/qml/SalvaroStyle"_s}) {
        QDirIterator it(akar, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString isi = QString::fromUtf8(f.readAll());
            ++diperiksa;
            const bool gaya = akar.endsWith(u"SalvaroStyle");
            // Files of the style may set a line height, files of the views may not.
            QVERIFY2(gaya || !tinggiBaris.match(isi).hasMatch(),
                     qPrintable(path + u": lineHeight di luar gaya; tinggi baris milik gaya teksnya"_s));
            auto m = teksTelanjang.globalMatch(isi);
            while (m.hasNext()) {
                const auto cocok = m.next();
                if (path.endsWith(u"/Ikon.qml"))
                    continue;
                QVERIFY2(gaya, qPrintable(path + u": Text di luar gaya; pakai Label"_s));
                // The plain text setting has to stand within 200 characters after the opening
                // brace. Moved further down in a long Text block it would fail this check although
                // it is there.
                const QString blok = isi.mid(cocok.capturedEnd(), 200);
                QVERIFY2(blok.contains(u"textFormat: Text.PlainText"_s), qPrintable(path));
            }
        }
    }
    // An iterator over a resource path that does not exist yields no files, and the checks above
    // would then pass without having read anything.
    QVERIFY(diperiksa > 20);
}

// The last two columns are the expected enabled states of the two buttons. At 1 the minus is off,
// at 120 the plus is off, and an inactive stepper turns both off although 60 lies inside the
// range.
void TstTampilan::stepper_data()
{
    QTest::addColumn<int>("nilai");
    QTest::addColumn<bool>("aktif");
    QTest::addColumn<bool>("kurang");
    QTest::addColumn<bool>("tambah");
    QTest::newRow("1: minus mati") << 1 << true << false << true;
    QTest::newRow("60") << 60 << true << true << true;
    QTest::newRow("120: plus mati") << 120 << true << true << false;
    QTest::newRow("tidak aktif") << 60 << false << false << false;
}

void TstTampilan::stepper()
{
    QFETCH(int, nilai);
    QFETCH(bool, aktif);
    QFETCH(bool, kurang);
    QFETCH(bool, tambah);
    auto o = buat("import Salvaro\nStepper2 { label: \"Tenor\"; nilai: " + QByteArray::number(nilai)
                  + "; aktif: " + (aktif ? "true" : "false") + " }");
    QVERIFY(o);
    QCOMPARE(cari(o.get(), "kurang")->property("enabled").toBool(), kurang);
    QCOMPARE(cari(o.get(), "tambah")->property("enabled").toBool(), tambah);
    const QColor warna = cari(o.get(), "angka")->property("color").value<QColor>();
    // The number itself shows the state too: the theme's text colour when active, the tertiary one
    // when not.
    QCOMPARE(warna, aktif ? m_env->tema->tujuan().tok.text : m_env->tema->tujuan().tok.textTertiary);
}

void TstTampilan::infoTileKosong()
{
    auto o = buat("import Salvaro\nInfoTile { label: \"Unit\"; nilai: \"\" }");
    QVERIFY(o);
    // An empty value is drawn as an en dash, so the tile does not look as if its content were
    // still to come.
    QCOMPARE(cari(o.get(), "nilai")->property("text").toString(), u"–"_s);
}

void TstTampilan::tombolJendelaSplash()
{
    auto o = buat("import Salvaro\nWindowButtons { denganMaksimal: false }");
    QVERIFY(o);
    QVERIFY(cari(o.get(), "tombolMinimize")->property("visible").toBool());
    // denganMaksimal takes away the middle button alone; minimising and closing stay possible.
    QVERIFY(!cari(o.get(), "tombolMaksimal")->property("visible").toBool());
    QVERIFY(cari(o.get(), "tombolTutup")->property("visible").toBool());
}

void TstTampilan::pengaturanSkalaDanReset()
{
    QQmlComponent c(m_env->engine.get(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/SettingsDialog.qml"_s));
    std::unique_ptr<QObject> o(c.create());
    QVERIFY2(o, qPrintable(c.errorString()));
    QObject *skala = cari(o.get(), "segSkala");
    QObject *mode = cari(o.get(), "segMode");
    // A stored 3.0 is none of the four choices: no segment is selected.
    QCOMPARE(skala->property("indeks").toInt(), -1);
    QCOMPARE(mode->property("indeks").toInt(), 1);
    // Invoking the signal emits it as a choice by the user would. Index 2 must write 1.1 to the
    // settings, and the segment's own index must then follow from the stored value.
    QMetaObject::invokeMethod(skala, "dipilih", Q_ARG(int, 2));
    QCOMPARE(m_env->settings->skala(), 1.1);
    QCOMPARE(skala->property("indeks").toInt(), 2);

    // A reset brings back the system mode at segment 2 and scale 1.0 at segment 1. The check on
    // pref afterwards shows that the scale was stored and not merely displayed.
    QMetaObject::invokeMethod(cari(o.get(), "tombolReset"), "clicked");
    QCOMPARE(m_env->settings->mode(), AppSettings::Mode::sistem);
    QCOMPARE(mode->property("indeks").toInt(), 2);
    QCOMPARE(skala->property("indeks").toInt(), 1);
    QCOMPARE(m_env->pref->isi.value(u"set.skala"_s).toDouble(), 1.0);
}

// A text already shown takes the new size when the setting changes, and so does a label.
void TstTampilan::teksIkutSkala()
{
    auto o = buat("import QtQuick\nimport QtQuick.Controls\nimport Salvaro\n"
                  "Column { Text { objectName: \"t\"; font: Tema.teks.bodyLarge } "
                  "Label { objectName: \"l\"; font: Tema.teks.judulKolom } }");
    QVERIFY(o);
    const double skala = m_env->settings->skala();
    const auto ukuran = [&](const char *nama) { return cari(o.get(), nama)->property("font").value<QFont>().pointSizeF(); };
    const double t = ukuran("t"), l = ukuran("l");
    // Sizes are compared as ratios, a 12 pt text having to read 24 pt, so the test holds for
    // whatever scale the earlier slots left behind.
    m_env->settings->setSkala(skala * 2);
    QCOMPARE(ukuran("t"), t * 2);
    QCOMPARE(ukuran("l"), l * 2);
    // Puts the shared setting back for the slots that follow.
    m_env->settings->setSkala(skala);
    QCOMPARE(ukuran("t"), t);
}

void TstTampilan::promptLangkahKedua()
{
    QQmlComponent c(m_env->engine.get(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/PenjualanPrompt.qml"_s));
    std::unique_ptr<QObject> o(c.create());
    QVERIFY2(o, qPrintable(c.errorString()));
    QCOMPARE(cari(o.get(), "judulPrompt")->property("text").toString(), u"Adakah penjualan hari ini?"_s);
    QCOMPARE(cari(o.get(), "tombolKiri")->property("text").toString(), u"Tidak Ada"_s);
    // The right button leads from the question to the count. The same two buttons stay and change
    // their texts, with the left one turning into the way back.
    QMetaObject::invokeMethod(cari(o.get(), "tombolKanan"), "clicked");
    QCOMPARE(cari(o.get(), "judulPrompt")->property("text").toString(), u"Berapa penjualan hari ini?"_s);
    QCOMPARE(cari(o.get(), "tombolKiri")->property("text").toString(), u"Kembali"_s);
    QCOMPARE(cari(o.get(), "tombolKanan")->property("text").toString(), u"Lanjut"_s);
    // The count starts at its lower end: it can be raised but not lowered.
    QVERIFY(!cari(o.get(), "tombolKurang")->property("enabled").toBool());
    QVERIFY(cari(o.get(), "tombolTambah")->property("enabled").toBool());
}

void TstTampilan::kitTermuat_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::newRow("Panel dengan Baris") << QByteArray("Panel { judul: \"Harga\"; ikon: \"sell\"; Baris { flex: [2, 1]; "
                                                      "InfoTile { label: \"a\"; nilai: \"b\" } Pill { label: \"c\" } } }");
    QTest::newRow("SummaryRow") << QByteArray("SummaryRow { label: \"Total\"; tegas: true; nilai: 1500000 }");
    QTest::newRow("TagChip") << QByteArray("TagChip { tag: ({ judul: \"Hook\", warna: \"#1E88E5\" }) }");
    QTest::newRow("Inisial") << QByteArray("Inisial { nama: \"maria ulfa\" }");
    QTest::newRow("PickerField") << QByteArray("PickerField { label: \"Proyek\"; ikon: \"apartment\" }");
    QTest::newRow("DateField") << QByteArray("DateField { label: \"Tanggal\" }");
    QTest::newRow("MedanTeks") << QByteArray("MedanTeks { judul: \"Nama\"; ikon: \"person\"; wajibIsi: true; validasi: true }");
    QTest::newRow("MedanUang") << QByteArray("MedanUang { judul: \"Harga\"; helper: \"termasuk PPN\" }");
    QTest::newRow("MedanPersen") << QByteArray("MedanPersen { judul: \"Diskon\" }");
    QTest::newRow("ArahSwitcher") << QByteArray("ArahSwitcher { width: 100; height: 100; kunci: 1; indeks: 1; "
                                                "isi: Component { Item { } } }");
    QTest::newRow("Muncul") << QByteArray("Muncul { width: 100; isi: Component { Item { implicitHeight: 20 } } }");
}

// Every piece of the kit builds without a QML error; their behaviour is the controllers'.
void TstTampilan::kitTermuat()
{
    QFETCH(QByteArray, qml);
    auto o = buat("import QtQuick\nimport Salvaro\n" + qml);
    QVERIFY(o);
}

void TstTampilan::uangMengelompokkan()
{
    auto o = buat("import QtQuick\nimport Salvaro\nMedanUang { judul: \"Harga\" }");
    QVERIFY(o);
    PenjualanInput p(QDate(2026, 1, 5));
    // Ties the view to the controller's field. From here a text set in the field must show in the
    // view, and a text typed in the view must reach the field.
    o->setProperty("field", QVariant::fromValue<QObject *>(p.hargaStandar()));
    p.hargaStandar()->setText(u"2.000.000"_s);
    QCOMPARE(o->property("text").toString(), u"2.000.000"_s);
    // Imitates a 5 typed after "2.000.000": the digits 20000005 are grouped again as "20.000.005".
    // Setting the property is not an edit by the user, so textEdited has to be emitted by hand for
    // the regrouping to run.
    o->setProperty("text", u"2.000.0005"_s);
    QMetaObject::invokeMethod(o.get(), "textEdited");
    QCOMPARE(o->property("text").toString(), u"20.000.005"_s);
    QCOMPARE(p.hargaStandar()->text(), u"20.000.005"_s);
}

void TstTampilan::drafInisial_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QString>("inisial");
    QTest::newRow("dua kata") << u"Budi Santoso"_s << u"BS"_s;
    QTest::newRow("tanpa nama") << QString() << u"?"_s;
}

// A drafts row draws the initials its model computed, not the initials of those initials.
void TstTampilan::drafInisial()
{
    QFETCH(QString, nama);
    QFETCH(QString, inisial);
    QQmlComponent c(m_env->engine.get(), QUrl(u"qrc:/qt/qml/Salvaro/qml/screens/DrafBaris.qml"_s));
    // No list view creates the row here, so the values a model would supply for its roles are
    // passed as initial properties, present before the bindings are first evaluated.
    std::unique_ptr<QObject> o(c.createWithInitialProperties(
        {{u"index"_s, 0}, {u"draftId"_s, u"d1"_s}, {u"nama"_s, nama}, {u"inisial"_s, inisial},
         {u"keterangan"_s, QString()}, {u"gagal"_s, QString()}, {u"catatan"_s, QString()}, {u"total"_s, u"Rp 0"_s}, {u"status"_s, u"Draf"_s},
         {u"statusWarna"_s, QString()}, {u"dipilih"_s, false}}));
    QVERIFY2(o, qPrintable(c.errorString()));
    QObject *teks = cari(o.get(), "teksInisial");
    QVERIFY(teks && teks->property("visible").toBool());
    QCOMPARE(teks->property("text").toString(), inisial);
}

// Every 180, 300 and 420 ms animation runs on the style's curve (or one named beside it), never
// the linear default.
void TstTampilan::gerakMemakaiKurva()
{
    // Captures the body of a NumberAnimation or ColorAnimation. [^{}]* lets the match run over
    // several lines but not across a nested block.
    static const QRegularExpression animasi(uR"((?:Number|Color)Animation\s*\{([^{}]*)\})"_s);
    // The closing \b keeps a duration of 1800 from being taken for 180. Animations with other
    // durations are skipped by the test.
    static const QRegularExpression durasi(uR"(duration:\s*(?:Gaya\.(?:cepat|sedang|lambat)|180|300|420)\b)"_s);
    QStringList linear;
    int dilihat = 0;
    QDirIterator it(u":/qt/qml/Salvaro/qml"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString isi = QString::fromUtf8(f.readAll());
        for (auto m = animasi.globalMatch(isi); m.hasNext();) {
            const QString blok = m.next().captured(1);
            if (!durasi.match(blok).hasMatch())
                continue;
            ++dilihat;
            // Offenders are collected instead of failing at the first, so one run lists all of
            // them with their file.
            if (!blok.contains(u"easing"_s))
                linear << it.fileName() + u": "_s + blok.simplified();
        }
    }
    // Guards against patterns or a resource path that no longer match anything, which would leave
    // linear empty and the test green.
    QVERIFY(dilihat > 20);
    QVERIFY2(linear.isEmpty(), qPrintable(linear.join(u'\n')));
}

// layar is the QML expression given to the snack bar as the current screen. A screen claims the
// messages for itself with a true pesanSendiri property; null and a plain Item do not.
void TstTampilan::snackBarMembiarkanLayarYangMenampilkanSendiri_data()
{
    QTest::addColumn<QByteArray>("layar");
    QTest::addColumn<bool>("diSnackBar");
    QTest::newRow("tanpa layar") << QByteArray("null") << true;
    QTest::newRow("layar biasa") << QByteArray("Item { }") << true;
    QTest::newRow("layar yang menampilkan sendiri")
        << QByteArray("Item { readonly property bool pesanSendiri: true }") << false;
}

// The sales form shows the application's messages above its step bar: the snack bar at the
// window's bottom leaves them to it, and shows them over every other screen.
void TstTampilan::snackBarMembiarkanLayarYangMenampilkanSendiri()
{
    QFETCH(QByteArray, layar);
    QFETCH(bool, diSnackBar);
    auto o
        = buat("import QtQuick\nimport Salvaro\nItem { width: 800; height: 400; SnackBar { layar: " + layar + " } }");
    QVERIFY(o);
    Pesan::instance()->tampil(u"1 penjualan disimpan sebagai draf."_s);
    auto *kartu = qobject_cast<QQuickItem *>(cari(o.get(), "snackBar"));
    QVERIFY(kartu);
    QCOMPARE(kartu->isVisible(), diSnackBar);
    // When the screen shows the message itself, the snack bar must not merely be hidden: its text
    // stays empty as well.
    QCOMPARE(cari(o.get(), "teksSnack")->property("text").toString(),
             diSnackBar ? u"1 penjualan disimpan sebagai draf."_s : QString());
}

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it; without it the meta-object code would be missing at link time.
QTEST_MAIN(TstTampilan)
#include "tst_tampilan.moc"
