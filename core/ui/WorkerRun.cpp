#include "core/ui/WorkerRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Workers whose jobs ended, joined by a thread of their own: on a busy machine a worker that made
// its last post can wait a long time for a core before its thread ends, and the window would wait
// with it. The application's end waits for every one of them, whose last post may be under way.
class CEndedWorkers {
public:
    // Never destroyed: a program that ends without ending its application (exit() on the way)
    // leaves its joiner running, which the system then ends with it.
    static CEndedWorkers& Instance() {
        static CEndedWorkers* ended = new CEndedWorkers;
        return *ended;
    }

    // On the GUI thread.
    void Hand(std::thread worker) {
        {
            std::lock_guard lock(m_mutex);
            m_ended.push_back(std::move(worker));
            if (!m_joiner.joinable()) {
                m_stopping = false;
                m_joiner = std::thread([this] { JoinEach(); });
                qAddPostRoutine([] { Instance().JoinAll(); });
            }
        }
        m_changed.notify_one();
    }

private:
    void JoinEach() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_ended.empty(); });
            if (m_ended.empty())
                return;
            std::thread worker = std::move(m_ended.front());
            m_ended.pop_front();
            lock.unlock();
            worker.join();
            lock.lock();
        }
    }

    void JoinAll() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_one();
        if (m_joiner.joinable())
            m_joiner.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::thread> m_ended;
    bool m_stopping = false;
    std::thread m_joiner;  // started with the first ended worker, ended with the application
};

}  // namespace

void RunOnWorker(const std::function<void()>& work, const std::function<void()>& onQuit) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QObject context;
    QEventLoop loop;
    bool done = false;  // the GUI thread's own
    // At the program's own priority: the user waits for it (platform/ThreadPriority.h).
    std::thread worker([&] {
        work();
        // Posted, never called: a quit before the loop runs would be lost. Once posted, nothing
        // of this call's is touched again: the GUI thread may leave as soon as it has run it.
        QMetaObject::invokeMethod(
            &context,
            [&] {
                done = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    if (!done) {
        // The program is ending (its quit leaves every loop, and a new one at once): the worker
        // may still wait for an answer from this thread, so events are served until it ends.
        if (onQuit)
            onQuit();
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CEndedWorkers::Instance().Hand(std::move(worker));
}
