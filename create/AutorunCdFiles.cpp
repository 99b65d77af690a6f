/*
 * Writes what an autorun CD folder holds besides the program. MakeCdExePath makes sure the folder
 * exists and names the program inside it. WriteAutorunFiles then writes autorun.inf and
 * autorun.sh, each through WriteWhole, which truncates, writes and flushes the file before setting
 * its final mode.
 */
#include "create/AutorunCdFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool WriteWhole(const std::string& path, const std::string& text, fs::perms mode) {
    std::error_code error;
    // A read-only file left from an earlier disc is replaced, not kept.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // A failed write or flush returns false before any mode is set, and the ofstream closes at
        // the end of the block.
        if (!file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush())
            return false;
    }
    // The result comes from this call's error alone, because it overwrites the error of the
    // earlier permissions call.
    fs::permissions(path, mode, fs::perm_options::replace, error);
    return !error;
}

}  // namespace

bool MakeCdExePath(const std::string& folder, std::string& exePath) {
    if (folder.empty())
        return false;
    std::error_code error;
    // mkdir makes one level only. EEXIST also covers a folder that appeared in between, and the
    // second is_directory check then refuses a plain file of that name.
    if (!fs::is_directory(folder, error) && mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    if (!fs::is_directory(folder, error))
        return false;
    exePath = folder + "/" + kCdProgramName;
    return true;
}

std::string AutorunInfText(const std::string& programBaseName) {
    // With base "Album_CD" this gives
    // "[autorun]\r\nopen=Album_CD.exe\r\nicon=Album_CD.exe,-128\r\n".
    return "[autorun]\r\nopen=" + programBaseName + ".exe\r\nicon=" + programBaseName + ".exe,-128\r\n";
}

std::string AutorunScriptText(const std::string& programName) {
    return "#!/bin/sh\n"
           "# Offered by the desktop when this disc is mounted: plays the album on it.\n"
           "cd \"$(dirname \"$0\")\" && exec ./" +
           programName + "\n";
}

bool WriteAutorunFiles(const std::string& folder) {
    // The stem strips ".exe", so the inf text gets "Album_CD" while the script gets the full
    // program name.
    const std::string base = fs::path(kCdProgramName).stem().string();
    const auto readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
    const auto executable =
        readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const bool inf = WriteWhole(folder + "/autorun.inf", AutorunInfText(base), readable);
    const bool script = WriteWhole(folder + "/autorun.sh", AutorunScriptText(kCdProgramName), executable);
    // Both files are written before the results are combined, so a failed inf does not stop the
    // script.
    return inf && script;
}
