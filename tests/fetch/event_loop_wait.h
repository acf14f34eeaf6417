// Waiting in tests while the main thread's event loop keeps running (completions, timers).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>

namespace zelora::test {

// Runs the main thread's event loop until the condition holds or the time is up.
template<typename Condition>
bool processEventsUntil(Condition condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void processEventsFor(std::chrono::milliseconds duration)
{
    processEventsUntil([] { return false; }, duration);
}

} // namespace zelora::test
