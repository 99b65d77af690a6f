/*
 * Deletes folder trees through descriptors: DeleteFolderTree checks the path, refuses protected
 * folders, opens the top folder without following links, and EmptyFolderAt recurses with openat
 * and unlinkat, skipping other file systems. IsProtectedFolder combines three tests: the root,
 * mount points (by device or mount flag) and any folder on the home folder's real path.
 * FolderEntryNames lists a folder by its descriptor so the walk never reopens folders by name.
 */
#include "core/files/FolderDelete.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/files/FileIdentity.h"
#include "core/files/PathUtils.h"

namespace {

bool IsMountRootAt(int folderFd, const char* name, dev_t parentDevice) {
    struct stat status;
    // Not following links means a link named here is never taken for a mount.
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (status.st_dev != parentDevice)
        return true;
#ifdef STATX_ATTR_MOUNT_ROOT
    // A bind mount of the same file system keeps the device: only the mount flag tells.
    struct statx extended;
    if (statx(folderFd, name, AT_SYMLINK_NOFOLLOW, 0, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT)) {
        return true;
    }
#endif
    return false;
}

bool IsMountPoint(const std::string& folder) {
    struct stat parent;
    // The parent's status serves as the reference for the device comparison; for "/", ".." is "/"
    // itself.
    if (stat((folder + "/..").c_str(), &parent) != 0)
        return false;
    if (IdentityOf(folder) == FileIdentity{parent.st_dev, parent.st_ino})
        return true;  // "/"
    return IsMountRootAt(AT_FDCWD, folder.c_str(), parent.st_dev);
}

// True when `folder` is the home folder or one of the folders above it.
bool HoldsHomeFolder(const FileIdentity& folder, const char* home) {
    // A missing or empty home value protects nothing by itself.
    if (!home || !*home)
        return false;
    std::error_code error;
    // canonical resolves links, so for "/home/u" the walk compares "/home/u", "/home" and "/" in
    // turn.
    std::filesystem::path path = std::filesystem::canonical(home, error);
    if (error)
        return false;
    for (;; path = path.parent_path()) {
        if (IdentityOf(path.string()) == folder)
            return true;
        if (!path.has_relative_path())
            return false;
    }
}

// A folder without owner rights cannot be listed or emptied; the owner may give them back.
void GrantOwnerAccess(int parentFd, const char* name, mode_t mode) {
    // Rights are changed only when an owner bit is missing, keeping the other bits: mode 0500
    // becomes 0700.
    if ((mode & S_IRWXU) != S_IRWXU)
        fchmodat(parentFd, name, (mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
}

// Deletes everything inside the open folder, relative to its descriptor, so that nothing swapped
// in along the path can redirect the walk. Answers whether it is empty now.
bool EmptyFolderAt(int folderFd) {
    struct stat folderStatus;
    if (fstat(folderFd, &folderStatus) != 0)
        return false;
    bool emptied = true;
    // Names are read before any deletion; an entry that vanishes meanwhile fails fstatat and is
    // skipped.
    for (const std::string& name : FolderEntryNames(folderFd)) {
        struct stat status;
        if (fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            // unlinkat comes first in the expression, so it runs even after an earlier failure.
            emptied = unlinkat(folderFd, name.c_str(), 0) == 0 && emptied;
            continue;
        }
        if (IsMountRootAt(folderFd, name.c_str(), folderStatus.st_dev)) {
            emptied = false;  // another file system: not ours to empty
            continue;
        }
        // Rights must be given back before openat, or the child could not be opened and listed.
        GrantOwnerAccess(folderFd, name.c_str(), status.st_mode);
        const int childFd =
            openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0) {
            emptied = false;
            continue;
        }
        // The child's own answer is not needed: a child left non-empty makes the unlinkat below
        // fail.
        EmptyFolderAt(childFd);
        close(childFd);
        emptied = unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 && emptied;
    }
    return emptied;
}

}  // namespace

std::vector<std::string> FolderEntryNames(int folderFd) {
    std::vector<std::string> names;
    // The DIR stream takes the duplicate, so closedir closes only that copy and the caller's
    // descriptor stays open.
    const int listFd = dup(folderFd);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            names.push_back(entry->d_name);
        }
    }
    closedir(dir);
    return names;
}

bool IsProtectedFolder(const std::string& folder) {
    const auto identity = IdentityOf(folder);
    if (!identity)
        return false;
    if (IdentityOf("/") == identity || IsMountPoint(folder))
        return true;
    const passwd* account = getpwuid(getuid());
    // Both $HOME and the account's home folder are checked, since the two can differ.
    return HoldsHomeFolder(*identity, getenv("HOME")) ||
           (account && HoldsHomeFolder(*identity, account->pw_dir));
}

bool DeleteFolderTree(const std::string& folder) {
    std::string path = folder;
    // Trimming makes "link/" name the link itself for lstat, and "/" becomes empty and is refused.
    TrimRightChars(path, '/');
    if (path.empty())
        return false;

    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (S_ISLNK(status.st_mode))
        return unlink(path.c_str()) == 0;
    if (!S_ISDIR(status.st_mode) || IsProtectedFolder(path))
        return false;

    GrantOwnerAccess(AT_FDCWD, path.c_str(), status.st_mode);
    // O_NOFOLLOW makes the open fail if the folder was swapped for a link after the lstat.
    const int folderFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    EmptyFolderAt(folderFd);
    close(folderFd);
    // rmdir fails when anything was left inside, so a partial delete answers false.
    return rmdir(path.c_str()) == 0;
}
