#pragma once
// Several workers each write a new form at once: a disk with room for one of them may have none
// for all. Once a file meets a want of room, the walk goes on one file at a time, and that file
// is tried once more, alone, before the user is told.

#include <atomic>
#include <mutex>
#include <shared_mutex>

class CRoomGate {
public:
    explicit CRoomGate(int workers) : m_severalWorkers(workers > 1) {}

    // Runs `handle`, which answers an outcome, beside the other workers; when it met a want of
    // room (`shortOfRoom`) while several workers ran, runs it again alone, and every later
    // file too.
    template <class Handle, class ShortOfRoom>
    auto Run(const Handle& handle, const ShortOfRoom& shortOfRoom) {
        if (!m_oneAtATime.load()) {
            auto outcome = [&] {
                std::shared_lock beside(m_gate);
                return handle();
            }();
            if (!m_severalWorkers || !shortOfRoom(outcome))
                return outcome;
            m_oneAtATime = true;
        }
        std::unique_lock alone(m_gate);
        return handle();
    }

private:
    const bool m_severalWorkers;
    std::atomic<bool> m_oneAtATime = false;
    std::shared_mutex m_gate;
};
