// The three working folders of the Folder-Album at a start: found by the names remembered for
// them, and made where they are missing.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/account/WorkingFolders.h"
#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "protector/ProtectorPrivacy.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

std::string Lines(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += (text.empty() ? "" : "\n") + path;
    return text;
}

void Warn(const std::string& text) {
    ZelMessageBox(TheApp() ? TheApp()->MainFrame() : nullptr, text, LoadResString(57810),
                  MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

}  // namespace

void CZELApp::TellWorkingFoldersGone() {
    const std::vector<std::string> gone =
        RememberedFoldersGone(m_Account, FindWorkingFolders(m_Account, AlbumRoot()));
    if (gone.empty())
        return;
    for (const std::string& folder : gone)
        AppendLogLine("The working folder [%s] is gone", folder.c_str());
    // Told before it is made again: the user may still give the folder back its name.
    Warn(FillPlaceholders(LoadResString(IDS_WORKING_FOLDERS_GONE), {Lines(gone)}));
}

void CZELApp::BuildWorkingFolders(bool create) {
    const WorkingFolders folders = FindWorkingFolders(m_Account, AlbumRoot());
    m_szOrganizerDir = folders.organizer;
    m_szProtectorDir = folders.protector;
    m_szMusicDir = folders.music;
    if (!create)
        return;
    for (const std::string* folder : {&m_szOrganizerDir, &m_szMusicDir, &m_szProtectorDir}) {
        // The Protector holds plain photos while its owner is logged in: its owner's alone.
        const mode_t mode = folder == &m_szProtectorDir ? 0700 : 0777;
        const int made = mkdir(folder->c_str(), mode) == 0 ? 0 : errno;
        if (made == 0 || FileAttrKind(*folder) == 1)
            continue;
        AppendLogLine("Can't make the working folder [%s]: %s", folder->c_str(), std::strerror(made));
        Warn(FillPlaceholders(LoadResString(IDS_WORKING_FOLDER_NOT_MADE), {*folder, SystemReasonText(made)}));
    }
    // One made by an older version, or by the user, is made private too.
    const std::string notPrivate =
        ProtectorNotPrivateText(m_szProtectorDir, KeepProtectorPrivate(m_szProtectorDir));
    if (!notPrivate.empty())
        Warn(notPrivate);
    // A later start under another language file finds them by these names.
    RememberWorkingFolders(m_Account, folders);
}

}  // namespace zel
