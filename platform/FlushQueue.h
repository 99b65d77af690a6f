#pragma once
// Puts open files on the disk on a thread of its own, one after the other in the order they
// were handed in, while the caller goes on writing the next ones: a copy of many files then
// takes what the disk takes, not the disk's time and the copying's one after the other. A file
// is flushed as FlushBeforeName flushes it.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

class FlushQueue {
public:
    FlushQueue() = default;
    // Waits for every file handed in to be flushed.
    ~FlushQueue();
    FlushQueue(const FlushQueue&) = delete;
    FlushQueue& operator=(const FlushQueue&) = delete;

    // Flushes `fd` after every file handed in before it. The caller keeps it open until it has
    // taken its result.
    void Hand(int fd);
    // The result of the oldest file whose result was not taken yet: 0 or the flush's errno. With
    // `wait` it waits for the flush; without, it answers nothing while the flush goes on.
    std::optional<int> TakeOldest(bool wait);

private:
    void Work();

    struct Entry {
        int fd;
        std::optional<int> error;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;  // the flushed first, then those still waiting
    size_t m_unflushed = 0;       // the entries at the back still waiting
    bool m_stopping = false;
    std::thread m_thread;  // started with the first file
};

}  // namespace platform
