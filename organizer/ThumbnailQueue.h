#pragma once
// The file list's picture makers: a small pool of worker threads (one a core) that make row
// pictures and texts off the GUI thread. Rows in view are asked for first; the rest of the
// folder follows behind them. Finished rows come back to the GUI thread as queued calls, each
// carrying its path and the generation it was asked for, so a result for a folder that is no
// longer shown is dropped.

#include "core/files/MessageSink.h"
#include "organizer/RowPicture.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Lowers the calling thread to the priority every picture maker runs at, below the program's.
void LowerToPictureMakerPriority();

class CThumbnailQueue : public QObject {
public:
    using Delivery = std::function<void(RowPictureResult&)>;

    // `deliver` runs on the GUI thread; `skin` may be null (no folder pictures).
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
    // Queues a job at the front for a file that changed since it was last asked for: it is made
    // again even while an older make of it is under way or on its way to the GUI thread.
    void PushChangedFile(RowPictureJob job);
    // Jobs queued and not yet started.
    size_t Waiting() const;
    // True while no job waits and no worker is busy.
    bool Idle() const;

private:
    void StartWorkers();
    void Work();
    // These four are called with m_lock held.
    bool IsUnderWay(const std::string& path) const;
    bool IsAtTheFront(const std::string& path) const;
    void PushToTheFront(RowPictureJob job);
    void EndMaking(const std::string& path, uint64_t generation);
    // Starts the workers with the first job and wakes one.
    void Wake();

    Delivery m_deliver;
    CSkinArchive* m_skin;
    CLogSink m_sink;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<RowPictureJob> m_urgent;
    std::deque<RowPictureJob> m_behind;
    int m_busy = 0;
    // The path and generation of each job a worker is making or whose result is on its way to
    // the GUI thread.
    std::vector<std::pair<std::string, uint64_t>> m_making;
    bool m_stopping = false;
    uint64_t m_generation = 1;
    const int m_workerCount;
    std::vector<std::thread> m_workers;
};
