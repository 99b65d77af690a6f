#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

std::mutex g_overrideMutex;
std::string g_programFolderOverride;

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
    std::string folder = TempFolderPath();
    folder.pop_back();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(folder, true))
        return std::nullopt;
    return WithTrailingSeparator(folder);
}

std::optional<std::string> RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime, false))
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
