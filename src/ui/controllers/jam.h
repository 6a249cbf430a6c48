#pragma once

#include <QDateTime>

#include <QCoroTask>

#include <chrono>
#include <functional>

/// @brief The clock and the pause the screens wait with; tests put a recording one in place.
struct Jam
{
    std::function<qint64()> sekarangMs;
    /// The wall-clock time, local; for what follows the calendar.
    std::function<QDateTime()> kini;
    std::function<QCoro::Task<>(std::chrono::milliseconds)> tidur;

    [[nodiscard]] static Jam nyata();
};
