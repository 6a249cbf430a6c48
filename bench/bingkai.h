#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <vector>

// Keystrokes measured as the user sees them: from the key until the window has swapped the frame
// that shows its outcome (the key event itself is handled at once; the frame is what one waits for).
namespace bingkai {

/// One key (a character, or Backspace for a null QChar) into the window's focused item.
inline double ketik(QQuickWindow *w, QChar c)
{
    QTest::qWait(30); // typing pace: what the last key started has settled
    std::atomic<bool> tergambar = false;
    const auto sambung =
        QObject::connect(w, &QQuickWindow::frameSwapped, w, [&] { tergambar = true; }, Qt::DirectConnection);
    QElapsedTimer t;
    t.start();
    if (c.isNull())
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        QTest::keyClick(w, c.toLatin1());
    // A key that changes nothing else (a trailing space) still moves the caret the user sees; the
    // benchmarks keep the caret from blinking, so that frame is asked for here.
    w->update();
    while (!tergambar && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(sambung);
    return ms;
}

/// Types `teks` key by key and deletes it again; each key until drawn.
inline std::vector<double> ketikDanHapus(QQuickWindow *w, const QString &teks)
{
    std::vector<double> ms;
    for (const QChar c : teks)
        ms.push_back(ketik(w, c));
    for (qsizetype i = 0; i < teks.size(); ++i)
        ms.push_back(ketik(w, QChar()));
    return ms;
}

/// Frames the window swaps in `ms` with nothing typed: more than none means something else keeps
/// drawing, and the keystroke figures would end at its frames instead.
inline int bingkaiSelama(QQuickWindow *w, int ms)
{
    std::atomic<int> n = 0;
    const auto sambung = QObject::connect(w, &QQuickWindow::frameSwapped, w, [&] { ++n; }, Qt::DirectConnection);
    QTest::qWait(ms);
    QObject::disconnect(sambung);
    return n;
}

struct Ringkas
{
    double median = 0, p90 = 0, p95 = 0, maks = 0;
};

inline Ringkas ringkas(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return {};
    const auto persentil = [&](size_t p) { return ms[std::min(ms.size() - 1, ms.size() * p / 100)]; };
    return {ms[ms.size() / 2], persentil(90), persentil(95), ms.back()};
}

} // namespace bingkai
