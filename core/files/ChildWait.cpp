#include "core/files/ChildWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <thread>

void WaitForChildKeepingPaint(platform::ChildProcess& child) {
    if (!QCoreApplication::instance()) {
        child.Wait();
        return;
    }
    QEventLoop loop;
    // The quit is queued, so an end that comes before exec() still stops the loop.
    std::thread waiter([&child, &loop] {
        child.Wait();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiter.join();
}
