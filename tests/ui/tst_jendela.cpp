/*
 * Checks the centring of a window with plain screen data, and the maximised state with a real
 * window. posisiTengah() takes screens, cursor and size as arguments, so no such displays need to
 * exist. Several KendaliJendela objects share one window and must agree on its state whichever of
 * them changed it.
 */
#include "jendela.h"

#include <QQuickWindow>
#include <QTest>

class TstJendela : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tengah_data();
    void tengah();
    void maksimalMengikutiJendela();
};

void TstJendela::tengah_data()
{
    QTest::addColumn<QList<InfoLayar>>("layar");
    QTest::addColumn<QPoint>("kursor");
    QTest::addColumn<QPoint>("harap");

    // The work area is 40 pixels shorter than the display: its centre is (960, 520), which puts
    // the window at (780, 310).
    const InfoLayar kiri{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true};
    const InfoLayar kanan{QRect(1920, 0, 2560, 1440), QRect(1920, 40, 2560, 1400), false};
    const QList<InfoLayar> dua{kiri, kanan};
    // Window 360 x 420; the work area, not the full display, is what counts.
    QTest::newRow("kursor di layar utama") << dua << QPoint(100, 100) << QPoint(960 - 180, 520 - 210);
    // The work area's own offset counts too: x = 1920 + 1280 - 180 = 3020, y = 40 + 700 - 210 =
    // 530.
    QTest::newRow("kursor di layar kedua") << dua << QPoint(2500, 700) << QPoint(1920 + 1280 - 180, 40 + 700 - 210);
    // The main screen is listed second, so simply taking the first one would fail.
    QTest::newRow("kursor di luar semua: layar utama") << QList<InfoLayar>{kanan, kiri} << QPoint(-50, -50)
                                                        << QPoint(960 - 180, 520 - 210);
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
    KendaliJendela a, b;
    a.setWindow(&w);
    b.setWindow(&w);
    QVERIFY(!a.maximised());

    // A double click on a drag area toggles; every set of window buttons follows.
    a.toggleMaximise();
    QTRY_VERIFY(a.maximised());
    QVERIFY(b.maximised());
    b.toggleMaximise();
    QTRY_VERIFY(!a.maximised());
    QVERIFY(!b.maximised());

    // Buttons that appear on an already maximised window ask it first.
    w.showMaximized();
    QTRY_VERIFY(a.maximised());
    KendaliJendela baru;
    baru.setWindow(&w);
    QVERIFY(baru.maximised());
}

QTEST_MAIN(TstJendela)
#include "tst_jendela.moc"
