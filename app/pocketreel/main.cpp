// Pocketreel, the compact player of e-mail-sized albums appended to this program's own file.
#include <QApplication>

#include "core/ui/TerminationSignals.h"
#include "platform/FirstWindowSignal.h"
#include "players/PlayerApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    return player::RunPlayer(PlayerKind::Pocketreel);
}
