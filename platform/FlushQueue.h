#pragma once
// Puts open files on the disk on threads of its own while the caller goes on writing the next
// ones: a copy of many files then takes what the disk takes, not the disk's time and the
// copying's one after the other. Several files are flushed at once: a flush waits mostly for the
// disk to confirm that what it was sent is kept, and flushes that wait together share that
// confirmation, where one after the other each waited for its own. The results are taken in the
// order the files were handed in, whichever flush ends first. A file is flushed as
// FlushBeforeName flushes it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class FlushQueue {
public:
    FlushQueue() = default;
    // Waits for every file handed in to be flushed.
    ~FlushQueue();
    FlushQueue(const FlushQueue&) = delete;
    FlushQueue& operator=(const FlushQueue&) = delete;

    // Flushes `fd`, at the latest once the files handed in before it are under way. The caller
    // keeps it open until it has taken its result.
    void Hand(int fd);
    // The result of the oldest file whose result was not taken yet: 0 or the flush's errno. With
    // `wait` it waits for the flush; without, it answers nothing while the flush goes on.
    std::optional<int> TakeOldest(bool wait);

    // How many files are flushed at once at most. Two took most of the gain; with four the
    // disk's queue grew deep enough that the program's window, beside busy programs, waited
    // behind it longer than anything else on the machine did.
    static constexpr size_t kMostAtOnce = 2;

private:
    void Work();

    struct Entry {
        int fd;
        std::optional<int> error;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;  // every file whose result was not taken, oldest first
    uint64_t m_taken = 0;         // results taken so far: the front entry's number
    uint64_t m_started = 0;       // files a flush began for, from the first handed in
    size_t m_idle = 0;            // threads without a file to flush
    bool m_stopping = false;
    std::vector<std::thread> m_threads;  // started as the files come, kMostAtOnce at most
};

}  // namespace platform
