#pragma once
// Shortcuts in the special folders, written as desktop entries: a link name "Mnemora.lnk" or
// "Mnemora\Start Mnemora.lnk" becomes "Mnemora.desktop" or "Mnemora/Start Mnemora.desktop" in
// the folder the special-folder id (CSIDL_*, platform/ShellFolders.h) stands for.

#include <optional>
#include <string>

// The entry file a link name stands for in the special folder; nothing when the folder has no
// counterpart or the name would leave it (absolute, or with "." or ".." parts).
std::optional<std::string> ShortcutFilePath(const std::string& linkName, int specialFolder);

// Writes a launcher that starts `target` with `arguments` (a Windows-style argument text,
// split into separate arguments, never given to a shell), or an entry that opens `target` when
// it is a folder. An existing entry is replaced; missing folders along its path are created.
// `iconIndex` names an icon inside the target, which has no counterpart here: desktops show
// their default launcher icon. Answers whether the entry was written; callers may ignore it.
bool CreateShortcut(const std::string& target, const std::string& arguments,
                    const std::string& linkName, const std::string& workingFolder,
                    const std::string& description, int specialFolder, int iconIndex);

// Deletes the entry the link name stands for; nothing when there is none.
void DeleteShortcut(const std::string& linkName, int specialFolder);
