// ZELapp, the main program: the application object runs the start-up, the event loop runs the
// main window, and the application object's exit runs the shut-down.
#include <QApplication>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/FontPreload.h"
#include "core/ui/SkinWords.h"
#include "core/ui/TerminationSignals.h"
#include "core/ui/FileDialogRoom.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "core/ui/YesNoBox.h"
#include "organizer/DescriptionWnd.h"
#include "platform/CoreDumps.h"
#include "platform/FirstWindowSignal.h"
#include "platform/Paths.h"
#include "platform/SessionBus.h"
#include "platform/StartHeap.h"
#include "zelapp/MainFrame.h"
#include "zelapp/StartFrameSkin.h"
#include "zelapp/StartupDecisions.h"
#include "zelapp/ZELApp.h"

int main(int argc, char** argv) {
    // Before any other allocation and before any thread.
    platform::GrowStartHeap();
    platform::ForbidCoreDumps();  // before any password is typed or read
    platform::JoinSessionBusFirst();  // before any other thread
    // The window's skin is read while Qt connects to the display, and composed once Qt is up.
    zel::CStartFrameSkin startSkin(platform::ProgramFolder(), zel::CMainFrame::StartWidth());
    QApplication application(argc, argv);
    startSkin.QtReady();
    // The cover's words are written in the skin's lettering while the first window is made.
    const FontPreload fonts({DescriptionFont(), SkinTitleFont(60, true), SkinLabelFont(13)});
    CloseOnTerminationSignals(application);
    AskYesNoInTheSuitesBox();
    platform::SignalFirstWindowWhenAsked(application);
    // Qt has taken its own options out; what is left is the program's command line.
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(given[i].toStdString());
    // The uninstaller hands its run over: its windows are still the uninstaller's.
    ShowWindowsAsTheirEntry(zel::IsUninstallCommand(zel::RawCommandLine(arguments)) ? "uninstall" : "zelapp");
    KeepDialogTitlesWhole();
    GiveFileDialogsRoom();

    zel::ZelAppParts parts;
    parts.startFrameSkin = [&startSkin](int width) { return startSkin.Take(width); };
    parts.startSkinArchive = [&startSkin](CSkinArchive& into) { return startSkin.HandOverArchive(into); };
    zel::CZELApp app(std::move(parts));
    const int exitCode = app.InitInstance(arguments) ? QApplication::exec() : 0;
    return app.ExitInstance(exitCode);
}
