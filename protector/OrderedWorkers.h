#pragma once
// A few worker threads for jobs whose outcomes must be reported in the order the jobs were
// given: each job's work runs on a worker, its report on the thread that submits (progress
// windows and the log stay there), and reports never overtake each other. Without threads
// (one core, or none could be started) the work runs in place, so a job always runs.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class COrderedWorkers {
public:
    // `threads` of 1 or less runs every job on the submitting thread; more are started one per
    // submitted job until there are `threads`.
    explicit COrderedWorkers(int threads);
    // Waits for every job and runs the reports still pending.
    ~COrderedWorkers();
    COrderedWorkers(const COrderedWorkers&) = delete;
    COrderedWorkers& operator=(const COrderedWorkers&) = delete;

    // Queues the work; the report runs later on this thread, once the work and every earlier
    // job's report are done. Waits (running reports) while too many jobs are in flight, so a
    // large tree never queues more than the workers can hold in memory.
    void Submit(std::function<void()> work, std::function<void()> report);

    // Waits for every job and runs their reports.
    void Finish();

    // The threads a walk should use: the cores this process may run on, at least one.
    static int AvailableCores();

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> report;
        bool done = false;
    };

    void Work();
    // Starts one more thread while fewer than wanted run.
    void StartThreadIfWanted();
    // Runs the reports of the finished jobs at the head; with `wait`, waits for the head first.
    void ReportFinished(bool wait);

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Job>> m_queued;   // not yet taken by a worker
    std::deque<std::shared_ptr<Job>> m_inOrder;  // every job not yet reported
    std::vector<std::thread> m_threads;  // started as the jobs come
    size_t m_wantedThreads = 0;
    size_t m_maxInFlight = 1;
    bool m_stopping = false;
};
