// x9kimager, the image editor: the application object runs the start-up with the command line,
// the event loop runs the main window, and the application object's exit keeps the pieces.
#include <QApplication>
#include <string>
#include <vector>

#include "core/ui/TerminationSignals.h"
#include "core/ui/FileDialogRoom.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "editor/app/QivImagerApp.h"
#include "platform/CoreDumps.h"
#include "platform/FirstWindowSignal.h"

int main(int argc, char** argv) {
    platform::ForbidCoreDumps();  // before any password is typed or read
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    ShowWindowsAsTheirEntry("x9kimager");
    KeepDialogTitlesWhole();
    GiveFileDialogsRoom();
    // The bytes as given (Qt has taken its own options out): a name that is no valid UTF-8 stays
    // the file's own name.
    std::vector<std::string> arguments(argv + 1, argv + argc);

    CQivImagerApp app;
    const int exitCode = app.InitInstance(arguments) ? QApplication::exec() : 0;
    return app.ExitInstance(exitCode);
}
