#include "core/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

namespace {

// A signal handler may only write to a pipe; the event loop reads it and does the ending.
int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};

// How often an ending program looks again for boxes to dismiss and a main loop to leave.
constexpr int kRepeatMs = 50;

// A write of the program's own to a pipe nobody reads, or past the file-size limit, raises these
// at the writer as if it had sent them itself; the write answers EPIPE or EFBIG, which the writer
// reports as the failure it is. Sent from outside, they end the program as any other.
bool RaisedByOwnWrite(int signal, const siginfo_t* info) {
    return (signal == SIGPIPE || signal == SIGXFSZ) && info && info->si_code == SI_USER &&
           info->si_pid == getpid();
}

void OnTerminationSignal(int signal, siginfo_t* info, void*) {
    if (RaisedByOwnWrite(signal, info))
        return;
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Every signal whose default action ends the program at once, without its own exit. Those that
// tell of a fault of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP)
// keep their default: its state can no longer be trusted to save anything.
std::vector<int> EndingSignals() {
    std::vector<int> ending = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO};
#ifdef SIGPWR
    ending.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    ending.push_back(SIGSTKFLT);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ending.push_back(signal);
    return ending;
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
    action.sa_sigaction = OnTerminationSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigset_t taken;
    sigemptyset(&taken);
    for (int signal : EndingSignals()) {
        // A handler that code of this process set up before (a library's own) is left to it.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0)
            continue;
        const bool handled = (current.sa_flags & SA_SIGINFO) ||
                             (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
        if (handled)
            continue;
        sigaction(signal, &action, nullptr);
        sigaddset(&taken, signal);
    }
    // Whoever started the program may have left them blocked; the threads started from here on
    // take this thread's mask.
    pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
}
