/*
 * Supplies real time through three replaceable functions: elapsed milliseconds, local date and
 * time, and a coroutine pause.
 */
#include "jam.h"

#include <QElapsedTimer>

#include <QCoroTimer>

Jam Jam::nyata()
{
    Jam j;
    j.sekarangMs = [] {
        // Counted from the first call, so only differences between readings mean anything.
        static QElapsedTimer t = [] {
            QElapsedTimer e;
            e.start();
            return e;
        }();
        return t.elapsed();
    };
    j.kini = [] { return QDateTime::currentDateTime(); };
    j.tidur = [](std::chrono::milliseconds d) -> QCoro::Task<> {
        auto tidur = QCoro::sleepFor(d);
        co_await std::move(tidur);
    };
    return j;
}
