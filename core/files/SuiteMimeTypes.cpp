/*
 * Keeps the suite's two file types known to the desktop through the user's shared-mime-info
 * folder. KeepSuiteMimeTypes writes the package text when it differs, runs update-mime-database
 * only when the types file lacks a type or the cache is older than the package, and checks again
 * afterwards. A failure becomes one user message that joins how the tool ended with its trimmed
 * output. RemoveSuiteMimeTypes undoes this: it deletes the whole mime folder when ours was the
 * last package, and rebuilds the database otherwise.
 */
#include "core/files/SuiteMimeTypes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "platform/Process.h"
#include "platform/RunWithin.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"
#include "platform/UserDataFolders.h"

namespace {

constexpr const char* kUpdateTool = "update-mime-database";

std::string MimeFolder() { return platform::DataHomeFolder() + "/mime"; }

std::string ReadWhole(const std::string& path) { return platform::ReadTextFile(path).value_or(std::string()); }

std::optional<struct timespec> ChangeTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mtim;
}

// Equal times count as not before, so a cache written in the same nanosecond as the package
// passes.
bool NotBefore(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

// The database lists both types and its cache, which the desktop reads and the update writes
// last of the two, was built from the package as it is now.
bool DatabaseHoldsSuiteTypes() {
    // The leading newline lets the first line match too. Each type must fill a whole line that
    // ends in a newline, so "image/x-x9k2" would not count.
    const std::string types = "\n" + ReadWhole(MimeFolder() + "/types");
    for (const char* type : {kX9kMimeType, kEjpMimeType})
        if (types.find("\n" + std::string(type) + "\n") == std::string::npos)
            return false;
    const auto cache = ChangeTime(MimeFolder() + "/mime.cache");
    const auto package = ChangeTime(MimePackagePath());
    // A missing cache or package fails the check, which leads to a rebuild.
    return cache && package && NotBefore(*cache, *package);
}

// "9 (SIGKILL)".
std::string SignalName(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    // Where the C library knows no abbreviation, only the number is shown.
    return std::to_string(signal) + (abbreviation ? std::string(" (SIG") + abbreviation + ")" : "");
}

// How the update ended, in words; empty when it ended well.
std::string HowTheUpdateEnded(const platform::ProcessEnd& end, int limitMs) {
    using How = platform::ProcessEnd::How;
    switch (end.how) {
    case How::NotStarted:
        return UiString(62850, "update-mime-database could not be started.");
    case How::Exited:
        if (end.code == 0)
            return {};
        return FillPlaceholders(UiString(62764, "update-mime-database ended with status %s."),
                                {std::to_string(end.code)});
    case How::Signalled:
        return FillPlaceholders(UiString(62851, "update-mime-database was ended by signal %s."),
                                {SignalName(end.code)});
    case How::OverTime:
        // The limit is rounded up to whole seconds: 1500 ms reads as 2, and 30000 as 30.
        return FillPlaceholders(UiString(62763, "update-mime-database did not finish within %s seconds."),
                                {std::to_string((limitMs + 999) / 1000)});
    case How::Stopped:
        return UiString(62852, "update-mime-database was stopped: the program ended.");
    }
    // Reached only for a value outside the listed cases, which is taken as ending well.
    return {};
}

// Its own words, a few lines at the most, cut at a character's start.
std::string WhatTheUpdateSaid(std::string said) {
    constexpr size_t kShown = 600;
    const size_t first = said.find_first_not_of(" \t\r\n");
    // Leading blanks go; output that is all blanks becomes empty.
    said.erase(0, first == std::string::npos ? said.size() : first);
    if (said.size() > kShown) {
        size_t cut = kShown;
        while (cut > 0 && (static_cast<unsigned char>(said[cut]) & 0xC0) == 0x80) --cut;
        said.resize(cut);
        said += "...";
    }
    while (!said.empty() && std::strchr(" \t\r\n", said.back())) said.pop_back();
    return said;
}

// `reason` followed by what the update said, where it said anything.
std::string WithWhatItSaid(const std::string& reason, const std::string& said) {
    return said.empty() ? reason : reason + "\n" + FillPlaceholders(UiString(62853, "It said: %s"), {said});
}

struct UpdateOutcome {
    std::string failure;  // how it failed, empty when it ended well
    std::string said;     // its own words
};

// Builds the database from the packages.
UpdateOutcome UpdateDatabase(const MimeUpdateLimits& limits) {
    // Without the tool, nothing is run and the output stays empty.
    if (!platform::FindProgram(kUpdateTool))
        return {UiString(62762, "update-mime-database (Debian package shared-mime-info) is not installed."), {}};
    const platform::ProcessEnd end = platform::RunWithin({kUpdateTool, MimeFolder()}, limits.limitMs, limits.stop);
    return {HowTheUpdateEnded(end, limits.limitMs), WhatTheUpdateSaid(end.output)};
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

std::string KeepSuiteMimeTypes(const MimeUpdateLimits& limits) {
    const std::string package = MimePackagePath();
    if (ReadWhole(package) != MimePackageText()) {
        MakePathDirs(package);
        // Missing folders are made first. errno from the failed replacement supplies the reason
        // shown.
        if (!platform::ReplaceFileContents(package, MimePackageText(), {.mode = 0644}))
            return TypesUnknown(SystemReasonText(errno));
    }
    // Building takes a moment: only for a database that lacks the types.
    if (DatabaseHoldsSuiteTypes())
        return {};
    const UpdateOutcome update = UpdateDatabase(limits);
    if (!update.failure.empty())
        return TypesUnknown(WithWhatItSaid(update.failure, update.said));
    // The tool can exit with 0 and still leave a type out; this second check catches that.
    if (!DatabaseHoldsSuiteTypes())
        return TypesUnknown(WithWhatItSaid(
            UiString(62765, "update-mime-database ended, but the database lacks the types."), update.said));
    return {};
}

std::vector<std::string> RemoveSuiteMimeTypes() {
    std::vector<std::string> failures;
    const std::string package = MimePackagePath();
    struct stat info {};
    // Only a regular file is removed. When there is no package, or a link stands in its place,
    // nothing is changed or rebuilt.
    if (lstat(package.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return failures;
    // ENOENT counts as gone, should the file vanish between the check and the unlink.
    if (unlink(package.c_str()) != 0 && errno != ENOENT) {
        AppendLogLine("Can't delete file[%s] .\n error code=%d", package.c_str(), errno);
        failures.push_back(package);
    }
    // Without any package left, the user's database holds nothing but what ours built.
    if (rmdir((MimeFolder() + "/packages").c_str()) == 0) {
        if (!DeleteFolderTree(MimeFolder()))
            failures.push_back(MimeFolder());
    } else if (const UpdateOutcome update = UpdateDatabase({}); !update.failure.empty()) {
        AppendLogLine("The file types' database [%s] was not built again: %s", MimeFolder().c_str(),
                      WithWhatItSaid(update.failure, update.said).c_str());
        failures.push_back(MimeFolder());
    }
    return failures;
}
