// Stands in for a program that is ended from outside while a question waits, printing what each
// question was answered and the event loop's result, so a test can end it with a signal and see.
// Without arguments its start-up asks before its event loop runs: a question that only Yes or
// No answers, then one asked after the end may already have been asked for, then the loop.
// With "in-loop" the running loop opens a box with open(), one that only its buttons answer
// (it ignores a close, as a box without Esc does), over a window of its own.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    if (argc > 1 && std::strcmp(argv[1], "in-loop") == 0)
        return AskInTheLoop();
    return AskBeforeTheLoop();
}
