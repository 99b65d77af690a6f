/*
 * Recognizes installation folders by their manifest, reads the manifest's relative paths, and
 * decides whether a program folder may be trusted. Every check goes through IsOwnEntry, which uses
 * lstat, so a link fails a regular-file or folder test. IsTrustedProgramFolder builds on
 * IsInstallationFolder.
 */
#include "core/files/InstallManifest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/files/TextHelpers.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"

namespace {

// Only the type bits are compared, and the owner must be the real user id.
bool IsOwnEntry(const std::string& path, mode_t kind, struct stat& info) {
    return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind &&
           info.st_uid == getuid();
}

// For example, "bin/app" passes, while "bin/../x" and "/etc/x" fail.
bool StaysInside(const std::string& relative) {
    if (relative.empty() || relative.front() == '/')
        return false;
    std::vector<std::string> parts;
    SplitString(relative, parts, "/");
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

}  // namespace

bool IsInstallationFolder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() &&
           IsOwnEntry(platform::WithTrailingSeparator(folder) + kInstallManifestName, S_IFREG,
                      info);
}

std::vector<std::string> ReadInstallManifest(const std::string& folder) {
    std::vector<std::string> paths;
    if (!IsInstallationFolder(folder))
        return paths;
    std::ifstream in(platform::WithTrailingSeparator(folder) + kInstallManifestName);
    std::string line;
    while (std::getline(in, line)) {
        // Removes the carriage return that Windows-style line endings leave on each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (StaysInside(line) && line != kInstallManifestName)
            paths.push_back(line);
    }
    return paths;
}

bool IsTrustedProgramFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/')
        return false;
    struct stat info {};
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (!IsOwnEntry(trimmed, S_IFDIR, info) || !IsInstallationFolder(trimmed))
        return false;
    const std::string program =
        platform::WithTrailingSeparator(trimmed) + *platform::OwnFileName("zelapp.exe");
    // The executable must have its owner-execute bit set.
    return IsOwnEntry(program, S_IFREG, info) && (info.st_mode & S_IXUSR) != 0;
}
