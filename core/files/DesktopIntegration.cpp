/*
 * Writes and removes the suite's desktop presence. WriteDesktopEntries builds each launcher and
 * opener as a platform::DesktopEntry, edits the user's mimeapps.list and copies the icons,
 * collecting one sentence per failure instead of stopping. RemoveDesktopIntegration finds
 * launchers by the program their command starts, takes the openers out of the list, deletes the
 * icons and any folders they leave empty, and removes the MIME types. Both sides share the icon
 * table, SuiteOpeners and SuitesMimeAppsList, so what one writes the other finds.
 */
#include "core/files/DesktopIntegration.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/MimeAppsList.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "platform/DesktopApps.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "platform/Process.h"
#include "platform/ProgramNames.h"
#include "platform/ReplacementFile.h"

namespace {

constexpr const char* kCategories = "Graphics;Photography;";
constexpr const char* kIconSizes[] = {"48x48", "128x128"};
// context folder and icon name, as the program folder's icons/hicolor tree holds them
constexpr const char* kIcons[][2] = {{"apps", "mnemora"},
                                     {"apps", "mnemora-uninstall"},
                                     {"mimetypes", "application-x-ejp"},
                                     {"mimetypes", "image-x-x9k"}};

// A file that cannot be opened reads as empty text.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// lstat, so a symbolic link at the path does not count as a regular file.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes a file we wrote; a missing one is no failure.
void RemoveOwnFile(const std::string& path, std::vector<std::string>& failures) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        AppendLogLine("Can't delete file[%s] .\n error code=%d", path.c_str(), errno);
        failures.push_back(path);
    }
}

// What the user is told of a file of the desktop's that could not be written.
std::string NotWritten(const std::string& path, int error) {
    AppendLogLine("Can't write [%s] error code=%d", path.c_str(), error);
    return FillPlaceholders(UiString(62766, "%s could not be written: %s"), {path, SystemReasonText(error)});
}

// Example: base /p/icons/hicolor, size 48x48 and {apps, mnemora} give
// /p/icons/hicolor/48x48/apps/mnemora.png.
std::string IconFile(const std::string& base, const char* size, const char* const icon[2]) {
    return base + "/" + size + "/" + icon[0] + "/" + icon[1] + ".png";
}

std::string HicolorFolder() { return platform::DataHomeFolder() + "/icons/hicolor"; }

void CopyIcons(const std::string& programFolder, std::vector<std::string>& told) {
    for (const char* size : kIconSizes) {
        for (const auto& icon : kIcons) {
            // programFolder already ends with a separator, hence no slash before icons.
            const std::string from = IconFile(programFolder + "icons/hicolor", size, icon);
            const std::string to = IconFile(HicolorFolder(), size, icon);
            if (!IsRegularFile(from))
                continue;
            const std::string bytes = ReadWhole(from);
            // An icon that already holds the same bytes is left alone, so a repeated run writes
            // nothing.
            if (ReadWhole(to) == bytes)
                continue;
            MakePathDirs(to);
            if (!platform::ReplaceFileContents(to, bytes, {.mode = 0644}))
                told.push_back(NotWritten(to, errno));
        }
    }
}

std::vector<SuiteOpener> SuiteOpeners() {
    return {{kEjpMimeType, kEjpOpenerFile}, {kX9kMimeType, kX9kOpenerFile}};
}

std::string SuitesMimeAppsList() { return platform::ConfigHomeFolder() + "/mimeapps.list"; }

// What the user chose in every other list the desktop reads.
ChoicesElsewhere ChoicesInOtherLists() {
    // The suite's own list is skipped, so only choices made elsewhere reach WithSuiteOpeners.
    ChoicesElsewhere choices;
    for (const std::string& list : platform::MimeAppsLists())
        if (list != SuitesMimeAppsList() && IsRegularFile(list))
            AddChoices(ReadWhole(list), choices);
    return choices;
}

bool RewriteMimeApps(bool set) {
    const std::string path = SuitesMimeAppsList();
    const bool exists = IsRegularFile(path);
    const std::string old = exists ? ReadWhole(path) : std::string();
    const std::string edited = set ? WithSuiteOpeners(old, SuiteOpeners(), ChoicesInOtherLists())
                                   : WithoutSuiteOpeners(old, SuiteOpeners());
    // Nothing changed, or there is no list and nothing to remove: success without touching the
    // disk.
    if (edited == old || (!exists && !set))
        return true;
    // A list that held nothing but our openers goes with them.
    if (!set && edited.find('=') == std::string::npos)
        return unlink(path.c_str()) == 0;
    MakePathDirs(path);
    return platform::ReplaceFileContents(path, edited);
}

void WriteLauncher(const std::string& path, const platform::DesktopEntry& entry, std::vector<std::string>& told) {
    MakePathDirs(path);
    if (!platform::WriteDesktopEntry(path, entry))
        told.push_back(NotWritten(path, errno));
}

void RemoveLaunchersIn(const std::string& folder, const std::string& programFolder,
                       std::vector<std::string>& failures) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> ours;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // Only names longer than ".desktop" that end with it; a bare ".desktop" is skipped.
        if (name.size() <= 8 || name.compare(name.size() - 8, 8, ".desktop") != 0)
            continue;
        const std::string path = folder + "/" + name;
        // Ownership is judged by the program the Exec line starts, not by the file name, so a
        // launcher saved under any name is found.
        if (IsRegularFile(path) && PathIsInside(LauncherProgram(path), programFolder))
            ours.push_back(path);
    }
    // Paths are gathered first and removed after closedir, so no unlink happens while the listing
    // is read.
    closedir(listing);
    for (const std::string& path : ours) RemoveOwnFile(path, failures);
}

// Program file name, its menu launcher file and its icon; EntryOfProgram searches this table in
// order.
constexpr ProgramEntry kProgramEntries[] = {{"zelapp", kStartLauncherFile, "mnemora"},
                                            {"x9kimager", kX9kOpenerFile, "mnemora"},
                                            {"uninstall", kUninstallLauncherFile, "mnemora-uninstall"}};

// The entry's StartupWMClass and icon, from the table above.
void TieToProgram(platform::DesktopEntry& entry, const char* ownName) {
    const std::string program = *platform::OwnFileName(ownName);
    const ProgramEntry* tie = EntryOfProgram(program);
    entry.startupWmClass = program;
    // A program missing from the table still gets the main icon.
    entry.icon = tie ? tie->icon : "mnemora";
}

}  // namespace

const ProgramEntry* EntryOfProgram(const std::string& program) {
    for (const ProgramEntry& entry : kProgramEntries)
        if (program == entry.program)
            return &entry;
    return nullptr;
}

// Example: base /h/.local/share with relative icons/hicolor/48x48/apps removes apps, then 48x48,
// hicolor and icons, stopping at the first rmdir that fails, as on a folder that still holds
// files.
void RemoveEmptyFolderChain(const std::string& base, const std::string& relative) {
    std::string part = relative;
    while (!part.empty()) {
        if (rmdir((base + "/" + part).c_str()) != 0)
            return;
        const size_t slash = part.find_last_of('/');
        part = slash == std::string::npos ? std::string() : part.substr(0, slash);
    }
}

bool PathIsInside(const std::string& path, const std::string& folder) {
    const std::string base = platform::WithTrailingSeparator(folder);
    // A base under two characters, such as the root alone, contains nothing; the path must be
    // longer than the base and start with it.
    if (base.size() < 2 || path.size() <= base.size() || path.compare(0, base.size(), base) != 0)
        return false;
    // Searching from the base's own trailing slash catches a path such as /opt/m/../etc for folder
    // /opt/m, which leads out of the folder.
    return path.find("/../", base.size() - 1) == std::string::npos &&
           path.compare(path.size() - 3, 3, "/..") != 0;
}

std::string LauncherProgram(const std::string& desktopFile) {
    const std::optional<platform::DesktopApp> app = platform::ReadDesktopApp(desktopFile, "");
    return app ? platform::StartedProgram(platform::AppCommandLine(*app, "")) : std::string();
}

std::vector<std::string> WriteDesktopIntegration(const std::string& programFolder, const LauncherNames& names) {
    std::vector<std::string> told = WriteDesktopEntries(programFolder, names);
    if (const std::string typesUnknown = KeepSuiteMimeTypes(); !typesUnknown.empty())
        told.push_back(typesUnknown);
    return told;
}

std::vector<std::string> WriteDesktopEntries(const std::string& programFolderIn, const LauncherNames& names) {
    // A trailing separator lets every program path below be a plain concatenation.
    const std::string programFolder = platform::WithTrailingSeparator(programFolderIn);
    const std::string zelapp = programFolder + *platform::OwnFileName("zelapp.exe");
    const std::string menu = platform::ApplicationsMenuFolder();
    std::vector<std::string> told;

    platform::DesktopEntry start;
    start.name = names.start;
    start.command = {zelapp, "login"};
    start.workingFolder = programFolder;
    start.categories = kCategories;
    TieToProgram(start, "zelapp.exe");
    WriteLauncher(menu + "/" + kStartLauncherFile, start, told);

    // The desktop launcher is the start launcher under the desktop name, without a working folder.
    platform::DesktopEntry desktop = start;
    desktop.name = names.desktop;
    desktop.workingFolder.clear();
    // Its file name follows names.desktop, which RemoveDesktopIntegration is not given; removal
    // finds it by its command instead.
    WriteLauncher(platform::DesktopFolder() + "/" + names.desktop + ".desktop", desktop, told);

    platform::DesktopEntry uninstall;
    uninstall.name = names.uninstall;
    uninstall.command = {programFolder + *platform::OwnFileName("Uninstall.exe")};
    uninstall.workingFolder = programFolder;
    uninstall.categories = kCategories;
    TieToProgram(uninstall, "Uninstall.exe");
    WriteLauncher(menu + "/" + kUninstallLauncherFile, uninstall, told);

    // The openers "Open With" lists carry the names of the programs they start.
    platform::DesktopEntry ejp;
    ejp.name = names.start;
    ejp.command = {zelapp};
    // %f passes one file path, and noDisplay keeps the opener out of the menu while "Open With"
    // still offers it for its type.
    ejp.fileFieldCode = "%f";
    ejp.mimeTypes = std::string(kEjpMimeType) + ";";
    ejp.noDisplay = true;
    TieToProgram(ejp, "zelapp.exe");
    WriteLauncher(menu + "/" + kEjpOpenerFile, ejp, told);

    // Starts as a copy of the .ejp opener, so %f and noDisplay carry over; only name, program,
    // type and the program tie change.
    platform::DesktopEntry x9k = ejp;
    x9k.name = names.imageEditor;
    x9k.command = {programFolder + *platform::OwnFileName("x9kimager.exe")};
    x9k.mimeTypes = std::string(kX9kMimeType) + ";";
    TieToProgram(x9k, "x9kimager.exe");
    WriteLauncher(menu + "/" + kX9kOpenerFile, x9k, told);
    // The list is edited after the openers are written, since it names their files.
    if (!RewriteMimeApps(true))
        told.push_back(NotWritten(SuitesMimeAppsList(), errno));

    CopyIcons(programFolder, told);
    return told;
}

std::vector<std::string> RemoveDesktopIntegration(const std::string& programFolder) {
    std::vector<std::string> failures;
    // Both folders are scanned by command, so launchers under any name that start a program of
    // this folder go.
    RemoveLaunchersIn(platform::DesktopFolder(), programFolder, failures);
    RemoveLaunchersIn(platform::ApplicationsMenuFolder(), programFolder, failures);
    // A failure here is reported as the list's path, like every other entry in failures.
    if (!RewriteMimeApps(false))
        failures.push_back(platform::ConfigHomeFolder() + "/mimeapps.list");
    for (const char* size : kIconSizes) {
        for (const auto& icon : kIcons) {
            RemoveOwnFile(IconFile(HicolorFolder(), size, icon), failures);
            // Runs after each icon; a folder another icon still occupies fails its rmdir and stays
            // until its last icon goes.
            RemoveEmptyFolderChain(platform::DataHomeFolder(),
                                   std::string("icons/hicolor/") + size + "/" + icon[0]);
        }
    }
    for (const std::string& path : RemoveSuiteMimeTypes()) failures.push_back(path);
    return failures;
}
