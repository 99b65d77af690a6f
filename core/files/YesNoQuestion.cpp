#include "core/files/YesNoQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <mutex>

namespace {

std::mutex g_answererLock;
YesNoAnswerer g_answerer;

bool AskWithMessageBox(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

YesNoAnswerer SetYesNoAnswerer(YesNoAnswerer answerer) {
    std::lock_guard<std::mutex> guard(g_answererLock);
    std::swap(g_answerer, answerer);
    return answerer;
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    YesNoAnswerer answerer;
    {
        std::lock_guard<std::mutex> guard(g_answererLock);
        answerer = g_answerer;
    }
    if (answerer)
        return answerer(text, caption);

    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app))
        return false;
    if (QThread::currentThread() == app->thread())
        return AskWithMessageBox(text, caption);
    // Widgets live on the GUI thread only: the worker waits there for the answer.
    bool yes = false;
    QMetaObject::invokeMethod(
        app, [&] { yes = AskWithMessageBox(text, caption); }, Qt::BlockingQueuedConnection);
    return yes;
}
