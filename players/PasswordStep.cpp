#include "players/PasswordStep.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/files/ResString.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "players/AlbumPasswordDlg.h"
#include "players/ExtractionFolder.h"
#include "players/PlayerStrings.h"

namespace fs = std::filesystem;

namespace player {
namespace {

constexpr int kPasswordFileEntry = 0;

void CopyPasswordFile(const std::string& packagePath, const std::string& folder, int packageFd) {
    // A failed copy leaves the folder empty: there is no description then, and every
    // password counts as wrong.
    auto package = std::make_unique<CAlbumPackage>();
    if (packageFd >= 0)
        package->ExtractEntryFromFd(packageFd, kPasswordFileEntry, folder);
    else if (packagePath.empty())
        package->ExtractEntry(kPasswordFileEntry, folder);
    else
        package->ExtractEntryFrom(packagePath, kPasswordFileEntry, folder);
}

}  // namespace

std::string FirstFileInFolder(const std::string& folder) {
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::error_code error;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        // The folder's live marker is the player's own, never an album file.
        if (it->symlink_status(error).type() == fs::file_type::regular &&
            it->path().filename() != kLiveFolderMarker)
            return base + "/" + it->path().filename().string();
    }
    return {};
}

PasswordAnswer AskAlbumPassword(const std::string& packagePath, const std::string& folder,
                                std::string* accepted, int packageFd) {
    CopyPasswordFile(packagePath, folder, packageFd);
    const std::string passwordFile = FirstFileInFolder(folder);
    // No password could match a record that did not arrive whole: asking for one would blame
    // the user for the album's damage.
    // The player shows its window only once the album is open: these boxes come before it and
    // have none to belong to.
    if (passwordFile.empty() || !HoldsAlbumPasswordBlock(passwordFile)) {
        zel::ZelMessageBox(nullptr,
                           UiString(62617, "This album is damaged: its password record is not whole, so no "
                                           "password can open it. Ask the person who sent it for a new copy."),
                           LoadResString(IDS_WARNING), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return PasswordAnswer::Damaged;
    }

    CAlbumPasswordDlg dialog;
    dialog.SetDescription(ReadPasswordDescription(passwordFile));
    if (dialog.DoModal() != IDOK)
        return PasswordAnswer::Cancelled;
    if (CheckAlbumPassword(passwordFile, dialog.Password()) == 1) {
        if (accepted)
            *accepted = dialog.Password();
        return PasswordAnswer::Right;
    }
    zel::ZelMessageBox(nullptr, UiString(62603, "Password is incorrect!"),
                       LoadResString(IDS_WARNING), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    return PasswordAnswer::Wrong;
}

}  // namespace player
