#include "core/ui/WorkerRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

void RunOnWorker(const std::function<void()>& work, const std::function<void()>& onQuit) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QObject context;
    QEventLoop loop;
    std::atomic<bool> done{false};
    // At the program's own priority: the user waits for it (platform/ThreadPriority.h).
    std::thread worker([&] {
        work();
        done = true;
        // Posted, never called: a quit before the loop runs would be lost.
        QMetaObject::invokeMethod(
            &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    if (!done) {
        // The program is ending (its quit leaves every loop, and a new one at once): the worker
        // may still wait for an answer from this thread, so events are served until it ends.
        if (onQuit)
            onQuit();
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Joined before `context` goes: the worker's last post is made by then.
    worker.join();
}
