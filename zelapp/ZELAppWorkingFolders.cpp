// The three working folders of the Folder-Album at a start: found by the names remembered for
// them, and made where they are missing.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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

// Where a link at `path` leads when it leads to nothing (a folder on a disk not connected);
// empty when `path` is no such link.
std::string LinkLeadingNowhere(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || stat(path.c_str(), &status) == 0)
        return {};
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    target.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return target.empty() ? path : target;
}

}  // namespace

void CZELApp::TellWorkingFoldersGone() {
    const std::vector<std::string> gone =
        RememberedFoldersGone(m_Account, FindWorkingFolders(m_Account, AlbumRoot()));
    std::vector<std::string> madeAgain;
    for (const std::string& folder : gone) {
        // A link whose disk is not connected keeps its photos there: nothing takes its place.
        if (const std::string target = LinkLeadingNowhere(folder); !target.empty()) {
            AppendLogLine("The working folder [%s] leads to [%s], which is not there", folder.c_str(),
                          target.c_str());
            Warn(FillPlaceholders(LoadResString(IDS_WORKING_FOLDER_LINK_NOWHERE), {folder, target}));
            continue;
        }
        AppendLogLine("The working folder [%s] is gone", folder.c_str());
        madeAgain.push_back(folder);
    }
    // Told before it is made again: the user may still give the folder back its name.
    if (!madeAgain.empty())
        Warn(FillPlaceholders(LoadResString(IDS_WORKING_FOLDERS_GONE), {Lines(madeAgain)}));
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
        // A link leading nowhere was told of at the start; its folder comes back with its disk.
        if (made == 0 || FileAttrKind(*folder) == 1 || !LinkLeadingNowhere(*folder).empty())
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
