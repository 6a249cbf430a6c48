#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>

/// @brief The clock and the pause the screens wait with; tests put a recording one in place.
struct Jam
{
    std::function<qint64()> sekarangMs;
    std::function<QCoro::Task<>(std::chrono::milliseconds)> tidur;

    [[nodiscard]] static Jam nyata();
};
