/*
 * Installs a saver program for xscreensaver. InstallXScreenSaver checks that the daemon is on PATH
 * and refuses a target path that shell quoting cannot carry. It then copies the program under a
 * fixed name and rewrites ~/.xscreensaver through AddXScreenSaverProgram. Both files are written
 * through a replacement file and committed only after the whole write succeeds. SaverCommand
 * quotes the same path that InstalledSaverPath gives, so the program line and the copy always
 * agree.
 */
#include "platform/XScreenSaver.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/Process.h"
#include "platform/ReplacementFile.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string DataHome() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require; for example
    // "data" falls back to $HOME/.local/share.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return data;
    return Home() + "/.local/share";
}

// xscreensaver runs each program line through /bin/sh, so the path goes in single quotes. A
// quote, a backslash or a control character would also need the configuration file's own
// escapes; such a path is refused with that reason.
std::optional<char> UnquotableCharacter(const std::string& path) {
    for (char c : path) {
        // Below 0x20 are the control characters, tab and newline included, and 0x7f is DEL.
        if (c == '\'' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return c;
    }
    return std::nullopt;
}

bool WriteWhole(const std::string& path, const std::string& bytes, int mode) {
    ReplacementOptions options;
    options.mode = mode;
    options.followLink = true;  // a linked ~/.xscreensaver stays a link
    ReplacementFile file(path, options);
    // Each step runs only if the one before it succeeded, so Commit is never reached after a
    // failed Create or Write.
    return file.Create() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace

bool XScreenSaverAvailable() {
    return FindProgram("xscreensaver").has_value();
}

std::string AddXScreenSaverProgram(const std::string& config, const std::string& label,
                                   const std::string& command) {
    // The list is one setting spread over lines that end in "\"; each entry ends in a
    // literal "\n". It is taken apart into its entries and written again with ours first.
    std::vector<std::string> before, entries, after;
    std::istringstream in(config);
    bool inPrograms = false, seenPrograms = false;
    for (std::string line; std::getline(in, line);) {
        // Only the first line starting with "programs:" opens the list. The key's 9 characters are
        // cut, so whatever follows it on that line is read as a possible first entry.
        if (!inPrograms && !seenPrograms && line.rfind("programs:", 0) == 0) {
            seenPrograms = true;
            inPrograms = true;
            line = line.substr(9);
        } else if (!inPrograms) {
            // Old mode: and selected: lines are dropped because fixed ones are written at the top.
            // Every other line keeps its side of the list.
            if (line.rfind("mode:", 0) != 0 && line.rfind("selected:", 0) != 0)
                (seenPrograms ? after : before).push_back(line);
            continue;
        }
        const size_t last = line.find_last_not_of(" \t");
        // A backslash as the last non-blank character means the list goes on to the next line.
        const bool continues = last != std::string::npos && line[last] == '\\';
        std::string entry = last == std::string::npos ? std::string() : line.substr(0, last + 1);
        if (continues)
            entry.pop_back();
        // Strips every trailing literal "\n": `"A"  prog \n` becomes `"A"  prog `, which the trim
        // below turns into `"A"  prog`.
        while (entry.size() >= 2 && entry.compare(entry.size() - 2, 2, "\\n") == 0)
            entry.erase(entry.size() - 2);
        const size_t first = entry.find_first_not_of(" \t");
        const size_t end = entry.find_last_not_of(" \t");
        entry = first == std::string::npos ? std::string() : entry.substr(first, end - first + 1);
        // Blank entries are dropped, and so is any entry containing the command text anywhere. A
        // repeated install therefore leaves a single line of ours.
        if (!entry.empty() && entry.find(command) == std::string::npos)
            entries.push_back(entry);
        // A line without the continuing backslash ends the list, and later lines go to `after`.
        inPrograms = continues;
    }
    // Ours goes first, to match the "selected: 0" written below.
    entries.insert(entries.begin(), "\"" + label + "\"  " + command);
    std::string text = "mode:\t\tone\nselected:\t0\n";
    for (const std::string& line : before)
        text += line + "\n";
    text += "programs:\t\\\n";
    for (size_t i = 0; i < entries.size(); ++i)
        text += "\t" + entries[i] + (i + 1 < entries.size() ? " \\n\\\n" : " \\n\n");
    for (const std::string& line : after)
        text += line + "\n";
    return text;
}

std::string InstalledSaverPath() {
    return DataHome() + "/mnemora/screensaver/mnemora-album-saver";
}

bool InstallXScreenSaver(const std::string& saverProgram, SaverInstallFailure* failure) {
    using Step = SaverInstallFailure::Step;
    const auto fail = [failure](Step step, const std::string& path, int errorNumber) {
        if (failure)
            *failure = SaverInstallFailure{step, path, errorNumber};
        return false;
    };
    if (!XScreenSaverAvailable())
        return fail(Step::NoXScreenSaver, "", 0);
    const std::string target = InstalledSaverPath();
    // Checked before any folder is created, so a refused path leaves nothing behind.
    if (UnquotableCharacter(target))
        return fail(Step::UnquotablePath, target, 0);
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    if (error)
        return fail(Step::NotWritten, fs::path(target).parent_path().string(), error.value());
    std::ifstream saver(saverProgram, std::ios::binary);
    if (!saver)
        return fail(Step::NotRead, saverProgram, errno);
    // Read in binary so the program's bytes are copied unchanged.
    const std::string program((std::istreambuf_iterator<char>(saver)), std::istreambuf_iterator<char>());
    if (!WriteWhole(target, program, 0755))
        return fail(Step::NotWritten, target, errno);
    const std::string configPath = Home() + "/.xscreensaver";
    std::string config;
    // A missing or unreadable configuration reads as empty text, which still yields a file holding
    // the mode, selected and programs settings with only our entry.
    if (std::ifstream in(configPath, std::ios::binary); in)
        config.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!WriteWhole(configPath, AddXScreenSaverProgram(config, "Mnemora Album", SaverCommand()), -1))
        return fail(Step::NotWritten, configPath, errno);
    return true;
}

std::string SaverCommand() {
    // Single quotes are enough because InstallXScreenSaver refuses any target path with a quote,
    // backslash or control character.
    return "'" + InstalledSaverPath() + "' -root";
}

}  // namespace platform
