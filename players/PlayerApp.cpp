#include "players/PlayerApp.h"

#include <QApplication>

#include <utility>

#include "albumview/ZELDoc.h"
#include "platform/Paths.h"
#include "players/PlayerFrame.h"

namespace player {

CTempFolderLeave::~CTempFolderLeave() { platform::LeaveTempFolders(); }

int RunPlayer(PlayerKind kind, PlayerPackage package) {
    const CTempFolderLeave leave;  // last: after the frame removed its folder
    // The document outlives the frame and its view.
    CZELDoc document;
    int exitCode = 0;
    {
        CMainFrame frame(kind, document, std::move(package));
        if (!frame.OnCreate())
            return frame.ExitCode();  // the user has been told what there was
        frame.show();
        frame.activateWindow();
        exitCode = QApplication::exec();
    }
    return exitCode;
}

}  // namespace player
