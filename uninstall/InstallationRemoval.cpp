/*
 * Removes one installation in a fixed order. Settings, desktop integration and file-manager
 * actions go first. Then, through one descriptor of the program folder, it removes the manifest's
 * files, the working files and folders, the manifest's emptied sub-folders deepest first, the left
 * install marks and the manifest itself. Last come the folder, the install leftovers beside it and
 * the suite temp folder. Each removal inside the folder goes through OpenParent, which opens each
 * part with O_NOFOLLOW, so a link in the path stops the walk. The fail lambda collects each
 * failure and, when a log function is given, logs it with errno; no failure stops the later steps.
 */
#include "uninstall/InstallationRemoval.h"
#include "uninstall/InstallLeftovers.h"
#include "uninstall/TempFolderRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/files/DesktopIntegration.h"
#include "core/files/FileManagerActions.h"
#include "core/files/FolderDelete.h"
#include "core/files/InstallManifest.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/TextHelpers.h"
#include "platform/Paths.h"

namespace uninst {
namespace {

// Opens the folder that holds the last part of `relative`, part by part, refusing links.
int OpenParent(int folderFd, const std::string& relative, std::string& lastPart) {
    std::vector<std::string> parts;
    SplitString(relative, parts, "/");
    if (parts.empty())
        return -1;
    lastPart = parts.back();
    // The walk works on a duplicate, so the caller's descriptor stays open, and each step closes
    // the level before it. For "a/b/c.txt" it opens "a", then "b" inside it, and leaves "c.txt" in
    // lastPart; for "c.txt" the duplicate itself is returned.
    int fd = dup(folderFd);
    for (size_t i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next =
            openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is kept across close so that callers such as UnlinkInside see why openat failed,
        // for example ENOENT for a missing part.
        const int error = errno;
        close(fd);
        fd = next;
        errno = error;
    }
    return fd;
}

void RemoveEmptyFolderInside(int folderFd, const std::string& relative) {
    std::string last;
    const int parent = OpenParent(folderFd, relative, last);
    if (parent < 0)
        return;
    unlinkat(parent, last.c_str(), AT_REMOVEDIR);  // only an empty folder goes
    close(parent);
}

// Answers true only when all three roots enumerate with no subkeys; a failed enumeration counts as
// keys still there, so the store stays.
bool HasNoKeys(platform::Registry& store) {
    for (platform::RootKey root : {platform::RootKey::LocalMachine, platform::RootKey::CurrentUser,
                                   platform::RootKey::ClassesRoot}) {
        const auto keys = store.EnumSubkeys(root, "");
        if (!keys || !keys->empty())
            return false;
    }
    return true;
}

// The shared key goes; the store itself only when nothing else of the suite is left in it.
void RemoveSettings() {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    platform::Registry& store = platform::Registry::User();
    // Goes from the inner key out to "Software", so removing the inner key can leave "Software"
    // empty for the second pass. A key goes only when both enumerations succeed and both are
    // empty.
    for (const char* key : {"Software\\Orvandel", "Software"}) {
        const auto left = store.EnumSubkeys(platform::RootKey::LocalMachine, key);
        const auto values = store.EnumValues(platform::RootKey::LocalMachine, key);
        if (left && left->empty() && values && values->empty())
            store.DeleteTree(platform::RootKey::LocalMachine, key);
    }
    if (!HasNoKeys(store))
        return;
    const std::string path = store.StorePath();
    // The store file and its two companion files go, then the folder holding them; rmdir leaves
    // that folder when anything else is in it.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
    rmdir(path.substr(0, path.find_last_of('/')).c_str());
}

}  // namespace

const std::vector<std::string>& WorkingFileNames() {
    static const std::vector<std::string> names = {
        "album_set.dat", "org_set.dat",       "userinfo.ini", "qivimager.ini", "qivpaster.dat",
        "qivbackpaster.dat", "exe_set.dat",   "cd_set.dat",   "zl_set.dat",    "$$$tmp",
        "userdata.dat",  "__.mp2",            "1.m1v",        "selfexe.ini",   "miniexe.ini",
        // The organizer's own cover as the user edited it.
        "qiv_cvpg.x9k",
        // The album page files and music the album programs of earlier versions made here and
        // left behind (today they are made in each run's own folder).
        "exe_cvpg.x9k", "exe_bkpg.x9k", "exe_inpg.jpg", "shiftSnd.wav", "exe_bkpg.wma"};
    return names;
}

const std::vector<std::string>& WorkingFolderNames() {
    static const std::vector<std::string> names = {"bkimage", "insidepg", "coverpg",
                                                   "organizerpg", "backpg", "sample folders",
                                                   "tourswf", "qivbktmp"};
    return names;
}

bool UnlinkInside(int folderFd, const std::string& relative) {
    std::string last;
    const int parent = OpenParent(folderFd, relative, last);
    // A part missing on the way means the entry is already gone, which counts as success; any
    // other failure to open counts as a failure.
    if (parent < 0)
        return errno == ENOENT;
    struct stat info {};
    bool ok = true;
    // A folder under the name is left in place and still answers true, and so does a name that
    // fstatat cannot find.
    if (fstatat(parent, last.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
        ok = unlinkat(parent, last.c_str(), 0) == 0 || errno == ENOENT;
    close(parent);
    return ok;
}

RemovalReport RemoveInstallation(const std::string& programFolderIn,
                                 void (*log)(const std::string& line)) {
    RemovalReport report;
    // The trailing separator lets the code below build paths as programFolder + relative, and lets
    // bare.pop_back drop exactly one character.
    const std::string programFolder = platform::WithTrailingSeparator(programFolderIn);
    if (!IsInstallationFolder(programFolder))
        return report;
    report.installation = true;
    // Read before anything is deleted, since the manifest file itself goes near the end.
    const std::vector<std::string> manifest = ReadInstallManifest(programFolder);

    auto fail = [&](const std::string& path) {
        report.failures.push_back(path);
        if (log)
            log("delete file " + path + " code=" + std::to_string(errno));
    };

    RemoveSettings();
    for (const std::string& path : RemoveDesktopIntegration(programFolder)) fail(path);
    for (const std::string& path : RemoveFileManagerActions()) fail(path);

    // Opened once, without following a link; every later removal inside works relative to this
    // descriptor, so a program folder that is a link fails here.
    const int folderFd = open(programFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
        fail(programFolder);
        return report;
    }
    std::set<std::string> parents;
    for (const std::string& relative : manifest) {
        if (!UnlinkInside(folderFd, relative))
            fail(programFolder + relative);
        // Collects every ancestor folder of the entry: "a/b/c.txt" adds "a" and "a/b"; an entry
        // with no slash adds nothing.
        for (size_t slash = relative.find('/'); slash != std::string::npos;
             slash = relative.find('/', slash + 1))
            parents.insert(relative.substr(0, slash));
    }
    for (const std::string& name : WorkingFileNames()) {
        if (!UnlinkInside(folderFd, name))
            fail(programFolder + name);
    }
    for (const std::string& name : WorkingFolderNames()) {
        struct stat info {};
        // A working folder that is not there is skipped without counting as a failure.
        if (fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!DeleteFolderTree(programFolder + name))
            fail(programFolder + name);
    }
    // Deepest folders first, so each is empty by the time it is tried.
    std::vector<std::string> folders(parents.begin(), parents.end());
    // A child path is always longer than its parent, so sorting by length puts "a/b" before "a"
    // and the child is emptied first.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders) RemoveEmptyFolderInside(folderFd, folder);
    // The marks go before the manifest and the folder, since a mark left inside would keep rmdir
    // from removing the folder.
    RemoveLeftInstallMarks(folderFd, programFolder);
    if (!UnlinkInside(folderFd, kInstallManifestName))
        fail(programFolder + kInstallManifestName);
    close(folderFd);
    std::string bare = programFolder;
    bare.pop_back();
    rmdir(bare.c_str());  // the folder itself only when nothing of the user's is left in it
    // The leftovers are found beside the program folder, so this needs the folder path with its
    // trailing separator.
    for (const std::string& path : RemoveInstallLeftovers(programFolder)) fail(path);
    // Last: a line logged after it would make the folder again.
    for (const std::string& path : RemoveSuiteTempFolder()) report.failures.push_back(path);
    return report;
}

}  // namespace uninst
