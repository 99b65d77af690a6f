#pragma once
// Launchers as freedesktop desktop entries ("<name>.desktop"): what a shell link is on Windows.
// A launcher starts a program with an argument vector; a link entry opens a folder or a file.

#include <string>
#include <vector>

namespace platform {

struct DesktopEntry {
    std::string name;                  // shown under the icon and in the menu
    std::vector<std::string> command;  // program and arguments; empty for a link entry
    std::string linkTarget;            // the folder or file a link entry opens
    std::string workingFolder;         // may be empty
    std::string comment;               // may be empty
    std::string icon;                  // an icon name or an image path; may be empty
    std::string categories;            // menu categories, "Graphics;Photography;"; may be empty
    std::string mimeTypes;             // the types a launcher opens, "image/x-x9k;"; may be empty
    std::string fileFieldCode;         // "%f" or "%F" after the command, for openers; may be empty
    bool noDisplay = false;            // kept out of menus (an opener only "Open With" lists)
    std::string startupWmClass;        // the class of the program's windows, which docks match
};

// One argument of an Exec line, quoted where the format asks for it, '%' doubled.
std::string QuoteExecArgument(const std::string& argument);

// The file's text: "[Desktop Entry]" with Type=Application and Exec, or Type=Link and URL.
// A program whose path holds a '%' is started through the shell: GIO looks for the Exec line's
// first word as written, "%%" and all, and takes no entry whose program it cannot find.
std::string FormatDesktopEntry(const DesktopEntry& entry);

// The program an entry's command (its Exec line split and its field codes filled in) starts:
// the first argument, or the program the shell hands over to in a command written as above.
std::string StartedProgram(const std::vector<std::string>& command);

// Writes the entry to `path`, replacing a file there only once the new one is complete; the file
// is made executable, which desktops ask of launchers they trust. The folder must exist.
bool WriteDesktopEntry(const std::string& path, const DesktopEntry& entry);

// Splits a Windows-style argument text ("login", "\"C:\\a b\" -x") into its arguments: blanks
// separate, double quotes group, backslashes are literal unless they precede a quote.
std::vector<std::string> SplitCommandLine(const std::string& text);

}  // namespace platform
