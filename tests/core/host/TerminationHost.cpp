// Stands in for a program whose start-up asks questions before its event loop runs: a question
// that only Yes or No answers, then one asked after the end may already have been asked for,
// then the event loop. Prints the answers and the loop's result, so a test can end it with a
// signal while the first question waits and see what each was answered.
#include <QApplication>
#include <cstdio>

#include "core/ui/ExtMessageBox.h"
#include "core/ui/TerminationSignals.h"
#include "platform/FirstWindowSignal.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    const int first = ExtMessageBox(nullptr, "Go on?", "Question!", MB_YESNO | MB_ICONQUESTION);
    const int second = ExtMessageBox(nullptr, "Really?", "Question!", MB_OKCANCEL);
    const int loop = QApplication::exec();
    std::printf("%d %d %d\n", first, second, loop);
    return 0;
}
