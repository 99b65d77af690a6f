#include "protector/OrderedWorkers.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace {

// A job that throws (out of memory, say) counts as done: its report tells what the work left
// behind, which for the walk is the untouched file.
void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
    }
}

}  // namespace

COrderedWorkers::COrderedWorkers(int threads) {
    // Two jobs per thread keep every worker busy while the reports of the head run.
    m_maxInFlight = static_cast<size_t>(std::max(threads, 1)) * 2;
    m_wantedThreads = threads > 1 ? static_cast<size_t>(threads) : 0;
}

void COrderedWorkers::StartThreadIfWanted() {
    if (m_threads.size() >= m_wantedThreads)
        return;
    try {
        // At the program's own priority: the user waits for the walk (platform/ThreadPriority.h).
        m_threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The threads that started share the jobs; with none, the jobs run in place.
        m_wantedThreads = m_threads.size();
    }
}

COrderedWorkers::~COrderedWorkers() {
    Finish();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int COrderedWorkers::AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void COrderedWorkers::Submit(std::function<void()> work, std::function<void()> report) {
    auto job = std::make_shared<Job>();
    job->report = std::move(report);
    // A thread per job until all are there: the first job starts once its thread has, not once
    // every thread of a many-core machine has (tens of milliseconds on a busy one).
    StartThreadIfWanted();
    if (m_threads.empty()) {
        RunGuarded(work);
        job->report();
        return;
    }
    job->work = std::move(work);
    {
        std::lock_guard lock(m_mutex);
        m_queued.push_back(job);
        m_inOrder.push_back(job);
    }
    m_workAvailable.notify_one();
    ReportFinished(false);
    while (m_inOrder.size() > m_maxInFlight)
        ReportFinished(true);
}

void COrderedWorkers::Finish() {
    while (!m_inOrder.empty())
        ReportFinished(true);
}

void COrderedWorkers::ReportFinished(bool wait) {
    for (;;) {
        std::shared_ptr<Job> head;
        {
            std::unique_lock lock(m_mutex);
            if (m_inOrder.empty())
                return;
            if (wait)
                m_jobDone.wait(lock, [this] { return m_inOrder.front()->done; });
            if (!m_inOrder.front()->done)
                return;
            head = std::move(m_inOrder.front());
            m_inOrder.pop_front();
        }
        // Outside the lock: a report may take its time (a progress window repaints).
        head->report();
        wait = false;
    }
}

void COrderedWorkers::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stopping || !m_queued.empty(); });
            if (m_queued.empty())
                return;
            job = std::move(m_queued.front());
            m_queued.pop_front();
        }
        RunGuarded(job->work);
        job->work = nullptr;
        {
            std::lock_guard lock(m_mutex);
            job->done = true;
        }
        m_jobDone.notify_all();
    }
}
