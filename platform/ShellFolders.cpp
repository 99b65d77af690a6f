/*
 * Maps a Windows shell folder id onto a folder from Paths: the desktop ids onto DesktopFolder, the
 * program and start-menu ids onto ApplicationsMenuFolder, and any other id onto nothing.
 */
#include "platform/ShellFolders.h"

#include "platform/Paths.h"

namespace platform {

std::optional<std::string> SpecialFolderPath(int csidl) {
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
        case CSIDL_COMMON_DESKTOPDIRECTORY:
            return DesktopFolder();
        case CSIDL_PROGRAMS:
        case CSIDL_STARTMENU:
        case CSIDL_COMMON_PROGRAMS:
        case CSIDL_COMMON_STARTMENU:
            return ApplicationsMenuFolder();
        default:
            return std::nullopt;
    }
}

}  // namespace platform
