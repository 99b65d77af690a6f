#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {
namespace {

std::mutex g_overrideMutex;
std::string g_programFolderOverride;
// The folder each usual temp name gave way to, once another user had taken that name.
std::mutex g_fallbackMutex;
std::map<std::string, std::string> g_fallbackFolders;

std::string JoinName(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// True when `path` is a real folder (not a link) owned by this user; with `fixMode` a folder
// open to others is closed to them first.
bool IsPrivateFolder(const std::string& path, bool fixMode) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return fixMode && chmod(path.c_str(), 0700) == 0;
}

// Makes `path` when missing (`made` tells whether this call made it); true when it is then a
// private folder of this user.
bool MakePrivateFolder(const std::string& path, bool* made = nullptr) {
    const bool madeNow = mkdir(path.c_str(), 0700) == 0;
    if (!madeNow && errno != EEXIST)
        return false;
    if (made)
        *made = madeNow;
    return IsPrivateFolder(path, true);
}

// A temp folder this process uses, held by a shared lock on it for as long as the process lives
// (or until it leaves it): a program that would remove the folder it made takes the lock
// exclusively first, so it never removes one that another program of the suite is using.
struct UsedTempFolder {
    int fd = -1;
    bool madeHere = false;
};
// Made at their first use: a program may ask for its temp folder while statics are made.
std::mutex& UsedMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, UsedTempFolder>& UsedFolders() {
    static std::map<std::string, UsedTempFolder> folders;
    return folders;
}

// Whether the open folder `fd` is still the folder at `path`.
bool StillAt(int fd, const std::string& path) {
    struct stat open {}, named {};
    return fstat(fd, &open) == 0 && open.st_nlink > 0 && lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Holds the temp folder at `path` (no trailing '/'); false when it went away before the hold
// was taken (a program that made it removed it), and has to be made again.
bool UseTempFolder(const std::string& path, bool madeHere) {
    std::lock_guard lock(UsedMutex());
    std::map<std::string, UsedTempFolder>& usedFolders = UsedFolders();
    if (auto used = usedFolders.find(path); used != usedFolders.end()) {
        if (StillAt(used->second.fd, path))
            return true;
        close(used->second.fd);
        usedFolders.erase(used);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system without locks leaves the folder unheld: then nobody removes it.
    while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    if (!StillAt(fd, path)) {
        close(fd);
        return false;
    }
    usedFolders[path] = {fd, madeHere};
    return true;
}

// Removes the folder open as `fd` at `path`: only once no other program holds it (the lock is
// had exclusively) and only when it is empty.
bool RemoveWhenUnused(int fd, const std::string& path) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path) && rmdir(path.c_str()) == 0;
}

// Makes (or finds) the private folder at `path` and holds it; a few tries, as a program leaving
// a folder it made may take it away between the making and the hold.
bool MakeAndUsePrivateFolder(const std::string& path) {
    for (int tries = 0; tries < 8; ++tries) {
        bool made = false;
        if (!MakePrivateFolder(path, &made))
            return false;
        if (UseTempFolder(path, made))
            return true;
    }
    return false;
}

// The session's runtime folder, when that is private to this user; else empty.
std::string PrivateRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime, false))
        return runtime;
    return {};
}

// "mnemora" in the session's private runtime folder; else empty.
std::string RuntimeTempFolder() {
    const std::string runtime = PrivateRuntimeFolder();
    return runtime.empty() ? std::string() : JoinName(runtime, "mnemora");
}

// The folders of a fresh name beside the usual one ("<usual>-XXXXXX"), whoever made them.
std::vector<std::string> FreshNamedFolders(const std::string& usual) {
    const std::filesystem::path usualPath(usual);
    const std::string prefix = usualPath.filename().string() + "-";
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(usualPath.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The session's runtime folder's, else one of a fresh name beside the usual one. Only this
// user can have made a private folder of this user's, so one found there is the one an earlier
// call or another program of the suite made.
std::optional<std::string> FallbackTempFolder(const std::string& usual) {
    if (const std::string runtime = RuntimeTempFolder(); !runtime.empty() && MakeAndUsePrivateFolder(runtime))
        return runtime;
    for (const std::string& folder : FreshNamedFolders(usual))
        if (IsPrivateFolder(folder, false) && UseTempFolder(folder, false))
            return folder;
    const std::filesystem::path usualPath(usual);
    const std::optional<std::string> fresh =
        MakeUniqueTempFolder(usualPath.parent_path().string(), usualPath.filename().string() + "-");
    if (fresh && !UseTempFolder(*fresh, true))
        return std::nullopt;
    return fresh;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

}  // namespace

std::string WithTrailingSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ProgramPath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ProgramFolder() {
    {
        std::lock_guard lock(g_overrideMutex);
        if (!g_programFolderOverride.empty())
            return g_programFolderOverride;
    }
    std::string exe = ProgramPath();
    if (exe.empty())
        return {};
    return WithTrailingSeparator(std::filesystem::path(exe).parent_path().string());
}

void OverrideProgramFolder(const std::string& folder) {
    std::lock_guard lock(g_overrideMutex);
    g_programFolderOverride = folder.empty() ? std::string() : WithTrailingSeparator(folder);
}

std::string TempFolderPath() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    return WithTrailingSeparator(JoinName(base, "mnemora-" + std::to_string(geteuid())));
}

std::optional<std::string> TempFolder() {
    std::string usual = TempFolderPath();
    usual.pop_back();
    if (MakeAndUsePrivateFolder(usual))
        return WithTrailingSeparator(usual);
    std::lock_guard lock(g_fallbackMutex);
    std::string& chosen = g_fallbackFolders[usual];
    if (chosen.empty() || !IsPrivateFolder(chosen, true) || !UseTempFolder(chosen, false))
        chosen = FallbackTempFolder(usual).value_or(std::string());
    if (chosen.empty())
        return std::nullopt;
    return WithTrailingSeparator(chosen);
}

void LeaveTempFolders() {
    std::lock_guard lock(UsedMutex());
    for (const auto& [path, used] : UsedFolders()) {
        if (used.madeHere)
            RemoveWhenUnused(used.fd, path);
        close(used.fd);
    }
    UsedFolders().clear();
}

bool RemoveTempFolderNobodyUses(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::lock_guard lock(UsedMutex());
    if (auto used = UsedFolders().find(path); used != UsedFolders().end()) {
        close(used->second.fd);
        UsedFolders().erase(used);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = RemoveWhenUnused(fd, path);
    close(fd);
    return removed;
}

std::vector<std::string> TempFolderPlaces() {
    std::string usual = TempFolderPath();
    std::vector<std::string> places{usual};
    usual.pop_back();
    if (const std::string runtime = RuntimeTempFolder(); !runtime.empty())
        places.push_back(WithTrailingSeparator(runtime));
    for (const std::string& folder : FreshNamedFolders(usual))
        places.push_back(WithTrailingSeparator(folder));
    return places;
}

std::optional<std::string> RuntimeFolder() {
    if (const std::string runtime = PrivateRuntimeFolder(); !runtime.empty())
        return WithTrailingSeparator(runtime);
    return TempFolder();
}

std::string DesktopFolder() {
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        return JoinName(HomeFolder(), "Desktop");
    return desktop.toStdString();
}

std::string ApplicationsMenuFolder() {
    QString menu = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (menu.isEmpty())
        return JoinName(HomeFolder(), ".local/share/applications");
    return menu.toStdString();
}

std::optional<std::string> MakeUniqueTempFile(const std::string& folder, const std::string& prefix,
                                              const std::string& suffix) {
    std::string pattern = JoinName(folder, prefix + "XXXXXX" + suffix);
    int fd = mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    close(fd);
    return pattern;
}

std::optional<std::string> MakeUniqueTempFolder(const std::string& folder,
                                                const std::string& prefix) {
    std::string pattern = JoinName(folder, prefix + "XXXXXX");
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    return pattern;
}

}  // namespace platform
