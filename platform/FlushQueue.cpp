#include "platform/FlushQueue.h"
#include "platform/UnnamedFile.h"

namespace platform {

FlushQueue::~FlushQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FlushQueue::Hand(int fd) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({fd, std::nullopt});
        ++m_unflushed;
    }
    // Started by the thread that copies, it runs at that thread's priority.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Work(); });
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
    return error;
}

void FlushQueue::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_unflushed > 0 || m_stopping; });
        if (m_unflushed == 0)
            return;
        const size_t next = m_entries.size() - m_unflushed;
        const int fd = m_entries[next].fd;
        lock.unlock();
        const int error = FlushBeforeName(fd);
        lock.lock();
        // Entries only leave from the front once flushed, so this one kept its place.
        m_entries[m_entries.size() - m_unflushed].error = error;
        --m_unflushed;
        m_changed.notify_all();
    }
}

}  // namespace platform
