#include "platform/FlushQueue.h"
#include "platform/UnnamedFile.h"

#include <system_error>

namespace platform {

FlushQueue::~FlushQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void FlushQueue::Hand(int fd) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({fd, std::nullopt});
        // A thread for each file waiting for its flush to begin, as many as there may be: started
        // by the thread that copies, each runs at that thread's priority. A thread that cannot
        // be started leaves the file to those there are (the first always is).
        const uint64_t waiting = m_taken + m_entries.size() - m_started;
        if (waiting > m_idle && m_threads.size() < kMostAtOnce) {
            try {
                m_threads.emplace_back([this] { Work(); });
                ++m_idle;
            } catch (const std::system_error&) {
                if (m_threads.empty())
                    throw;
            }
        }
    }
    m_changed.notify_all();
}

std::optional<int> FlushQueue::TakeOldest(bool wait) {
    std::unique_lock lock(m_mutex);
    if (wait)
        m_changed.wait(lock, [this] { return m_entries.empty() || m_entries.front().error.has_value(); });
    if (m_entries.empty() || !m_entries.front().error)
        return std::nullopt;
    const int error = *m_entries.front().error;
    m_entries.pop_front();
    ++m_taken;
    return error;
}

void FlushQueue::Work() {
    std::unique_lock lock(m_mutex);
    const auto waiting = [this] { return m_started < m_taken + m_entries.size(); };
    for (;;) {
        m_changed.wait(lock, [&] { return waiting() || m_stopping; });
        if (!waiting())
            return;
        const uint64_t mine = m_started++;
        --m_idle;
        const int fd = m_entries[mine - m_taken].fd;
        lock.unlock();
        const int error = FlushBeforeName(fd);
        lock.lock();
        // A result is taken only once its flush is over, so this entry kept its place.
        m_entries[mine - m_taken].error = error;
        ++m_idle;
        m_changed.notify_all();
    }
}

}  // namespace platform
