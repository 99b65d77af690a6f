/*
 * Ask numbers each job on the GUI thread and puts it in a single waiting slot, replacing any job
 * still there. The worker, started by the first Ask, empties the slot, runs the job outside the
 * lock and posts its answer to m_receiver, so the answer runs on the GUI thread. There it is
 * applied only while its number still equals m_asked, which each later Ask or Forget raises.
 */
#include "core/ui/LatestOnWorker.h"

#include <QMetaObject>

#include <utility>

CLatestOnWorker::~CLatestOnWorker() {
    {
        std::lock_guard guard(m_lock);
        m_stopping = true;
        // A job not yet taken from the slot never runs.
        m_waiting = nullptr;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CLatestOnWorker::Ask(Job job) {
    const uint64_t number = ++m_asked;
    {
        std::lock_guard guard(m_lock);
        m_waiting = std::move(job);
        m_waitingNumber = number;
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Work(); });
    m_wake.notify_one();
}

void CLatestOnWorker::Forget() {
    m_settled = ++m_asked;
    std::lock_guard guard(m_lock);
    m_waiting = nullptr;
}

void CLatestOnWorker::Work() {
    // At the program's own priority: the user looks for the outcome (platform/ThreadPriority.h).
    for (;;) {
        Job job;
        uint64_t number = 0;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || m_waiting; });
            if (m_stopping)
                return;
            job = std::exchange(m_waiting, nullptr);
            number = m_waitingNumber;
        }
        std::function<void()> apply = job();
        QMetaObject::invokeMethod(&m_receiver, [this, number, apply = std::move(apply)] {
            // A later job was asked (or everything forgotten) while this one ran.
            if (number != m_asked)
                return;
            m_settled = number;
            if (apply)
                apply();
        }, Qt::QueuedConnection);
    }
}
