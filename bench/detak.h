#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// A 1 ms timer on the UI thread: the longest gap between its ticks is how long that thread could
// not answer, for whatever reason (its own work, or the system giving the processor elsewhere).
class Detak
{
public:
    Detak()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 kini = m_jam.nsecsElapsed();
            m_terlama = std::max(m_terlama, kini - m_terakhir);
            m_terakhir = kini;
        });
    }
    void mulai()
    {
        m_terakhir = 0;
        m_terlama = 0;
        m_jam.start();
        m_timer.start();
    }
    void berhenti() { m_timer.stop(); }
    /// The longest gap in milliseconds.
    [[nodiscard]] double terlamaMs() const { return m_terlama / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_jam;
    qint64 m_terakhir = 0;
    qint64 m_terlama = 0;
};
