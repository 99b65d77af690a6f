// Pocketreel, the compact player of e-mail-sized albums appended to this program's own file.
#include <QApplication>

#include "core/ui/TerminationSignals.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "platform/CoreDumps.h"
#include "platform/FirstWindowSignal.h"
#include "players/PlayerApp.h"

int main(int argc, char** argv) {
    platform::ForbidCoreDumps();  // before any password is typed or read
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    ShowWindowsAsTheirEntry("pocketreel");
    KeepDialogTitlesWhole();
    return player::RunPlayer(PlayerKind::Pocketreel);
}
