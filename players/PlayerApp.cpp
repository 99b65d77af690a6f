#include "players/PlayerApp.h"

#include <QApplication>

#include "albumview/ZELDoc.h"
#include "players/PlayerFrame.h"

namespace player {

int RunPlayer(PlayerKind kind) {
    // The document outlives the frame and its view.
    CZELDoc document;
    int exitCode = 0;
    {
        CMainFrame frame(kind, document);
        if (!frame.OnCreate())
            return 0;  // no album, cancelled or failed: the user has been told what there was
        frame.show();
        frame.activateWindow();
        exitCode = QApplication::exec();
    }
    return exitCode;
}

}  // namespace player
