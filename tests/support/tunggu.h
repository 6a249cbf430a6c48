#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>

#include <QCoroTask>
#include <QHash>

#include <exception>
#include <optional>

// QCoro::waitFor never returns when the task throws; these wait while the event loop runs and
// hand a failure on to the caller. They wait in an event loop that sleeps until something happens,
// as the application does: calling processEvents() over and over would keep a core busy and
// crowd out the threads being waited for.

/// Waits for a future while the event loop runs, so queued notifications arrive meanwhile.
template<typename T>
T tunggu(QFuture<T> f)
{
    if (!f.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> w;
        QObject::connect(&w, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        w.setFuture(f);
        if (!f.isFinished())
            loop.exec();
    }
    // What the job posted to this thread before it finished (e.g. a revision count) arrives too.
    QCoreApplication::processEvents();
    if constexpr (std::is_void_v<T>)
        f.waitForFinished(); // rethrows a failure
    else
        return f.result();
}

namespace uji_detail {

template<typename T>
QCoro::Task<> jalankan(QCoro::Task<T> task, std::optional<T> &hasil, std::exception_ptr &galat, bool &selesai,
                       QEventLoop &loop)
{
    try {
        T v = co_await std::move(task);
        hasil.emplace(std::move(v));
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
    loop.quit();
}

inline QCoro::Task<> jalankanVoid(QCoro::Task<> task, std::exception_ptr &galat, bool &selesai, QEventLoop &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
    loop.quit();
}

} // namespace uji_detail

/// Runs a task to its end, giving back its result or rethrowing its failure.
template<typename T>
T tunggu(QCoro::Task<T> &&task)
{
    std::exception_ptr galat;
    bool selesai = false;
    QEventLoop loop;
    if constexpr (std::is_void_v<T>) {
        auto t = uji_detail::jalankanVoid(std::move(task), galat, selesai, loop);
        if (!selesai)
            loop.exec();
        if (galat)
            std::rethrow_exception(galat);
    } else {
        std::optional<T> hasil;
        auto t = uji_detail::jalankan(std::move(task), hasil, galat, selesai, loop);
        if (!selesai)
            loop.exec();
        if (galat)
            std::rethrow_exception(galat);
        return std::move(*hasil);
    }
}
