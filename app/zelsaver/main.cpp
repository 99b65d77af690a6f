// The screen saver: plays the album appended to its own file. Standing alone it covers the
// screen and ends at a key, a click or a pointer move (it has no buttons of its own); started by
// xscreensaver ("-root", "-window-id" or XSCREENSAVER_WINDOW) it draws into the window that
// program hands over. An album that did not arrive whole is told when it stands alone.
#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPackageLanguage.h"
#include "core/ui/TerminationSignals.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "platform/CoreDumps.h"
#include "platform/FirstWindowSignal.h"
#include "players/ExtractionFolder.h"
#include "players/PlayerApp.h"
#include "players/PlayerStrings.h"
#include "players/SaverAlbum.h"
#include "players/SaverWindow.h"

namespace {

// The window to draw into, 0 for a window of our own.
WId HostWindow(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-window-id") == 0)
            return static_cast<WId>(std::strtoull(argv[i + 1], nullptr, 0));
    }
    if (const char* given = std::getenv("XSCREENSAVER_WINDOW"))
        return static_cast<WId>(std::strtoull(given, nullptr, 0));
    return 0;
}

// Whether anything lies behind the saver program: an album, whole or not.
bool SaverHoldsAnAlbum() {
    const int own = OpenOwnProgramFile();
    const bool holds = HoldsMoreThanItsProgram(own);
    if (own >= 0)
        close(own);
    return holds;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ForbidCoreDumps();  // before any password is typed or read
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    ShowWindowsAsTheirEntry("zelsaver");
    KeepDialogTitlesWhole();
    const WId host = HostWindow(argc, argv);
    const player::CTempFolderLeave leave;  // last: after the album's folder went
    player::SaverAlbum album;
    if (!player::UnpackSaverAlbum(GetModulePath(), album)) {
        // A saver whose album did not arrive whole says so where it stands alone; inside the
        // window xscreensaver hands over nobody could answer a box.
        if (host == 0 && SaverHoldsAnAlbum()) {
            player::RegisterPlayerStrings();
            player::TellDamagedAlbum();
        }
        return 1;
    }
    player::CSaverWindow window(album, host == 0);
    QWindow* foreign = host ? QWindow::fromWinId(host) : nullptr;
    if (foreign) {
        window.setParent(foreign);
        window.setGeometry(QRect(QPoint(0, 0), foreign->geometry().size()));
        window.show();
    } else {
        // The screen's size is asked for, not left to a window manager: without one (a bare X
        // session) full screen would keep the window's first small size.
        window.setGeometry(window.screen()->geometry());
        window.showFullScreen();
        window.requestActivate();
    }
    window.Start();
    const int code = application.exec();
    player::RemoveExtractionFolder(album.folder);
    return code;
}
