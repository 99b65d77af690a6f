#pragma once
// Work whose outcome the window shows and where only the latest asked counts: the preview of the
// photo selected now, not of the ones passed over on the way to it. Each job runs on one worker
// thread while the window goes on answering; a job asked while another runs waits for it and
// takes the place of any other still waiting; a job's outcome is applied on the GUI thread only
// when no later job was asked meanwhile, so a slow old one never overwrites a newer one. The user
// looks for the outcome: the worker keeps the program's priority.

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CLatestOnWorker {
public:
    // Runs on the worker and answers what to apply on the GUI thread (may be empty).
    using Job = std::function<std::function<void()>()>;

    CLatestOnWorker() = default;  // on the GUI thread
    // Waits for the job under way; nothing is applied afterwards.
    ~CLatestOnWorker();
    CLatestOnWorker(const CLatestOnWorker&) = delete;
    CLatestOnWorker& operator=(const CLatestOnWorker&) = delete;

    void Ask(Job job);
    // Nothing asked so far is applied.
    void Forget();
    // A job was asked whose outcome is neither applied nor dropped yet.
    bool Pending() const { return m_settled != m_asked; }

private:
    void Work();

    QObject m_receiver;  // the GUI thread's end: what was posted to it goes with it
    // The GUI thread's own: the number of the latest job asked, and of the last one settled.
    uint64_t m_asked = 0, m_settled = 0;

    std::mutex m_lock;
    std::condition_variable m_wake;
    Job m_waiting;
    uint64_t m_waitingNumber = 0;
    bool m_stopping = false;
    std::thread m_thread;  // started by the first job
};
