#include "organizer/ThumbnailQueue.h"

#include "platform/ThreadPriority.h"

#include <algorithm>

CThumbnailQueue::CThumbnailQueue(Delivery deliver, CSkinArchive* skin, int workers)
    : m_deliver(std::move(deliver)), m_skin(skin),
      m_results([this](const RowPictureResult& result) { TakeResult(result); }),
      m_workerCount(workers > 0 ? workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { HandOver(); });
}

void CThumbnailQueue::StartWorkers() {
    // Started with the first job: a list that is made and shown empty (the program's start,
    // behind the closed album cover) costs no threads.
    for (int i = 0; i < m_workerCount; ++i)
        m_workers.emplace_back([this] {
            // They keep every core busy while a folder fills: scrolling must not wait for them.
            platform::LowerThisThreadForBackgroundWork();
            Work();
        });
}

CThumbnailQueue::~CThumbnailQueue() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        m_urgent.clear();
        m_behind.clear();
    }
    WakeWorkers();
    for (std::thread& worker : m_workers)
        worker.join();
}

uint64_t CThumbnailQueue::Restart() {
    m_inbox.clear();
    m_clearWaiting = true;
    const uint64_t generation = ++m_generation;
    HandOver();
    return generation;
}

void CThumbnailQueue::Push(RowPictureJob job, bool urgent) {
    m_inbox.emplace_back(std::move(job), urgent ? Hand::kUrgent : Hand::kBehind);
    HandOver();
}

void CThumbnailQueue::PushBehind(std::vector<RowPictureJob> jobs) {
    if (jobs.empty())
        return;
    for (RowPictureJob& job : jobs) m_inbox.emplace_back(std::move(job), Hand::kBehind);
    HandOver();
}

void CThumbnailQueue::PushChangedFile(RowPictureJob job) {
    m_inbox.emplace_back(std::move(job), Hand::kChanged);
    HandOver();
}

void CThumbnailQueue::HandOver() {
    bool anyJob = false;
    {
        std::unique_lock<std::mutex> guard(m_lock, std::try_to_lock);
        if (!guard.owns_lock()) {
            if (!m_retry.isActive())
                m_retry.start(1);
            return;
        }
        anyJob = TakeInbox();
    }
    if (anyJob)
        Wake();
}

bool CThumbnailQueue::TakeInbox() const {
    const bool anyJob = !m_inbox.empty();
    if (m_clearWaiting) {
        m_urgent.clear();
        m_behind.clear();
        m_clearWaiting = false;
    }
    for (auto& [job, hand] : m_inbox) {
        job.generation = m_generation;
        switch (hand) {
        case Hand::kUrgent:
            // The rows in view are asked for again on every scroll and resize: a row already
            // at the front, being made or on its way back for this generation is not made twice.
            if (!IsUnderWay(job.path) && !IsAtTheFront(job.path))
                PushToTheFront(std::move(job));
            break;
        case Hand::kBehind:
            m_behind.push_back(std::move(job));
            break;
        case Hand::kChanged:
            // A job at the front that has not started yet reads the file as it is now.
            if (!IsAtTheFront(job.path))
                PushToTheFront(std::move(job));
            break;
        }
    }
    m_inbox.clear();
    // Only now: a row asked for again while it was being made, whose ask waited here for the
    // lock, was under way when it was asked for, and its picture is here.
    for (const auto& [path, generation] : m_ended) EndMaking(path, generation);
    m_ended.clear();
    return anyJob;
}

bool CThumbnailQueue::IsUnderWay(const std::string& path) const {
    return std::any_of(m_making.begin(), m_making.end(), [&](const auto& making) {
        return making.first == path && making.second == m_generation;
    });
}

bool CThumbnailQueue::IsAtTheFront(const std::string& path) const {
    return std::any_of(m_urgent.begin(), m_urgent.end(), [&](const RowPictureJob& j) { return j.path == path; });
}

void CThumbnailQueue::PushToTheFront(RowPictureJob job) const {
    const auto waiting =
        std::find_if(m_behind.begin(), m_behind.end(), [&](const RowPictureJob& j) { return j.path == job.path; });
    if (waiting != m_behind.end())
        m_behind.erase(waiting);
    m_urgent.push_back(std::move(job));
}

void CThumbnailQueue::Wake() {
    if (m_workers.empty())
        StartWorkers();
    WakeWorkers();
}

void CThumbnailQueue::WakeWorkers() const {
    m_wakeups.fetch_add(1);
    m_wakeups.notify_all();
}

void CThumbnailQueue::EndMaking(const std::string& path, uint64_t generation) const {
    const auto making = std::find(m_making.begin(), m_making.end(), std::make_pair(path, generation));
    if (making != m_making.end())
        m_making.erase(making);
}

bool CThumbnailQueue::Idle() const {
    std::lock_guard<std::mutex> guard(m_lock);
    if (TakeInbox())
        WakeWorkers();
    return m_urgent.empty() && m_behind.empty() && m_busy == 0;
}

void CThumbnailQueue::Work() {
    for (;;) {
        RowPictureJob job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            while (!m_stopping && m_urgent.empty() && m_behind.empty()) {
                // Read under the lock: a job queued after this look changes the count after it.
                const uint32_t seen = m_wakeups.load();
                guard.unlock();
                m_results.FreeSpent();
                m_wakeups.wait(seen);
                guard.lock();
            }
            if (m_stopping)
                return;
            std::deque<RowPictureJob>& from = m_urgent.empty() ? m_behind : m_urgent;
            job = std::move(from.front());
            from.pop_front();
            // Left from before a restart the lock was not free for.
            if (job.generation != m_generation)
                continue;
            ++m_busy;
            // The GUI thread ends the make: the entry keeps the path the GUI thread allocated,
            // the worker makes the row from a copy of its own.
            std::string path = job.path;
            m_making.emplace_back(std::move(job.path), job.generation);
            job.path = std::move(path);
        }
        RowPictureResult result = MakeRowPicture(job, m_skin, m_sink);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            --m_busy;
            if (m_stopping || job.generation != m_generation) {
                EndMaking(job.path, job.generation);
                continue;
            }
        }
        // The job stays under way until the GUI thread has its result: a row asked for again
        // before then is not made twice.
        m_results.Give(std::move(result));
    }
}

void CThumbnailQueue::TakeResult(const RowPictureResult& result) {
    m_ended.emplace_back(result.path, result.generation);
    HandOver();
    if (result.generation == m_generation)
        m_deliver(result);
}
