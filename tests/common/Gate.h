#pragma once
// A moment one thread stops at until the test lets it go on: the test learns that the thread is
// there, does what must happen meanwhile, and opens the gate. Every wait has the event limit.

#include "tests/common/WaitLimits.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testenv {

class Gate {
public:
    // On the thread that stops: tells it is here and waits until the gate is open.
    void Reach() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::milliseconds(kEventLimitMs), [this] { return m_open; });
    }
    // False when no thread came within the limit.
    bool WaitReached() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kEventLimitMs), [this] { return m_reached; });
    }
    bool Reached() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reached;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool IsOpen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false, m_open = false;
};

}  // namespace testenv
