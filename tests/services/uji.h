#pragma once

#include <QCoreApplication>
#include <QFuture>

/// Waits for a future while the event loop runs, so queued notifications arrive meanwhile.
template<typename T>
T tunggu(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if constexpr (std::is_void_v<T>)
        f.waitForFinished(); // rethrows a failure
    else
        return f.result();
}
