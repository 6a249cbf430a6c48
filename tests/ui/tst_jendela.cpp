/*
 * Checks where the application's windows are placed and how they are moved, resized and maximised.
 * The table-driven tests call free geometry functions with plain rectangles; the others show real
 * windows and wait with QTRY macros for state changes, which arrive through the event loop. main
 * describes two virtual displays to Qt before anything else, and the placement tests pick one by
 * putting the cursor on it before the window is set up. The last test starts the whole application
 * and sends it keys, expecting the same 10 pixel step and edge rules that the tables check.
 */
#include "aksesibel.h"
#include "aplikasi.h"
#include "bootstrap.h"
#include "config.h"
#include "jendela.h"
#include "local_store.h"
#include "plugin_qml.h"
#include "preferensi_memori.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry values through the meta-type system, so Qt::Edges has to be
// declared before langkahKibor_data can use it as a column.
Q_DECLARE_METATYPE(Qt::Edges)

class TstJendela : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its table by name: the slot with the _data suffix runs first and
    // the test then runs once per row. Renaming one of a pair means renaming the other.
    void tengah_data();
    void tengah();
    void maksimalMengikutiJendela();
    void tataUtama_data();
    void tataUtama();
    void dalamArea_data();
    void dalamArea();
    void langkahKibor_data();
    void langkahKibor();
    void splashDalamLayar();
    void utamaTetapDalamLayar();
    void pindahLayar();
    void menuJendelaDenganKibor();
};

void TstJendela::tengah_data()
{
    QTest::addColumn<QList<InfoLayar>>("layar");
    QTest::addColumn<QPoint>("kursor");
    QTest::addColumn<QPoint>("harap");

    // The second display's work area starts 40 pixels down, so a result that ignored the area's
    // own offset would show up in y.
    const InfoLayar kiri{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true};
    const InfoLayar kanan{QRect(1920, 0, 2560, 1440), QRect(1920, 40, 2560, 1400), false};
    const QList<InfoLayar> dua{kiri, kanan};
    // Window 360 x 420; the work area, not the full display, is what counts.
    QTest::newRow("kursor di layar utama") << dua << QPoint(100, 100) << QPoint(960 - 180, 520 - 210);
    // In x, 1920 + (2560 - 360) / 2 = 3020; in y, 40 + (1400 - 420) / 2 = 530.
    QTest::newRow("kursor di layar kedua") << dua << QPoint(2500, 700) << QPoint(1920 + 1280 - 180, 40 + 700 - 210);
    // The list is reversed here so that the primary display is not the first entry: the fallback
    // must go by the flag. Taking the first entry would give (3020, 530) instead of (780, 310).
    QTest::newRow("kursor di luar semua: layar utama") << QList<InfoLayar>{kanan, kiri} << QPoint(-50, -50)
                                                        << QPoint(960 - 180, 520 - 210);
    // An empty work area falls back to the display's full rectangle, so the window is centred in
    // 1280 x 800 and lands at (460, 190).
    QTest::newRow("tanpa area kerja: batas layar")
        << QList<InfoLayar>{{QRect(0, 0, 1280, 800), QRect(), true}} << QPoint(10, 10) << QPoint(640 - 180, 400 - 210);
}

void TstJendela::tengah()
{
    QFETCH(QList<InfoLayar>, layar);
    QFETCH(QPoint, kursor);
    QFETCH(QPoint, harap);
    QCOMPARE(posisiTengah(layar, kursor, QSize(360, 420)), harap);
}

void TstJendela::maksimalMengikutiJendela()
{
    QQuickWindow w;
    w.resize(360, 420);
    w.show();
    // Two controllers share one window. Each has to report the window's state, not a state of its
    // own, or the button sets would disagree after a toggle made through the other.
    KendaliJendela a, b;
    a.setWindow(&w);
    b.setWindow(&w);
    QVERIFY(!a.maximised());

    // A double click on a drag area toggles; every set of window buttons follows.
    a.toggleMaximise();
    QTRY_VERIFY(a.maximised());
    // Checked without another wait: once one controller has seen the change, the other must have
    // seen it too.
    QVERIFY(b.maximised());
    b.toggleMaximise();
    QTRY_VERIFY(!a.maximised());
    QVERIFY(!b.maximised());

    // Buttons that appear on an already maximised window ask it first.
    w.showMaximized();
    QTRY_VERIFY(a.maximised());
    KendaliJendela baru;
    baru.setWindow(&w);
    // No state change follows setWindow here, so a controller that only listened for later changes
    // would still report false.
    QVERIFY(baru.maximised());
}

void TstJendela::tataUtama_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("geometri");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("maksimal");

    // Work areas in logical pixels: the display less its taskbar, divided by the display scaling.
    QTest::newRow("1920x1080, taskbar") << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800) << QSize(1080, 640)
                                       << false;
    QTest::newRow("layar kedua, taskbar di atas") << QRect(1920, 40, 2560, 1400) << QRect(1920 + 640, 340, 1280, 800)
                                                  << QSize(1080, 640) << false;
    // The boundary case: an area of exactly the wanted size still counts as large enough, so the
    // window is not maximised.
    QTest::newRow("tepat 1280x800") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800) << QSize(1080, 640) << false;
    // One short dimension is enough to maximise. The height is cut from 800 to 728, while the
    // width still fits and is centred at (1366 - 1280) / 2 = 43.
    QTest::newRow("1366x768, taskbar") << QRect(0, 0, 1366, 728) << QRect(43, 0, 1280, 728) << QSize(1080, 640)
                                      << true;
    QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << QSize(1080, 640) << true;
    // 1366 x 728 divided by 1.25 is about 1093 x 582. The minimum is limited per dimension: 1080
    // still fits the width, but 640 drops to 582, since a minimum larger than the area would force
    // the window off the display.
    QTest::newRow("1366x768 125%, taskbar") << QRect(0, 0, 1093, 582) << QRect(0, 0, 1093, 582) << QSize(1080, 582)
                                           << true;
    QTest::newRow("1920x1080 150%") << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << QSize(1080, 640) << true;
    QTest::newRow("1280x720 150%") << QRect(0, 0, 853, 480) << QRect(0, 0, 853, 480) << QSize(853, 480) << true;
}

void TstJendela::tataUtama()
{
    QFETCH(QRect, area);
    QFETCH(QRect, geometri);
    QFETCH(QSize, minimum);
    QFETCH(bool, maksimal);
    // The leading :: is needed because the member function of the same name hides the free
    // function under test.
    const TataJendela t = ::tataUtama(area);
    QCOMPARE(t.geometri, geometri);
    QCOMPARE(t.minimum, minimum);
    QCOMPARE(t.maksimal, maksimal);
    // Holds for every row whatever the expected numbers are: the normal geometry never leaves the
    // work area, even when the window is to be maximised.
    QVERIFY(area.contains(t.geometri));
}

void TstJendela::dalamArea_data()
{
    QTest::addColumn<QRect>("jendela");
    QTest::addColumn<QRect>("harap");

    QTest::newRow("sudah di dalam") << QRect(100, 50, 800, 500) << QRect(100, 50, 800, 500);
    // Only the position changes when the size fits: y goes from -36 to 0, which brings the top of
    // the window back into reach.
    QTest::newRow("kepala di atas layar") << QRect(43, -36, 1280, 700) << QRect(43, 0, 1280, 700);
    // Pushed back from the far edges: 1366 - 800 = 566 and 728 - 500 = 228.
    QTest::newRow("lewat kanan bawah") << QRect(900, 500, 800, 500) << QRect(566, 228, 800, 500);
    // Too large in both dimensions, so the size is cut to the area, which leaves (0, 0) as the
    // only position.
    QTest::newRow("lebih besar dari layar") << QRect(-118, -116, 1600, 1000) << QRect(0, 0, 1366, 728);
}

void TstJendela::dalamArea()
{
    QFETCH(QRect, jendela);
    QFETCH(QRect, harap);
    QCOMPARE(::dalamArea(jendela, QRect(0, 0, 1366, 728)), harap);
}

void TstJendela::langkahKibor_data()
{
    QTest::addColumn<bool>("ubahUkuran");
    QTest::addColumn<QList<int>>("kunci");
    QTest::addColumn<QRect>("harap");
    QTest::addColumn<Qt::Edges>("tepi");

    // A 1100 x 650 window at (100, 40) on a 1366 x 728 area; 10 pixels a key; minimum 1080 x 640.
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    QTest::newRow("geser kiri") << false << QList<int>{L, L} << QRect(80, 40, 1100, 650) << Qt::Edges();
    // Six steps up would give y = 40 - 60 = -20; the move stops at 0 and the height is kept.
    QTest::newRow("geser tidak keluar layar") << false << QList<int>{U, U, U, U, U, U} << QRect(100, 0, 1100, 650)
                                              << Qt::Edges();
    // The first arrow both picks the edge and moves it, so two presses widen the window by 20, not
    // 10.
    QTest::newRow("ukuran: kanan lalu kanan") << true << QList<int>{R, R} << QRect(100, 40, 1120, 650)
                                              << Qt::Edges(Qt::RightEdge);
    // Once the right edge is held, Left moves that edge back instead of picking the left one: the
    // width goes 1110, 1100, 1090 and x stays at 100.
    QTest::newRow("ukuran: tepi kanan dipegang, kiri mengecil") << true << QList<int>{R, L, L}
                                                                << QRect(100, 40, 1090, 650) << Qt::Edges(Qt::RightEdge);
    // Left takes the left edge (x 90, width 1110), then three Rights push it in to x 120 and width
    // 1080, exactly the minimum. The right side stays at 1200 throughout.
    QTest::newRow("ukuran: tidak di bawah minimum") << true << QList<int>{L, R, R, R} << QRect(120, 40, 1080, 650)
                                                    << Qt::Edges(Qt::LeftEdge);
    // Edges on different axes add up, so Up then Left holds the corner and each press grows only
    // its own dimension.
    QTest::newRow("ukuran: sudut kiri atas") << true << QList<int>{U, L} << QRect(90, 30, 1110, 660)
                                             << Qt::Edges(Qt::TopEdge | Qt::LeftEdge);
    // Five steps would give a height of 700 and a bottom at 740; it stops at the area's 728, so
    // the height is 728 - 40 = 688.
    QTest::newRow("ukuran: bawah berhenti di tepi layar") << true << QList<int>{D, D, D, D, D}
                                                          << QRect(100, 40, 1100, 688) << Qt::Edges(Qt::BottomEdge);
}

void TstJendela::langkahKibor()
{
    QFETCH(bool, ubahUkuran);
    QFETCH(QList<int>, kunci);
    QFETCH(QRect, harap);
    QFETCH(Qt::Edges, tepi);
    QRect g(100, 40, 1100, 650);
    // Starts empty and is updated by each call. It carries the held edges from key to key;
    // resetting it inside the loop would let every arrow pick an edge anew.
    Qt::Edges dipegang;
    for (int k : kunci)
        g = ::langkahKibor(g, ubahUkuran, dipegang, k, 10, QSize(1080, 640), QRect(0, 0, 1366, 728));
    QCOMPARE(g, harap);
    QCOMPARE(dipegang, tepi);
}

namespace {

// The displays of this test (see main): a laptop left, a large monitor right.
QScreen *layar(int i)
{
    // value() gives null for an index out of range instead of asserting; main sets up exactly the
    // indexes 0 and 1.
    return QGuiApplication::screens().value(i);
}

bool dalam(const QWindow &w)
{
    // Measured against the display the window is on now, so after a move between displays the
    // result depends on Qt having updated screen().
    return w.screen()->availableGeometry().contains(w.geometry());
}

} // namespace

void TstJendela::splashDalamLayar()
{
    QCursor::setPos(layar(0)->geometry().center());
    QQuickWindow w;
    pasangSplash(&w, QSize(360, 800));
    // Taller than the laptop's 728: no larger than the display, centred, fixed.
    QCOMPARE(w.geometry(), QRect(503, 0, 360, 728));
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

void TstJendela::utamaTetapDalamLayar()
{
    QCursor::setPos(layar(0)->geometry().center());
    QQuickWindow w;
    w.setFlags(Qt::Window | Qt::FramelessWindowHint);
    w.resize(360, 420);
    w.show();
    pasangUtama(&w);
    // The laptop's 728 is less than the wanted height of 800, so the window has to start
    // maximised, as in the matching tataUtama row.
    QTRY_VERIFY(w.windowStates() & Qt::WindowMaximized);
    QVERIFY(dalam(w));
    QCOMPARE(w.minimumSize(), QSize(1080, 640));

    // A window restored from maximised to a place it no longer fits comes back inside.
    w.showNormal();
    QTRY_VERIFY(!(w.windowStates() & Qt::WindowMaximized));
    // Gives the window a normal geometry larger than the display before maximising it, so that the
    // next showNormal has an unsuitable place to return to. The waits between the steps let each
    // state settle before the next is requested.
    w.setGeometry(-118, -116, 1600, 1000);
    w.showMaximized();
    QTRY_VERIFY(w.windowStates() & Qt::WindowMaximized);
    w.showNormal();
    QTRY_VERIFY(!(w.windowStates() & Qt::WindowMaximized));
    QTRY_VERIFY2(dalam(w), qPrintable(u"%1,%2 %3x%4"_s.arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
}

void TstJendela::pindahLayar()
{
    QCursor::setPos(layar(1)->geometry().center());
    QQuickWindow w;
    w.setFlags(Qt::Window | Qt::FramelessWindowHint);
    w.resize(360, 420);
    w.show();
    pasangUtama(&w);
    QCOMPARE(w.screen(), layar(1));
    QVERIFY(!(w.windowStates() & Qt::WindowMaximized));
    // The monitor's 1920 x 1080 has room for the full wanted size, so nothing is cut here.
    QCOMPARE(w.size(), QSize(1280, 800));

    // Moved onto the smaller display, it shrinks to fit there.
    w.setGeometry(QRect(QPoint(200, 0), w.size()));
    QTRY_COMPARE(w.screen(), layar(0));
    QTRY_VERIFY2(dalam(w), qPrintable(u"%1,%2 %3x%4"_s.arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
}

namespace {

QString fokus(QQuickWindow *w)
{
    // Names the focused item by its accessible name, so the test follows the focus by label and
    // also checks that the label is exposed.
    return infoAksesibel(w->activeFocusItem()).nama;
}

} // namespace

// The application's own window, driven by keys only: Alt+Space, arrows, Enter and Escape.
void TstJendela::menuJendelaDenganKibor()
{
    // Declared before the application, so the folder is deleted only after the application has
    // been destroyed.
    QTemporaryDir data;
    localstore::setDirektoriData(data.path());
    // Keeps the update check on the local machine, away from any real host.
    config::setUpdateUrl(QUrl(u"http://127.0.0.1:9/update/version.json"_s));
    QCursor::setPos(layar(0)->geometry().center());
    Aplikasi::siapkanProses();
    Aplikasi aplikasi(std::make_unique<PreferensiMemori>());
    QVERIFY(aplikasi.muat());
    // Yields no stored session, so the start ends at the login form, whose Username field must
    // have the focus below.
    aplikasi.bootstrap().setPemuatSesi([]() -> QCoro::Task<std::optional<UserSession>> { co_return std::nullopt; });
    QQuickWindow *w = aplikasi.window();
    Bootstrap::siapkanSplash(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // Runs the event loop until the coroutine has finished, so the switch from splash to
    // application is complete before the checks.
    QCoro::waitFor(aplikasi.bootstrap()._keAplikasi());
    QTRY_VERIFY(w->windowStates() & Qt::WindowMaximized);
    QTRY_COMPARE(fokus(w), u"Username"_s);
    // Kept to prove later that a letter typed during a move did not reach this field.
    const QString kode = w->activeFocusItem()->property("text").toString();

    // Maximised: the menu opens on "Pulihkan".
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    auto *menu = w->findChild<QObject *>(u"menuJendela"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTRY_COMPARE(fokus(w), u"Pulihkan"_s);
    // A maximised window cannot be moved, so the entry is disabled; after the restore, the menu
    // opens on it instead.
    QVERIFY(!w->findChild<QObject *>(u"menuPindahkan"_s)->property("enabled").toBool());
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(!(w->windowStates() & Qt::WindowMaximized));
    QTRY_VERIFY(dalam(*w));
    QTRY_COMPARE(fokus(w), u"Username"_s);
    // The later geometry checks are relative to this restored rectangle. It needs at least 20
    // pixels free on its left, or the moves would stop at the display's edge.
    const QRect biasa = w->geometry();

    // Move: the arrows move it, Escape takes it back; typed keys reach no field meanwhile.
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QTRY_COMPARE(fokus(w), u"Pindahkan"_s);
    QTest::keyClick(w, Qt::Key_Return);
    // The hint shows that the move mode is active; arrows sent before that could go to the menu or
    // the form.
    QTRY_VERIFY(w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Left);
    QTRY_COMPARE(w->geometry(), biasa.translated(-20, 0));
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_COMPARE(w->geometry(), biasa);
    QVERIFY(!w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    QCOMPARE(w->activeFocusItem()->property("text").toString(), kode);

    // Move again and keep it with Enter.
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QTRY_COMPARE(fokus(w), u"Pindahkan"_s);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(!w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    QCOMPARE(w->geometry(), biasa.translated(-10, 0));

    // Size: the first Left takes the left edge; the window grows to the left.
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QTRY_COMPARE(fokus(w), u"Pindahkan"_s);
    QTest::keyClick(w, Qt::Key_Down);
    QTRY_COMPARE(fokus(w), u"Ubah Ukuran"_s);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(!w->findChild<QQuickItem *>(u"petunjukKibor"_s)->isVisible());
    // Of the 20 pixels in x, 10 come from the move kept above and 10 from this resize; only the
    // resize adds to the width, so the right side stays where the move left it.
    QCOMPARE(w->geometry(), QRect(biasa.x() - 20, biasa.y(), biasa.width() + 10, biasa.height()));

    // Maximise from the menu, by its place in the list.
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    QTRY_COMPARE(fokus(w), u"Pindahkan"_s);
    // Three steps down from "Pindahkan" reach "Maksimalkan", so adding or reordering menu entries
    // changes this count.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w, Qt::Key_Down);
    QTRY_COMPARE(fokus(w), u"Maksimalkan"_s);
    QTest::keyClick(w, Qt::Key_Return);
    QTRY_VERIFY(w->windowStates() & Qt::WindowMaximized);
    // The setting is process-wide and would otherwise keep naming a folder that is deleted when
    // this function returns.
    localstore::setDirektoriData(QString());
}

int main(int argc, char **argv)
{
    // Two displays of the offscreen platform: a 1366 x 728 laptop work area and a monitor beside it.
    // Beside the working folder and named relatively: the platform's options are split at ':',
    // which a Windows path has after its drive letter.
    QTemporaryDir dir(QDir::current().filePath(u"layar-XXXXXX"_s));
    const QString berkas = QDir::current().relativeFilePath(dir.filePath(u"layar.json"_s));
    QFile f(berkas);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // The monitor starts at x 1366, where the laptop ends, so the two touch without overlapping.
    // Their order matters: layar(0) is the laptop and layar(1) the monitor.
    f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 728, "logicalDpi": 96},
                            {"name": "monitor", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})");
    // Closing flushes the text to disk before the platform plugin reads it.
    f.close();
    // Has to be set before QGuiApplication is constructed, since the constructor loads the
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + berkas.toLocal8Bit());
    QGuiApplication app(argc, argv);
    TstJendela t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_jendela.moc"
