/*
 * Turns a link name into a desktop-entry path under a special folder, then writes or removes that
 * entry. RelativeEntryName screens each name before any path is built, so CreateShortcut and
 * DeleteShortcut only reach files inside the special folder.
 */
#include "core/files/Shortcuts.h"

#include <strings.h>

#include <algorithm>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/TextHelpers.h"
#include "platform/DesktopEntries.h"
#include "platform/ShellFolders.h"

namespace {

constexpr const char* kLinkExtension = ".lnk";

// "Mnemora\Start Mnemora.lnk" -> "Mnemora/Start Mnemora"; nothing for a name that would leave
// the special folder (link names may come from a language file).
std::optional<std::string> RelativeEntryName(std::string linkName) {
    // Backslashes become '/', and the extension is dropped in any case, so ".LNK" goes as well as
    // ".lnk"; any other extension stays in the name.
    std::replace(linkName.begin(), linkName.end(), '\\', '/');
    const std::string extension = GetFileExtension(linkName);
    if (strcasecmp(extension.c_str(), kLinkExtension) == 0) {
        linkName.resize(linkName.size() - extension.size());
    }
    std::vector<std::string> parts;
    SplitString(linkName, parts, "/");
    // SplitString keeps empty pieces, so an empty part rejects a leading '/' (an absolute name), a
    // doubled or trailing '/' and an empty name; "." and ".." would climb out.
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
    }
    return linkName;
}

}  // namespace

std::optional<std::string> ShortcutFilePath(const std::string& linkName, int specialFolder) {
    const auto folder = platform::SpecialFolderPath(specialFolder);
    const auto name = RelativeEntryName(linkName);
    if (!folder || folder->empty() || !name)
        return std::nullopt;
    return *folder + "/" + *name + ".desktop";
}

bool CreateShortcut(const std::string& target, const std::string& arguments,
                    const std::string& linkName, const std::string& workingFolder,
                    const std::string& description, int specialFolder, int /*iconIndex*/) {
    const auto path = ShortcutFilePath(linkName, specialFolder);
    if (!path)
        return false;

    platform::DesktopEntry entry;
    // Dereferencing is sound here because a path exists only when this same name passed the check.
    // The name shown is its last part, "Start Mnemora" for "Mnemora/Start Mnemora".
    entry.name = GetFileName(*RelativeEntryName(linkName));
    entry.comment = description;
    if (FileAttrKind(target) == 1) {
        entry.linkTarget = target;
        entry.icon = "folder";
    } else {
        entry.command = platform::SplitCommandLine(arguments);
        entry.command.insert(entry.command.begin(), target);
        entry.workingFolder = workingFolder;
    }
    // The first write fails when a folder along the path is missing; those folders are then made
    // and the write is tried once more.
    if (platform::WriteDesktopEntry(*path, entry))
        return true;
    MakePathDirs(*path);
    return platform::WriteDesktopEntry(*path, entry);
}

void DeleteShortcut(const std::string& linkName, int specialFolder) {
    if (const auto path = ShortcutFilePath(linkName, specialFolder))
        RemoveFileNormal(*path);
}
