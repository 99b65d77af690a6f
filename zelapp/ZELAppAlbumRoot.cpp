// The Folder-Album root: choosing it at the first run, changing it later, moving the tree to the
// new place and unpacking the sample albums.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/files/DiskDrives.h"
#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/FolderListing.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/ZipReader.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Trash.h"
#include "zelapp/AlbumDriveDlg.h"
#include "zelapp/LinkedWorkingFolders.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace zel {
namespace {

// Sends what the folder holds to the Trash, but for the kept paths: they stay where they are,
// with the folders that hold them. False when something else could not go.
bool TrashAllBut(const std::string& folder, const std::vector<std::string>& kept) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries))
        return false;
    bool all = true;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        if (std::find(kept.begin(), kept.end(), path) != kept.end())
            continue;
        const bool holdsKept =
            entry.kind == EntryKind::Folder &&
            std::any_of(kept.begin(), kept.end(), [&](const std::string& k) { return k.rfind(path + "/", 0) == 0; });
        all = (holdsKept ? TrashAllBut(path, kept) : platform::MoveToTrash(path)) && all;
    }
    return all;
}

// The folders at the top of the archive's entries, in the archive's order.
std::vector<std::string> TopFolderNames(const std::string& zipPath) {
    std::vector<std::string> names;
    CZipReader archive;
    if (!archive.Open(zipPath))
        return names;
    for (int64_t i = 0; i < archive.EntryCount(); ++i) {
        const std::string entry = archive.EntryName(i);
        const size_t end = entry.find_first_of("/\\");
        if (end == std::string::npos || end == 0)
            continue;
        const std::string name = entry.substr(0, end);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

bool IsThere(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

}  // namespace

bool DriveHasRoomFor(uint64_t freeBytes, uint64_t treeBytes) {
    return freeBytes > treeBytes;
}

bool CZELApp::CheckAlbumRoot() {
    const std::string& root = AlbumRoot();
    if (!root.empty() && FileAttrKind(root) == 1)
        return true;
    return SetupAlbumRoot(true);
}

std::string CZELApp::RunDriveDialog(bool firstRun) {
    if (m_parts.driveDialog)
        return m_parts.driveDialog(firstRun, AlbumRoot());
    std::vector<std::string> drives;
    ListFixedDrives(drives);
    // A first run asks before the frame is made: the dialog stands alone then.
    CAlbumDriveDlg dialog(firstRun ? DriveDialogKind::FirstRunSetup : DriveDialogKind::Change,
                          AlbumRoot(), drives, firstRun ? nullptr : m_pMainFrame.get());
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenPath() : std::string();
}

// The dialog made the folder and perhaps its parent; a change the user refused takes back
// what is still empty of them.
void CZELApp::RemoveCreatedFolders(const std::string& path) {
    fchmodat(AT_FDCWD, path.c_str(), 0755, AT_SYMLINK_NOFOLLOW);  // a link put there is left alone
    if (rmdir(path.c_str()) != 0)
        return;
    std::string parent = GetParentFolder(path);
    TrimRightChars(parent, '/');
    if (!parent.empty())
        rmdir(parent.c_str());
}

bool CZELApp::SetupAlbumRoot(bool firstRun) {
    // The old tree goes to the Trash after the move: the Photo Protector's photos must be
    // enciphered by then, which only the user's logout does.
    if (m_Account.m_bLoggedIn) {
        ZelMessageBox(m_pMainFrame.get(), LoadResString(IDS_ROOT_MOVE_LOGGED_IN),
                      LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return false;
    }
    std::string newRoot = RunDriveDialog(firstRun);
    if (newRoot.empty())
        return false;
    TrimRightChars(newRoot, '/');
    if (!AlbumRootFitsRecord(newRoot))
        return false;  // the dialogs refuse such a path with a message before this
    const std::string oldRoot = AlbumRoot();
    if (!firstRun && newRoot == oldRoot) {
        // The drive it already lies on: there is nothing to move, save or make.
        const std::string text = FillPlaceholders(LoadResString(IDS_ROOT_UNCHANGED), {oldRoot});
        ZelMessageBox(m_pMainFrame.get(), text, LoadResString(57812),
                      MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        return false;
    }
    bool moved = false;
    if (!oldRoot.empty() && oldRoot != newRoot) {
        const std::string question = FillPlaceholders(LoadResString(57806), {oldRoot, newRoot});
        const int answer =
            ZelMessageBox(m_pMainFrame.get(), question, LoadResString(57811),
                          MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_TOPMOST);
        if (answer != IDYES) {
            RemoveCreatedFolders(newRoot);
            return false;
        }
        // A stored root that no longer exists has nothing to move.
        if (FileAttrKind(oldRoot) == 1) {
            if (!MoveAlbumTree(oldRoot, newRoot))
                return false;
            moved = true;
        }
    }
    m_Account.m_OptionBlock.root = newRoot;
    if (!IsFolderAlbumPath(newRoot))
        return false;
    m_Account.SaveOptionBlock();
    BuildWorkingFolders(true);
    if (firstRun) {
        m_SampleFolders = UnpackSamples(platform::ProgramFolder() + "samfolder.dat", m_szOrganizerDir);
        m_bFirstRun = 1;
    } else {
        ZelMessageBox(m_pMainFrame.get(), LoadResString(57613), LoadResString(57809),
                      MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    }
    if (moved)
        SetFolderGuard(true);
    return true;
}

bool CZELApp::MoveAlbumTree(const std::string& oldRoot, const std::string& newRoot) {
    // A working folder linked elsewhere moves as a link; one that cannot stops the move before
    // anything moves, so that no photo of the account is left outside its Folder-Album.
    std::string refusal;
    const std::vector<LinkedWorkingFolder> linked = LinkedWorkingFolders(m_Account, oldRoot, newRoot, refusal);
    if (!refusal.empty()) {
        AppendLogLine("Folder-Album [%s] not moved: a linked working folder cannot be carried", oldRoot.c_str());
        ZelMessageBox(m_pMainFrame.get(), refusal, LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        RemoveCreatedFolders(newRoot);
        return false;
    }
    uint64_t treeBytes = 0;
    const int fileCount = CountFilesInFolder(oldRoot, treeBytes);
    std::vector<std::string> drives;
    ListFixedDrives(drives);
    const int drive = FindDriveOfPath(drives, newRoot);
    const std::string driveText = drive >= 0 ? drives[drive] : newRoot;
    if (!DriveHasRoomFor(GetFreeDiskBytes(newRoot), treeBytes)) {
        ZelMessageBox(m_pMainFrame.get(), DriveSpaceShortText(driveText), LoadResString(57810),
                      MB_OK | MB_ICONWARNING | MB_TOPMOST);
        RemoveCreatedFolders(newRoot);
        return false;
    }

    const bool wasGuarded = m_GuardFiles.GuardCount() > 0;
    SetFolderGuard(false);  // a held guard file would keep the old folders from going
    std::unique_ptr<QObject> progress;
    if (m_parts.progressWindow)
        progress = m_parts.progressWindow(m_pMainFrame.get(), LoadResString(57612),
                                          LoadResString(57611), fileCount + 6, 3);
    std::vector<std::string> skipped;
    bool copied = CopyFolderTree(oldRoot, newRoot, ProgressStepTo(progress.get()), &skipped);
    progress.reset();
    if (copied && !CarryLinkedWorkingFolders(linked, refusal)) {
        ZelMessageBox(m_pMainFrame.get(), refusal, LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        copied = false;
    }

    if (!copied) {
        // Every file is still in the old tree: the partial copy goes, the old root stays.
        AppendLogLine("Can't copy Folder-Album [%s] to [%s]", oldRoot.c_str(), newRoot.c_str());
        DeleteFolderTree(newRoot);
        RemoveCreatedFolders(newRoot);
        const std::string text =
            FillPlaceholders(LoadResString(IDS_ROOT_COPY_FAILED), {newRoot, oldRoot});
        ZelMessageBox(m_pMainFrame.get(), text, LoadResString(57810),
                      MB_OK | MB_ICONWARNING | MB_TOPMOST);
        if (wasGuarded)
            SetFolderGuard(true);
        return false;
    }
    if (!linked.empty()) {
        std::string names;
        for (const LinkedWorkingFolder& folder : linked) {
            // Carried: the old link goes (the folder it leads to stays), and it is no skipped link.
            skipped.erase(std::remove(skipped.begin(), skipped.end(), folder.link), skipped.end());
            ::unlink(folder.link.c_str());
            names += folder.moved + "  ->  " + folder.target + "\n";
        }
        ZelMessageBox(m_pMainFrame.get(), FillPlaceholders(LoadResString(IDS_ROOT_LINKS_CARRIED), {names}),
                      LoadResString(57812), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& name : skipped) names += name + "\n";
        const std::string text =
            FillPlaceholders(LoadResString(IDS_ROOT_SPECIAL_SKIPPED), {newRoot, names});
        ZelMessageBox(m_pMainFrame.get(), text, LoadResString(57810),
                      MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    }
    // To the Trash, where the user can still find it; a failure only leaves the old tree. What
    // the copy skipped stays where it was, as the user was told, and the old tree with it.
    const bool trashed = skipped.empty() ? platform::MoveToTrash(oldRoot) : TrashAllBut(oldRoot, skipped);
    if (!trashed)
        AppendLogLine("Can't move the old Folder-Album [%s] to the Trash", oldRoot.c_str());
    return true;
}

std::vector<std::string> CZELApp::UnpackSamples(const std::string& zipPath,
                                                const std::string& folder) {
    // A folder of a sample's name that was there before is the user's, whatever went into it.
    std::vector<std::string> absent;
    for (const std::string& name : TopFolderNames(zipPath))
        if (!IsThere(folder + "/" + name))
            absent.push_back(name);
    UnpackArchive(zipPath, folder);
    std::vector<std::string> made;
    for (const std::string& name : absent)
        if (FileAttrKind(folder + "/" + name) == 1)
            made.push_back(name);
    return made;
}

bool CZELApp::UnpackArchive(const std::string& zipPath, const std::string& folder) {
    CZipReader archive;
    if (!archive.Open(zipPath))
        return false;
    // The samples never take the place of a file already in the Folder-Album: a sample whose
    // name is taken there is left out.
    const bool unpacked = archive.ExtractAll(folder, {}, CZipReader::TakenName::Keep);
    for (const std::string& name : archive.SkippedNames())
        AppendLogLine("Sample [%s] left out: its name is taken in [%s]", name.c_str(), folder.c_str());
    if (!unpacked) {
        AppendLogLine("Can't unpack [%s]: %s", zipPath.c_str(), archive.LastError().c_str());
        return false;
    }
    archive.Close();
    return RemoveFileNormal(zipPath) == 0;
}

}  // namespace zel
