#include "core/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {

// A signal handler may only write to a pipe; the event loop reads it and does the ending.
int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};

// How often an ending program looks again for boxes to dismiss and a main loop to leave.
constexpr int kRepeatMs = 50;

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_signalPipe[1], &byte, 1);
}

// Each box's own loop leaves with the box. A window that refuses (the "Processing!" window of a
// job) ends with its job.
void DismissWaitingBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

void EndAgain() {
    DismissWaitingBoxes();
    QApplication::quit();
}

void RequestTermination() {
    if (g_requested.exchange(true))
        return;
    // The main loop ignores a quit before it runs (a start-up still showing its boxes) and while
    // a window refuses to close; boxes may open on the way out, also in a window's own close
    // below (the editor's "Save changes?"). So the repeat runs first, dismissing each, and asks
    // again until the program has ended.
    auto* repeat = new QTimer(QCoreApplication::instance());
    QObject::connect(repeat, &QTimer::timeout, repeat, EndAgain);
    repeat->start(kRepeatMs);
    DismissWaitingBoxes();
    QApplication::closeAllWindows();
    QApplication::quit();
}

}  // namespace

bool TerminationRequested() {
    return g_requested.load();
}

void CloseOnTerminationSignals(QApplication& application) {
    if (g_signalPipe[0] >= 0 || pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte;
        while (read(g_signalPipe[0], &byte, 1) > 0) {
        }
        RequestTermination();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
