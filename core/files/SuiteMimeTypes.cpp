#include "core/files/SuiteMimeTypes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "platform/Process.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"
#include "platform/UserDataFolders.h"

namespace {

constexpr int kUpdateLimitSeconds = 30;
constexpr const char* kUpdateTool = "update-mime-database";

std::string MimeFolder() { return platform::DataHomeFolder() + "/mime"; }

std::string ReadWhole(const std::string& path) { return platform::ReadTextFile(path).value_or(std::string()); }

std::optional<struct timespec> ChangeTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mtim;
}

bool NotBefore(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

// The database lists both types and its cache, which the desktop reads and the update writes
// last of the two, was built from the package as it is now.
bool DatabaseHoldsSuiteTypes() {
    const std::string types = "\n" + ReadWhole(MimeFolder() + "/types");
    for (const char* type : {kX9kMimeType, kEjpMimeType})
        if (types.find("\n" + std::string(type) + "\n") == std::string::npos)
            return false;
    const auto cache = ChangeTime(MimeFolder() + "/mime.cache");
    const auto package = ChangeTime(MimePackagePath());
    return cache && package && NotBefore(*cache, *package);
}

// Builds the database from the packages; answers why it could not, empty when it ended well.
std::string UpdateDatabase() {
    if (!platform::FindProgram(kUpdateTool))
        return UiString(62762, "update-mime-database (Debian package shared-mime-info) is not installed.");
    const std::optional<int> status =
        platform::RunAndWaitAtMost({kUpdateTool, MimeFolder()}, kUpdateLimitSeconds * 1000);
    if (!status)
        return FillPlaceholders(UiString(62763, "update-mime-database did not finish within %s seconds."),
                                {std::to_string(kUpdateLimitSeconds)});
    if (*status != 0)
        return FillPlaceholders(UiString(62764, "update-mime-database ended with status %s."),
                                {std::to_string(*status)});
    return {};
}

std::string TypesUnknown(const std::string& reason) {
    AppendLogLine("The file types are not in the database [%s]: %s", MimeFolder().c_str(), reason.c_str());
    return FillPlaceholders(UiString(62761, "The desktop does not know .x9k and .ejp files: their file types "
                                            "could not be added to %s.\n%s"),
                            {MimeFolder(), reason});
}

}  // namespace

std::string MimePackagePath() { return MimeFolder() + "/packages/mnemora.xml"; }

std::string MimePackageText() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="image/x-x9k">
    <comment>x9k file type</comment>
    <icon name="image-x-x9k"/>
    <glob pattern="*.x9k"/>
    <magic priority="60">
      <match type="string" value="X9K" offset="0"/>
    </magic>
  </mime-type>
  <mime-type type="application/x-ejp">
    <comment>ejp file type</comment>
    <icon name="application-x-ejp"/>
    <glob pattern="*.ejp"/>
    <magic priority="60">
      <match type="big32" value="0x45504700" offset="0"/>
    </magic>
  </mime-type>
</mime-info>
)";
}

std::string KeepSuiteMimeTypes() {
    const std::string package = MimePackagePath();
    if (ReadWhole(package) != MimePackageText()) {
        MakePathDirs(package);
        if (!platform::ReplaceFileContents(package, MimePackageText(), {.mode = 0644}))
            return TypesUnknown(SystemReasonText(errno));
    }
    // Building takes a moment: only for a database that lacks the types.
    if (DatabaseHoldsSuiteTypes())
        return {};
    const std::string failure = UpdateDatabase();
    if (!failure.empty())
        return TypesUnknown(failure);
    if (!DatabaseHoldsSuiteTypes())
        return TypesUnknown(UiString(62765, "update-mime-database ended, but the database lacks the types."));
    return {};
}

std::vector<std::string> RemoveSuiteMimeTypes() {
    std::vector<std::string> failures;
    const std::string package = MimePackagePath();
    struct stat info {};
    if (lstat(package.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return failures;
    if (unlink(package.c_str()) != 0 && errno != ENOENT) {
        AppendLogLine("Can't delete file[%s] .\n error code=%d", package.c_str(), errno);
        failures.push_back(package);
    }
    // Without any package left, the user's database holds nothing but what ours built.
    if (rmdir((MimeFolder() + "/packages").c_str()) == 0) {
        if (!DeleteFolderTree(MimeFolder()))
            failures.push_back(MimeFolder());
    } else if (const std::string failure = UpdateDatabase(); !failure.empty()) {
        AppendLogLine("The file types' database [%s] was not built again: %s", MimeFolder().c_str(),
                      failure.c_str());
        failures.push_back(MimeFolder());
    }
    return failures;
}
