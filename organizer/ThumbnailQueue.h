#pragma once
// The file list's picture makers: a small pool of worker threads (one a core) that make row
// pictures and texts off the GUI thread. Rows in view are asked for first; the rest of the
// folder follows behind them. Finished rows come back to the GUI thread through a hand-off that
// never has it free what a worker allocated (core/ui/BackgroundHandOff.h), each carrying its path
// and the generation it was asked for, so a result for a folder that is no longer shown is
// dropped. The GUI thread never waits for a worker: a worker, running at a lower priority, may be
// kept off a core for long on a busy desktop. What the GUI thread hands over waits in its own
// inbox until the workers' lock is free, and the workers are woken through a counter, not a
// condition variable, whose broadcast waits until the workers it woke before have run.

#include "core/files/MessageSink.h"
#include "core/ui/BackgroundHandOff.h"
#include "organizer/RowPicture.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CThumbnailQueue : public QObject {
public:
    using Delivery = std::function<void(const RowPictureResult&)>;

    // `deliver` runs on the GUI thread and copies what it keeps of the result (a worker frees
    // it); `skin` may be null (no folder pictures).
    CThumbnailQueue(Delivery deliver, CSkinArchive* skin, int workers = 0);
    ~CThumbnailQueue() override;

    // Forgets every job not started yet and starts a new generation; results of older ones
    // are dropped on arrival.
    uint64_t Restart();
    uint64_t Generation() const { return m_generation; }

    // Queues a job of the current generation: urgent ones (rows in view) before all others.
    // Called on the thread that made the queue, which the first call gives its workers.
    // An urgent job for a path already waiting behind is moved to the front instead; one for a
    // path already at the front, being made or on its way back in this generation is dropped.
    void Push(RowPictureJob job, bool urgent);
    // Queues jobs of the current generation behind all others, under one lock: a folder of a
    // thousand rows pushed one by one would meet the busy workers at the lock a thousand times.
    void PushBehind(std::vector<RowPictureJob> jobs);
    // Queues a job at the front for a file that changed since it was last asked for: it is made
    // again even while an older make of it is under way or on its way to the GUI thread.
    void PushChangedFile(RowPictureJob job);
    // True while no job waits and no worker is busy. For tests: it waits for the workers' lock.
    bool Idle() const;
    // For tests: the workers' lock, taken on the calling thread (not the queue's own) as a worker
    // takes it, so that what the queue's thread hands over meanwhile waits for it.
    std::unique_lock<std::mutex> HoldWorkersLock() const { return std::unique_lock<std::mutex>(m_lock); }

private:
    enum class Hand { kUrgent, kBehind, kChanged };
    // Hands the inbox over when the lock is free now, else a moment later.
    void HandOver();
    // Called with m_lock held: what the GUI thread queued and ended meanwhile; true when it
    // queued a job.
    bool TakeInbox() const;
    void StartWorkers();
    void Work();
    // On the GUI thread: a worker's result.
    void TakeResult(const RowPictureResult& result);
    // These four are called with m_lock held.
    bool IsUnderWay(const std::string& path) const;
    bool IsAtTheFront(const std::string& path) const;
    void PushToTheFront(RowPictureJob job) const;
    void EndMaking(const std::string& path, uint64_t generation) const;
    // Starts the workers with the first job and wakes them.
    void Wake();
    // Wakes the workers; never waits.
    void WakeWorkers() const;

    Delivery m_deliver;
    CSkinArchive* m_skin;
    CLogSink m_sink;
    mutable std::mutex m_lock;
    // Counts the wake-ups: a worker with nothing to do waits for it to change.
    mutable std::atomic<uint32_t> m_wakeups{0};
    // Under m_lock (mutable: the inbox is handed over by the const questions too).
    mutable std::deque<RowPictureJob> m_urgent;
    mutable std::deque<RowPictureJob> m_behind;
    int m_busy = 0;
    // The path and generation of each job a worker is making or whose result is on its way to
    // the GUI thread.
    mutable std::vector<std::pair<std::string, uint64_t>> m_making;
    bool m_stopping = false;
    // Stamped on each job; a worker skips a job of an older one.
    std::atomic<uint64_t> m_generation{1};
    // The GUI thread's own: jobs and delivered makes not yet handed over, and the cleared
    // generation whose waiting jobs are still to go.
    mutable std::vector<std::pair<RowPictureJob, Hand>> m_inbox;
    mutable std::vector<std::pair<std::string, uint64_t>> m_ended;
    mutable bool m_clearWaiting = false;
    QTimer m_retry;
    CBackgroundHandOff<RowPictureResult> m_results;
    const int m_workerCount;
    std::vector<std::thread> m_workers;
};
