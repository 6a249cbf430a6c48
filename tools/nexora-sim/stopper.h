#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sim {

// Lets delayed and throttled answers give up at once when the server stops,
// so that SIGTERM does not wait for a slow download to finish.
class Stopper
{
public:
    // False when the server is stopping.
    bool sleepFor(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(m_mutex);
        return !m_cv.wait_for(lock, duration, [this] { return m_stopped; });
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_cv.notify_all();
    }

    bool stopped() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stopped = false;
};

} // namespace sim
