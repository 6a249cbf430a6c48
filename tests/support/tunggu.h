#pragma once

#include <QCoreApplication>
#include <QFuture>

#include <QCoroTask>
#include <QHash>

#include <exception>
#include <optional>

// QCoro::waitFor never returns when the task throws; these wait while the event loop runs and
// hand a failure on to the caller.

/// Waits for a future while the event loop runs, so queued notifications arrive meanwhile.
template<typename T>
T tunggu(QFuture<T> f)
{
    while (!f.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // What the job posted to this thread before it finished (e.g. a revision count) arrives too.
    QCoreApplication::processEvents();
    if constexpr (std::is_void_v<T>)
        f.waitForFinished(); // rethrows a failure
    else
        return f.result();
}

namespace uji_detail {

template<typename T>
QCoro::Task<> jalankan(QCoro::Task<T> task, std::optional<T> &hasil, std::exception_ptr &galat, bool &selesai)
{
    try {
        T v = co_await std::move(task);
        hasil.emplace(std::move(v));
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
}

inline QCoro::Task<> jalankanVoid(QCoro::Task<> task, std::exception_ptr &galat, bool &selesai)
{
    try {
        co_await std::move(task);
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
}

} // namespace uji_detail

/// Runs a task to its end, giving back its result or rethrowing its failure.
template<typename T>
T tunggu(QCoro::Task<T> &&task)
{
    std::exception_ptr galat;
    bool selesai = false;
    if constexpr (std::is_void_v<T>) {
        auto t = uji_detail::jalankanVoid(std::move(task), galat, selesai);
        while (!selesai)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (galat)
            std::rethrow_exception(galat);
    } else {
        std::optional<T> hasil;
        auto t = uji_detail::jalankan(std::move(task), hasil, galat, selesai);
        while (!selesai)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (galat)
            std::rethrow_exception(galat);
        return std::move(*hasil);
    }
}
