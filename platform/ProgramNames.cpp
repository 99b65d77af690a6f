/*
 * Maps the suite's Windows-style program and library names to the files built here through one
 * fixed table, searched in order with a case-blind compare. OwnFilePath builds on OwnFileName and
 * adds the program folder.
 */
#include "platform/ProgramNames.h"

#include "platform/CaseFold.h"
#include "platform/Paths.h"

namespace platform {
namespace {

struct OwnFile {
    std::string_view windowsName;
    std::string_view fileName;
};

// Two Windows names may share one file name, as the CD player and ZELCab do here. Each Windows
// name must appear only once, because the search returns the first match.
constexpr OwnFile kOwnFiles[] = {
    {"zelapp.exe", "zelapp"},         {"x9kimager.exe", "x9kimager"},
    {"ZELCab.exe", "zelcab"},         {"pocketreel.exe", "pocketreel"},
    // The autorun CD carries exactly ZELCab's package, so ZELCab plays it.
    {"zelcdrom.exe", "zelcab"},
    {"Uninstall.exe", "uninstall"},   {"ZELCtrl.dll", "libzelctrl.so"},
    {"QIVIdle.dll", "libqividle.so"}, {"Mpegenc.dll", "libmpegenc.so"},
    {"Mplex.dll", "libmplex.so"},     {"ZelSaver.scr", "zelsaver"},
};

}  // namespace

std::optional<std::string> OwnFileName(std::string_view windowsName) {
    for (const OwnFile& file : kOwnFiles) {
        if (EqualsNoCase(file.windowsName, windowsName))
            return std::string(file.fileName);
    }
    return std::nullopt;
}

std::optional<std::string> OwnFilePath(std::string_view windowsName) {
    std::optional<std::string> name = OwnFileName(windowsName);
    if (!name)
        return std::nullopt;
    // The name is appended to ProgramFolder()'s text as it is, and no separator is inserted here.
    return ProgramFolder() + *name;
}

}  // namespace platform
