// Stands in for a program that is ended from outside while a question waits, printing what each
// question was answered and the event loop's result, so a test can end it with a signal and see.
// Without arguments its start-up asks before its event loop runs: a question that only Yes or
// No answers, then one asked after the end may already have been asked for, then the loop.
// With "in-loop" the running loop opens a box with open(), one that only its buttons answer
// (it ignores a close, as a box without Esc does), over a window of its own.
// With "own-writes" it first writes to a pipe nobody reads and past its file-size limit, then
// runs its loop over a window, and prints how each write failed and whether it was asked to end
// before the loop.
// With "errno-kept" it raises SIGUSR1 at itself until the handler's wake-up pipe is full (a write
// there then fails), and prints whether the code it interrupted found its errno as it left it.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/ui/ExtMessageBox.h"
#include "core/ui/TerminationSignals.h"
#include "platform/FirstWindowSignal.h"

namespace {

int AskBeforeTheLoop() {
    const int first = ExtMessageBox(nullptr, "Go on?", "Question!", MB_YESNO | MB_ICONQUESTION);
    const int second = ExtMessageBox(nullptr, "Really?", "Question!", MB_OKCANCEL);
    const int loop = QApplication::exec();
    std::printf("%d %d %d\n", first, second, loop);
    return 0;
}

int AskInTheLoop() {
    QWidget window;
    window.resize(300, 200);
    int answer = -1;
    QTimer::singleShot(0, &window, [&] {
        window.show();
        auto* box = new QMessageBox(QMessageBox::Question, "Question!", "Go on?", QMessageBox::NoButton,
                              &window);
        // Both buttons accept: neither Esc nor closing the box answers it.
        box->addButton("Yes", QMessageBox::AcceptRole);
        box->addButton("No", QMessageBox::AcceptRole);
        QObject::connect(box, &QDialog::finished, [&](int result) { answer = result; });
        box->open();
    });
    const int loop = QApplication::exec();
    std::printf("%d %d\n", answer, loop);
    return 0;
}

const char* ErrorOf(bool failed) {
    return failed ? strerrorname_np(errno) : "written";
}

int WriteOwnFiles() {
    int ends[2];
    if (pipe(ends) != 0)
        return 1;
    close(ends[0]);
    const char* pipeResult = ErrorOf(write(ends[1], "x", 1) < 0);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    const char* temp = std::getenv("TMPDIR");
    std::string path = std::string(temp ? temp : "/tmp") + "/own-writeXXXXXX";
    const int fd = mkstemp(path.data());
    unlink(path.c_str());
    const char* sizeResult = ErrorOf(ftruncate(fd, 1 << 20) != 0);
    // Whatever the signals set off is waiting for the loop by now.
    QCoreApplication::processEvents();
    const char* state = TerminationRequested() ? "asked-to-end" : "running";
    QWidget window;
    window.resize(300, 200);
    window.show();
    const int loop = QApplication::exec();
    std::printf("%s %s %s %d\n", pipeResult, sizeResult, state, loop);
    return 0;
}

// The handler runs within raise(), on this thread; once the pipe is full its own write fails
// and would leave EAGAIN behind.
int KeepErrnoAcrossSignals() {
    constexpr int kMoreThanAPipeHolds = 4 * 65536;  // a pipe holds 64 KiB by default
    const char* kept = "kept";
    for (int raised = 0; raised < kMoreThanAPipeHolds; ++raised) {
        errno = EDOM;
        raise(SIGUSR1);
        if (errno != EDOM) {
            kept = strerrorname_np(errno);
            break;
        }
    }
    QCoreApplication::processEvents();
    std::printf("%s %s\n", kept, TerminationRequested() ? "asked-to-end" : "running");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    if (argc > 1 && std::strcmp(argv[1], "in-loop") == 0)
        return AskInTheLoop();
    if (argc > 1 && std::strcmp(argv[1], "own-writes") == 0)
        return WriteOwnFiles();
    if (argc > 1 && std::strcmp(argv[1], "errno-kept") == 0)
        return KeepErrnoAcrossSignals();
    return AskBeforeTheLoop();
}
