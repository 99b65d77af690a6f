#include "protector/ProtectorFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/account/AccountRecord.h"
#include "core/account/WorkingFolders.h"
#include "core/files/DiskDrives.h"
#include "core/files/FolderTree.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/RunFolderRemoval.h"
#include "core/ui/FileProperties.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/RoomShortText.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorAccount.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorNotices.h"
#include "protector/ProtectorPrivacy.h"
#include "protector/ProtectorStrings.h"
#include "protector/ProtectorWalk.h"

namespace {

CProtectorFolder::FreeSpaceProbe& Probe() {
    static CProtectorFolder::FreeSpaceProbe probe;
    return probe;
}

uint64_t FreeBytesOf(const std::string& folder) {
    // The folder's own file system: the Photo Protector may lie on another one than "/".
    return Probe() ? Probe()(folder) : GetFreeDiskBytes(folder);
}

int Tell(QWidget* owner, const BoxParts& text, uint32_t icon, uint32_t buttons = MB_OK) {
    return zel::ZelMessageBox(owner, text, LoadResString(icon == MB_ICONINFORMATION ? 57812 : 57810),
                              buttons | icon | MB_TOPMOST);
}

int Tell(QWidget* owner, const std::string& text, uint32_t icon, uint32_t buttons = MB_OK) {
    return Tell(owner, BoxParts{"", text, ""}, icon, buttons);
}

std::string WithoutTrailingSeparator(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// Whether the folder is the account's Photo Protector: the working folder found below the
// account's Folder-Album root (below its own parent while the account has none) by the name
// remembered for it. Never a word of its path: a language file may have named it.
bool IsAccountsProtector(const AccountRecord& account, const std::string& folder) {
    const std::string path = WithoutTrailingSeparator(folder);
    const std::string& root = account.m_OptionBlock.root;
    const std::string base = root.empty() ? std::filesystem::path(path).parent_path().string() : root;
    return WithoutTrailingSeparator(FindWorkingFolders(account, base).protector) == path;
}

// Enciphers or deciphers the tree when it is the account's Photo Protector, under a progress
// window; answers how many files stay unhandled.
int WalkFolder(AccountRecord& account, const std::string& folder, bool encrypt, int workers,
               QWidget* owner, const std::string& caption, const std::string& text, int files,
               std::vector<WalkFailure>* failures = nullptr) {
    std::unique_ptr<QObject> progress = CreateProcessingWindow(owner, caption, text, files + 6, 0);
    std::vector<RenamedPhoto> renamed;
    if (IsAccountsProtector(account, folder))
        ProtectFolderTree(account, folder, encrypt, progress.get(), &renamed, workers, failures);
    else
        AppendLogLine("Photo Protector: [%s] is not the account's folder; not walked", folder.c_str());
    progress.reset();
    TellRenamedPhotos(owner, folder, renamed);
    const EjpCipher cipher = LoggedInCipher(account);
    TellKeptHiddenForms(owner, folder, RemovePartialCopies(folder, &cipher));
    const size_t left = encrypt ? FindPlainProtectableFiles(folder).size()
                                : FindUndecipheredFiles(folder).size();
    if (left > 0)
        AppendLogLine("Photo Protector: %d file(s) left %s", static_cast<int>(left),
                      encrypt ? "unencrypted" : "encrypted");
    return static_cast<int>(left);
}

// The disk a file system is to the user: where it is mounted.
std::string DiskOf(const std::string& folder) { return FileSystemMountPoint(folder); }

}  // namespace

int WalkWorkersWithRoom(const std::string& folder, bool encrypt, QWidget* owner) {
    // Every file system the walk writes to must have room for its workers: a card mounted inside
    // the Photo Protector has its own.
    int workers = ProtectorWalkThreads();
    for (const FileSystemRoom& disk : RoomsForWalk(folder, encrypt)) {
        const uint64_t free = FreeBytesOf(disk.folder);
        const int within = disk.room.WorkersWithin(free);
        if (within == 0) {
            Tell(owner, RoomShortText(DiskOf(disk.folder), RoomShortfall(disk.room.NeededBy(1), free)), MB_ICONWARNING);
            return 0;
        }
        workers = std::min(workers, within);
    }
    return workers;
}

std::string RoomLeftText(const std::vector<WalkFailure>& failures, bool encrypt) {
    // Per file system the files left for want of room lie on: what one worker needs for the
    // largest of them, beyond what is free there now.
    struct Short {
        dev_t device;
        std::string folder;
        uint64_t needed;
    };
    std::vector<Short> disks;
    for (const WalkFailure& failure : failures) {
        if (!IsWantOfRoom(failure))
            continue;
        const std::string folder = std::filesystem::path(failure.path).parent_path().string();
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0)
            continue;
        const uint64_t needed = LargerFormOf(failure.path, encrypt);
        auto found = std::find_if(disks.begin(), disks.end(), [&](const Short& d) { return d.device == info.st_dev; });
        if (found == disks.end())
            disks.push_back({info.st_dev, folder, needed});
        else
            found->needed = std::max(found->needed, needed);
    }
    std::string text;
    for (const Short& disk : disks)
        text += (text.empty() ? "" : "\n\n") +
                RoomShortText(DiskOf(disk.folder), RoomShortfall(disk.needed, FreeBytesOf(disk.folder)));
    return text;
}

CProtectorFolder::CProtectorFolder(AccountRecord& account, std::string folder)
    : m_account(account), m_folder(std::move(folder)) {
    RegisterProtectorStrings();
}

bool CProtectorFolder::IsLoggedIn() const { return m_account.m_bLoggedIn != 0; }

void CProtectorFolder::SetFreeSpaceProbe(FreeSpaceProbe probe) { Probe() = std::move(probe); }

CProtectorFolder::LockResult CProtectorFolder::LockProtector(bool encrypt, QWidget* owner,
                                                             int* filesLeft) {
    if (filesLeft)
        *filesLeft = 0;
    // What a killed program left in the folder (an editor's save stopped at its commit: the
    // whole new photo under the mark) goes as at a start, before the walk says the folder locked.
    RemoveLeftRunFolders();
    uint64_t bytes = 0;
    const int files = CountFilesInFolder(m_folder, bytes);
    if (files == 0)
        return LockResult::Done;
    const int workers = WalkWorkersWithRoom(m_folder, encrypt, owner);
    if (workers == 0)
        return LockResult::NoSpace;
    m_failures.clear();
    const int left = WalkFolder(m_account, m_folder, encrypt, workers, owner, LoadResString(57808),
                                "", files, &m_failures);
    if (filesLeft)
        *filesLeft = left;
    return left == 0 ? LockResult::Done : LockResult::FilesLeft;
}

bool CProtectorFolder::Login(QWidget* owner) {
    if (IsLoggedIn())
        return true;
    CProtectorAccount account(m_account, m_folder);
    if (!account.LoginOrCreateAccount(owner))
        return false;
    // The photos about to lie plain there are for this user's eyes only.
    const std::string notPrivate = ProtectorNotPrivateText(m_folder, KeepProtectorPrivate(m_folder));
    if (!notPrivate.empty())
        Tell(owner, notPrivate, MB_ICONWARNING);
    int left = 0;
    if (LockProtector(false, owner, &left) == LockResult::NoSpace) {
        // Nothing was deciphered: the folder stays locked and so does the session.
        m_account.m_szPassword.clear();
        return false;
    }
    m_account.m_bLoggedIn = 1;
    if (left > 0)
        Tell(owner, LeftFilesBox(IDS_PROTECTOR_NOT_DECRYPTED_NAMED, FindUndecipheredFiles(m_folder),
                                 m_failures, RoomLeftText(m_failures, false)),
             MB_ICONWARNING);
    return true;
}

bool CProtectorFolder::Logout(QWidget* owner) {
    if (!IsLoggedIn())
        return true;
    const LockResult result = LockProtector(true, owner);
    // Never passed over: a file under the mark that nobody accounts for may hold a photo.
    if (result != LockResult::NoSpace)
        TellUnaccountedMarkedFiles(owner, FindUnaccountedMarkedFiles(m_folder));
    if (result != LockResult::Done) {
        if (result == LockResult::FilesLeft)
            Tell(owner, LeftFilesBox(IDS_PROTECTOR_NOT_ENCRYPTED_NAMED, FindPlainProtectableFiles(m_folder),
                                     m_failures, RoomLeftText(m_failures, true)),
                 MB_ICONWARNING);
        else
            Tell(owner, LoadResString(IDS_PROTECTOR_STILL_LOGGED_IN), MB_ICONWARNING);
        return false;
    }
    m_account.m_bLoggedIn = 0;
    m_account.m_szPassword.clear();
    return true;
}

int CProtectorFolder::RecoverInterruptedSession(QWidget* owner, const std::string& question) {
    TellKeptHiddenForms(owner, m_folder, RemovePartialCopies(m_folder));
    if (IsLoggedIn())
        return 0;
    const size_t plain = FindPlainProtectableFiles(m_folder).size();
    if (plain == 0)
        return 0;
    const std::string asked = FillPlaceholders(question.empty() ? LoadResString(IDS_PROTECTOR_PLAIN_LEFT) : question,
                                               {std::to_string(plain)});
    if (Tell(owner, asked, MB_ICONWARNING, MB_OKCANCEL) != IDOK)
        return static_cast<int>(plain);
    CProtectorAccount account(m_account, m_folder);
    if (!account.LoginOrCreateAccount(owner))
        return static_cast<int>(plain);
    // Logged in for this one walk: what the walk cannot encipher is reported like at a logout.
    m_account.m_bLoggedIn = 1;
    if (Logout(owner))
        return 0;
    const int left = static_cast<int>(FindPlainProtectableFiles(m_folder).size());
    return left;
}

bool LockProtectorAtExit(AccountRecord& account, const std::string& folder, QWidget* owner) {
    if (!account.m_bLoggedIn)
        return true;
    CProtectorFolder protector(account, folder);
    if (protector.Logout(owner))
        return true;
    // The program ends anyway; the next start finds the plain files and locks them.
    account.m_bLoggedIn = 0;
    return false;
}

int DecipherProtectorForUninstall(AccountRecord& account, const std::string& folder,
                                  QWidget* owner, const std::string& caption,
                                  const std::string& text) {
    RegisterProtectorStrings();
    uint64_t bytes = 0;
    const int files = CountFilesInFolder(folder, bytes);
    if (files == 0)
        return 0;
    const int workers = WalkWorkersWithRoom(folder, false, owner);
    if (workers == 0)
        return -1;
    return WalkFolder(account, folder, false, workers, owner, caption, text, files);
}
