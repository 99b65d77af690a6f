/*
 * Turns a DesktopEntry into the text of a desktop file and writes it, and splits Windows-style
 * argument text into an argument vector. FormatDesktopEntry escapes every value and quotes each
 * Exec argument with QuoteExecArgument. It also wraps a program whose path holds '%' in a shell
 * hand-over. StartedProgram undoes that wrapping on a split command, so callers see the real
 * program. SplitCommandLine stands apart from the rest.
 */
#include "platform/DesktopEntries.h"

#include <filesystem>

#include "platform/FileUri.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"

namespace platform {
namespace {

// The escapes every string value of a desktop entry takes.
std::string EscapeValue(const std::string& value) {
    // A line break becomes "\n" and a backslash is doubled, so a multi-line value stays on its one
    // Key= line.
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void AddLine(std::string& text, const char* key, const std::string& value) {
    // An empty value writes no line at all, which is how every optional key is left out.
    if (!value.empty())
        text += std::string(key) + "=" + EscapeValue(value) + "\n";
}

// The shell and its script that start the program named after them with the arguments after it.
constexpr const char* kShell = "/bin/sh";
// The shell sets $0 to the first argument after the script and "$@" to the rest; exec replaces the
// shell with that program, so no shell stays behind.
constexpr const char* kHandOver = "exec \"$0\" \"$@\"";

// GIO finds the shell; the program's path becomes an argument, whose "%%" GIO turns back.
std::vector<std::string> CommandGioFinds(const std::vector<std::string>& command) {
    // Example: {"/opt/a%b/run", "-x"} becomes {"/bin/sh", "-c", script, "/opt/a%b/run", "-x"}, so
    // the Exec line's first word is /bin/sh; a program path without '%' is kept as it is.
    if (command.empty() || command.front().find('%') == std::string::npos)
        return command;
    std::vector<std::string> throughShell{kShell, "-c", kHandOver};
    throughShell.insert(throughShell.end(), command.begin(), command.end());
    return throughShell;
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
    static const std::string kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    // Example: "a b%" holds a blank and becomes "\"a b%%\""; "x" stays x, and an empty argument
    // becomes "\"\"".
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
    if (needsQuotes)
        quoted += '"';
    for (char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';  // a lone '%' would start a field code
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

std::string FormatDesktopEntry(const DesktopEntry& entry) {
    std::string text = "[Desktop Entry]\nVersion=1.0\n";
    if (entry.command.empty()) {
        text += "Type=Link\n";
        AddLine(text, "Name", entry.name);
        AddLine(text, "Comment", entry.comment);
        AddLine(text, "URL", FileUriOfPath(entry.linkTarget));
    } else {
        text += "Type=Application\n";
        AddLine(text, "Name", entry.name);
        AddLine(text, "Comment", entry.comment);
        std::string exec;
        for (const std::string& argument : CommandGioFinds(entry.command)) {
            if (!exec.empty())
                exec += ' ';
            exec += QuoteExecArgument(argument);
        }
        // Appended after quoting, so "%f" stays a field code instead of becoming "%%f".
        if (!entry.fileFieldCode.empty())
            exec += ' ' + entry.fileFieldCode;
        AddLine(text, "Exec", exec);
        AddLine(text, "Path", entry.workingFolder);
        text += "Terminal=false\n";
        AddLine(text, "Categories", entry.categories);
        AddLine(text, "MimeType", entry.mimeTypes);
        AddLine(text, "StartupWMClass", entry.startupWmClass);
    }
    AddLine(text, "Icon", entry.icon);
    if (entry.noDisplay)
        text += "NoDisplay=true\n";
    return text;
}

std::string StartedProgram(const std::vector<std::string>& command) {
    // The inverse of CommandGioFinds: the program sits at index 3, after the shell, "-c" and the
    // hand-over script.
    if (command.size() > 3 && command[0] == kShell && command[1] == "-c" && command[2] == kHandOver)
        return command[3];
    return command.empty() ? std::string() : command.front();
}

bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry) {
    // Launchers must be executable for desktops to trust them.
    return ReplaceFileContents(path, FormatDesktopEntry(entry), {.mode = 0755});
}

std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
            continue;
        }
        // Also set by a quote, so a pair of quotes alone yields one empty argument.
        inArgument = true;
        // A run of backslashes is counted whole. Before a quote, three give one backslash and a
        // literal quote, and four give two backslashes and toggle the grouping.
        if (c == '\\') {
            size_t count = 0;
            while (i < text.size() && text[i] == '\\') ++count, ++i;
            if (i < text.size() && text[i] == '"') {
                // 2n backslashes before a quote are n, and the quote groups; 2n+1 give a quote.
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                } else {
                    inQuotes = !inQuotes;
                }
            } else {
                current.append(count, '\\');
                // Here i points past the run; stepping back lets the loop's ++i visit that
                // character instead of skipping it.
                --i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            current += c;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

}  // namespace platform
