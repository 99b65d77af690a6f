#pragma once
// The applications the desktop associates with a file's type ("Open With"), found the
// freedesktop way: desktop entries in the applications folders, their MimeType lists and the
// mimeapps.list preferences. Programs are started with argument vectors, never a shell.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DesktopApp {
    std::string id;    // desktop file id, e.g. "org.gnome.eog.desktop"
    std::string name;  // Name
    std::string comment;
    std::string exec;  // the Exec line as written
    std::string icon;
    std::string path;  // the entry's file
    std::vector<std::string> mimeTypes;
};

// "$XDG_DATA_HOME/applications", then "<dir>/applications" for each of $XDG_DATA_DIRS.
std::vector<std::string> ApplicationFolders();

// Every list of preferred applications the desktop reads, first the one that wins: in the
// config folders, then the application folders (an older place, still read), each folder's
// lists of the running desktops ("xfce-mimeapps.list", by $XDG_CURRENT_DESKTOP) before its
// "mimeapps.list", and the oldest "defaults.list" of the application folders last.
std::vector<std::string> MimeAppsLists();

// The application entry of a desktop file; nothing for another kind of entry, a hidden one
// or one without Exec.
std::optional<DesktopApp> ReadDesktopApp(const std::string& path, const std::string& id);

// The file's MIME type (by name and content) and the types it derives from, most specific
// first.
std::vector<std::string> MimeTypesOfFile(const std::string& path);

// The applications for the types in order of preference: the defaults of mimeapps.list, the
// associations it adds, then every application that declares one of the types; those it
// removes are left out; each application once.
std::vector<DesktopApp> AppsForMimeTypes(const std::vector<std::string>& mimeTypes);
std::vector<DesktopApp> AppsForFile(const std::string& path);

// The argument vector that opens the file with the application: the Exec line split and
// unquoted by the desktop-entry rules, its field codes filled in, the file appended when the
// line names none. Empty for an Exec line that cannot be parsed.
std::vector<std::string> AppCommandLine(const DesktopApp& app, const std::string& file);

// Starts the application on the file without waiting; answers whether it started.
bool OpenFileWithApp(const DesktopApp& app, const std::string& file);

}  // namespace platform
