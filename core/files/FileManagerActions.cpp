/*
 * Writes and removes per-user context-menu entries in four formats, each of which runs the helper
 * in the program folder with a hand-over value name and the selected files. All paths come from
 * DataHome(), and FileManagerActionFiles lists the same paths in the same order that
 * WriteFileManagerActions writes them. WriteFileManagerActions first calls
 * RemoveFileManagerActions, then writes one shared service menu to two locations and, for each
 * hand-over value, a script, a nemo action and a desktop action. Removal deletes the fixed-name
 * files, finds scripts by the mark line they carry, then prunes folders left empty.
 */
#include "core/files/FileManagerActions.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "core/files/DesktopIntegration.h"
#include "core/files/LogFile.h"
#include "core/files/PathUtils.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "platform/ReplacementFile.h"

namespace {

// Marks the Nautilus scripts as ours, so removal never takes a script of the user's.
constexpr const char* kScriptMark = "# Mnemora file-manager action";
constexpr const char* kSubmenu = "Mnemora";

// Every action path is built from this on each call, so each one follows whatever
// platform::DataHomeFolder() answers at that moment.
std::string DataHome() { return platform::DataHomeFolder(); }
std::string DolphinFile() { return DataHome() + "/kio/servicemenus/mnemora.desktop"; }
std::string OldDolphinFile() { return DataHome() + "/kservices5/ServiceMenus/mnemora.desktop"; }
// The script names come from the menu texts, so removal cannot rebuild them and has to scan this
// folder for the mark instead.
std::string NautilusFolder() { return DataHome() + "/nautilus/scripts/" + kSubmenu; }
std::string NemoFile(const char* value) {
    return DataHome() + "/nemo/actions/mnemora-" + value + ".nemo_action";
}
std::string ActionFile(const char* value) {
    return DataHome() + "/file-manager/actions/mnemora-" + value + ".desktop";
}

// A text as a desktop-entry value: backslashes and line breaks escaped.
std::string EntryValue(const std::string& text) {
    // Only backslashes and line breaks change, so the value stays on one entry line; for example
    // "a\b" becomes "a\\b".
    std::string value;
    for (char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else
            value += c;
    }
    return value;
}

// One word for a POSIX shell and GLib's command-line parser alike.
std::string SingleQuoted(const std::string& text) {
    // A quote inside closes the quoting, adds an escaped quote, and reopens it: it's becomes
    // 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// A menu text as a file name: no separators, no leading dot.
std::string ScriptName(std::string text) {
    // Turning separators into blanks and then stripping leading dots and blanks makes "../Copy"
    // into "Copy"; a text made only of dots or blanks falls back to the fixed name.
    for (char& c : text) {
        if (c == '/' || c == '\n')
            c = ' ';
    }
    while (!text.empty() && (text.front() == '.' || text.front() == ' ')) text.erase(0, 1);
    return text.empty() ? "Mnemora" : text;
}

bool Write(const std::string& path, const std::string& text, int mode) {
    // Missing parent folders are made first, since a fresh data folder has none of these folders.
    MakePathDirs(path);
    if (platform::ReplaceFileContents(path, text, {.mode = mode}))
        return true;
    // A failure is logged and reported, and the caller goes on writing the remaining files.
    AppendLogLine("Can't write file-manager action[%s]", path.c_str());
    return false;
}

void Remove(const std::string& path, std::vector<std::string>& failures) {
    // A file that is already gone counts as removed, so removal can run any number of times.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        AppendLogLine("Can't delete file[%s] .\n error code=%d", path.c_str(), errno);
        failures.push_back(path);
    }
}

bool IsOurScript(const std::string& path) {
    struct stat info {};
    // lstat keeps links, folders and other non-regular entries from being opened or taken as ours.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(path);
    std::string line;
    // The mark must be a whole line within the first three; the written scripts put it on line
    // two, after the shebang.
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        if (line == kScriptMark)
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> FileManagerActionFiles(const std::array<std::string, 3>& texts) {
    // This order matches the writes, and the texts must be the ones passed to
    // WriteFileManagerActions, because the script names depend on them.
    std::vector<std::string> files = {DolphinFile(), OldDolphinFile()};
    for (size_t i = 0; i < kHandOverValues.size(); ++i) {
        files.push_back(NautilusFolder() + "/" + ScriptName(texts[i]));
        files.push_back(NemoFile(kHandOverValues[i]));
        files.push_back(ActionFile(kHandOverValues[i]));
    }
    return files;
}

std::vector<std::string> FileManagerActionCommand(const std::string& programFolder,
                                                  const char* valueName,
                                                  const std::vector<std::string>& paths) {
    // Because this is an argument vector, the paths are passed through as they are, with no
    // quoting.
    std::vector<std::string> argv = {platform::WithTrailingSeparator(programFolder) +
                                         kFileManagerHelper,
                                     valueName};
    argv.insert(argv.end(), paths.begin(), paths.end());
    return argv;
}

bool WriteFileManagerActions(const std::string& programFolder,
                             const std::array<std::string, 3>& texts) {
    // Earlier scripts may carry other texts (another language): they go first.
    RemoveFileManagerActions();
    const std::string helper = platform::WithTrailingSeparator(programFolder) + kFileManagerHelper;
    // The Exec argument is quoted first and then escaped as an entry value; the script and the
    // nemo action use shell single quoting instead.
    const std::string execHelper = EntryValue(platform::QuoteExecArgument(helper));
    bool ok = true;

    // The Actions list must name the three sections that the loop below appends.
    std::string dolphin =
        "[Desktop Entry]\nType=Service\nMimeType=all/all;\n"
        "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\nActions=cpline;encline;musicline;\n"
        "X-KDE-Submenu=Mnemora\nIcon=mnemora\n";
    for (size_t i = 0; i < kHandOverValues.size(); ++i) {
        // %F expands to the selected files as separate arguments after the value name.
        dolphin += std::string("\n[Desktop Action ") + kHandOverValues[i] + "]\nName=" +
                   EntryValue(texts[i]) + "\nIcon=mnemora\nExec=" + execHelper + " " +
                   kHandOverValues[i] + " %F\n";
    }
    // Dolphin runs only service menus that may be executed.
    ok = Write(DolphinFile(), dolphin, 0755) && ok;
    // The same text also goes to the older service-menu location, so either one is found.
    ok = Write(OldDolphinFile(), dolphin, 0755) && ok;

    // Each statement is written as Write(...) && ok, so every file is still attempted after an
    // earlier failure.
    for (size_t i = 0; i < kHandOverValues.size(); ++i) {
        const char* value = kHandOverValues[i];
        // The script takes no file arguments; "--nautilus" tells the helper to read the selection
        // from its environment.
        const std::string script = std::string("#!/bin/sh\n") + kScriptMark + "\nexec " +
                                   SingleQuoted(helper) + " --nautilus " + value + "\n";
        ok = Write(NautilusFolder() + "/" + ScriptName(texts[i]), script, 0755) && ok;

        const std::string nemo = "[Nemo Action]\nActive=true\nName=" + EntryValue(texts[i]) +
                                 "\nIcon-Name=mnemora\nExec=" + SingleQuoted(helper) + " " +
                                 value + " %F\nSelection=notnone\nExtensions=any;\n";
        ok = Write(NemoFile(value), nemo, 0644) && ok;

        const std::string action = "[Desktop Entry]\nType=Action\nName=" + EntryValue(texts[i]) +
                                   "\nIcon=mnemora\nProfiles=any;\n\n[X-Action-Profile any]\n"
                                   "MimeTypes=all/all;\nExec=" +
                                   execHelper + " " + value + " %F\n";
        ok = Write(ActionFile(value), action, 0644) && ok;
    }
    return ok;
}

std::vector<std::string> RemoveFileManagerActions() {
    std::vector<std::string> failures;
    Remove(DolphinFile(), failures);
    Remove(OldDolphinFile(), failures);
    for (const char* value : kHandOverValues) {
        Remove(NemoFile(value), failures);
        Remove(ActionFile(value), failures);
    }
    const std::string scripts = NautilusFolder();
    if (DIR* listing = opendir(scripts.c_str())) {
        // Matches are collected first and deleted only after closedir, so the folder does not
        // change while it is being read.
        std::vector<std::string> ours;
        while (const dirent* entry = readdir(listing)) {
            // "." and ".." pass through here too, but IsOurScript rejects them because they are
            // folders.
            const std::string path = scripts + "/" + entry->d_name;
            if (IsOurScript(path))
                ours.push_back(path);
        }
        closedir(listing);
        for (const std::string& path : ours) Remove(path, failures);
    }
    // The folders go too, unless something of the user's is left in them.
    for (const char* folder : {"kio/servicemenus", "kservices5/ServiceMenus", "nemo/actions",
                               "file-manager/actions", "nautilus/scripts/Mnemora"})
        RemoveEmptyFolderChain(DataHome(), folder);
    // An empty result means every file is gone or never existed.
    return failures;
}
