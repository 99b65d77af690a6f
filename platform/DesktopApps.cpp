/*
 * Finds the desktop applications that can open a file and starts one on it. AppsForFile takes the
 * file's MIME type and its ancestors from Qt. AppsForMimeTypes indexes every .desktop file by id
 * and puts ids named in the mimeapps lists ahead of entries that only declare a type.
 * AppCommandLine turns the chosen Exec value into arguments, which OpenFileWithApp passes to
 * RunProcess. All key files are read anew on each call.
 */
#include "platform/DesktopApps.h"

#include <QMimeDatabase>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/Process.h"
#include "platform/UserDataFolders.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset, so XDG_DATA_DIRS set to "" still gives the default folders.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Empty parts are dropped: "a::b:" split on ':' gives a and b, so doubled or trailing separators
// add no blank folder or id.
std::vector<std::string> SplitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Groups of a key file: group name -> key -> value (localised keys are skipped).
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

// Lines before any group header fall under group "", a repeated key overwrites the earlier one,
// and a missing file yields an empty map.
KeyFile ReadKeyFile(const std::string& path) {
    KeyFile groups;
    std::ifstream in(path);
    std::string line;
    std::string group;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, equals));
        if (key.find('[') != std::string::npos)
            continue;
        groups[group][key] = Trim(line.substr(equals + 1));
    }
    return groups;
}

// The key-file escapes of a string value: \s \n \t \r \\.
std::string Unescape(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's'   ? ' '
               : next == 'n' ? '\n'
               : next == 't' ? '\t'
               : next == 'r' ? '\r'
                             : next;
    }
    return out;
}

// Splits an Exec value into arguments: blanks separate, double quotes group, and inside
// quotes a backslash escapes " ` $ and \. Answers false for an unterminated quote.
bool SplitExec(const std::string& exec, std::vector<std::string>& args) {
    args.clear();
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    // Example: my-app --x "a b" gives three arguments: blanks end my-app and --x, and the quotes
    // keep a b together.
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() &&
                       std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                // A backslash before any other character stays, so "a\b" gives a\b.
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            // A quote starts an argument even if nothing follows, so "" yields one empty argument.
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return false;
    if (inArgument)
        args.push_back(current);
    // Blanks alone give no arguments, which also counts as failure.
    return !args.empty();
}

void CollectEntries(const fs::path& folder, const std::string& prefix,
                    std::map<std::string, std::string>& byId) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) {
            // Entries in sub-folders take the folder names as an id prefix: sub/viewer.desktop
            // gets the id sub-viewer.desktop.
            CollectEntries(entry.path(), prefix + name + "-", byId);
        } else if (entry.path().extension() == ".desktop") {
            byId.emplace(prefix + name, entry.path().string());  // earlier folders win
        }
    }
}

}  // namespace

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> folders;
    folders.push_back(DataHomeFolder() + "/applications");
    for (const auto& dir : SplitList(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        folders.push_back(dir + "/applications");
    return folders;
}

std::vector<std::string> MimeAppsLists() {
    std::vector<std::string> desktops;
    for (std::string desktop : SplitList(EnvOr("XDG_CURRENT_DESKTOP", ""), ':')) {
        for (char& c : desktop)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        desktops.push_back(desktop);
    }
    std::vector<std::string> folders{ConfigHomeFolder()};
    for (const auto& dir : SplitList(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) folders.push_back(dir);
    const std::vector<std::string> applicationFolders = ApplicationFolders();
    folders.insert(folders.end(), applicationFolders.begin(), applicationFolders.end());
    std::vector<std::string> lists;
    // List order is precedence: in each folder the desktop-specific list comes before
    // mimeapps.list, config folders come before application folders, and every defaults.list comes
    // last.
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops) lists.push_back(folder + "/" + desktop + "-mimeapps.list");
        lists.push_back(folder + "/mimeapps.list");
    }
    for (const std::string& folder : applicationFolders) lists.push_back(folder + "/defaults.list");
    return lists;
}

std::optional<DesktopApp> ReadDesktopApp(const std::string& path, const std::string& id) {
    KeyFile file = ReadKeyFile(path);
    auto group = file.find("Desktop Entry");
    if (group == file.end())
        return std::nullopt;
    auto& keys = group->second;
    // operator[] inserts "" for a missing key, so an entry without Type or Exec is rejected.
    if (keys["Type"] != "Application" || keys["Hidden"] == "true" || keys["Exec"].empty())
        return std::nullopt;
    DesktopApp app;
    app.id = id;
    app.path = path;
    app.name = Unescape(keys["Name"]);
    app.comment = Unescape(keys["Comment"]);
    app.exec = Unescape(keys["Exec"]);
    app.icon = Unescape(keys["Icon"]);
    // A trailing ';' in MimeType adds no empty type, since SplitList drops empty parts.
    app.mimeTypes = SplitList(keys["MimeType"], ';');
    return app;
}

std::vector<std::string> MimeTypesOfFile(const std::string& path) {
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QString::fromStdString(path));
    // The exact type comes first, so in AppsForMimeTypes apps that declare only an ancestor type
    // rank after those that declare the type itself.
    std::vector<std::string> types{type.name().toStdString()};
    for (const QString& parent : type.allAncestors()) types.push_back(parent.toStdString());
    return types;
}

std::vector<DesktopApp> AppsForMimeTypes(const std::vector<std::string>& mimeTypes) {
    std::map<std::string, std::string> byId;
    for (const auto& folder : ApplicationFolders()) CollectEntries(folder, "", byId);

    std::vector<std::string> preferred;
    std::set<std::string> removed;
    std::vector<KeyFile> lists;
    // A missing list reads as empty; list[group][type] below inserts empty entries, hence the
    // non-const references.
    for (const auto& list : MimeAppsLists()) lists.push_back(ReadKeyFile(list));
    for (const auto& type : mimeTypes) {
        // For each type, defaults from every list come before added associations, each in list
        // precedence order.
        for (const char* group : {"Default Applications", "Added Associations"})
            for (auto& list : lists)
                for (const auto& id : SplitList(list[group][type], ';')) preferred.push_back(id);
        for (auto& list : lists)
            for (const auto& id : SplitList(list["Removed Associations"][type], ';'))
                removed.insert(id);
    }

    std::vector<DesktopApp> apps;
    std::set<std::string> taken;
    // Each id is taken once, at its first position, even when it is listed twice or matches
    // several types.
    const auto take = [&](const std::string& id, const DesktopApp& app) {
        if (taken.insert(id).second)
            apps.push_back(app);
    };
    for (const auto& id : preferred) {
        auto found = byId.find(id);
        if (found == byId.end() || taken.count(id))
            continue;
        if (auto app = ReadDesktopApp(found->second, id))
            take(id, *app);
    }
    for (const auto& type : mimeTypes) {
        // byId is sorted, so apps found only through their declared types come in id order within
        // each type.
        for (const auto& [id, path] : byId) {
            if (taken.count(id) || removed.count(id))
                continue;
            auto app = ReadDesktopApp(path, id);
            if (!app)
                continue;
            for (const auto& declared : app->mimeTypes)
                if (declared == type)
                    take(id, *app);
        }
    }
    return apps;
}

std::vector<DesktopApp> AppsForFile(const std::string& path) {
    return AppsForMimeTypes(MimeTypesOfFile(path));
}

std::vector<std::string> AppCommandLine(const DesktopApp& app, const std::string& path) {
    // An absolute path can never be taken for an option of the program.
    std::error_code ec;
    // An empty path stays empty; otherwise the current folder is prefixed, so a.jpg run from
    // /home/u becomes /home/u/a.jpg.
    const std::string file = path.empty() ? path : fs::absolute(path, ec).string();
    std::vector<std::string> args;
    // An unterminated quote or an Exec without words gives no command, so nothing is run.
    if (!SplitExec(app.exec, args))
        return {};
    std::vector<std::string> command;
    bool namesFile = false;
    for (const auto& arg : args) {
        // A lone file code becomes the file as one argument, whatever it contains.
        if (arg == "%f" || arg == "%F" || arg == "%u" || arg == "%U") {
            command.push_back(file);
            namesFile = true;
            continue;
        }
        // %i becomes two arguments, --icon and the icon name, or none when the entry has no icon.
        if (arg == "%i") {
            if (!app.icon.empty()) {
                command.push_back("--icon");
                command.push_back(app.icon);
            }
            continue;
        }
        std::string expanded;
        for (size_t i = 0; i < arg.size(); ++i) {
            // A lone % that ends a word is kept as is.
            if (arg[i] != '%' || i + 1 == arg.size()) {
                expanded += arg[i];
                continue;
            }
            // Codes inside a word expand in place: --title=%c for an app named Viewer gives
            // --title=Viewer, and %% gives %.
            switch (arg[++i]) {
                case '%':
                    expanded += '%';
                    break;
                case 'f':
                case 'F':
                case 'u':
                case 'U':
                    expanded += file;
                    namesFile = true;
                    break;
                case 'c':
                    expanded += app.name;
                    break;
                case 'k':
                    expanded += app.path;
                    break;
                default:
                    break;  // deprecated and unknown codes are dropped
            }
        }
        // A word made only of codes that expand to nothing, such as %d, is dropped; a word without
        // any code is kept even when empty.
        if (!expanded.empty() || arg.find('%') == std::string::npos)
            command.push_back(expanded);
    }
    if (command.empty())
        return {};
    // Without any file code, the file is appended as the last argument.
    if (!namesFile)
        command.push_back(file);
    return command;
}

bool OpenFileWithApp(const DesktopApp& app, const std::string& file) {
    const auto command = AppCommandLine(app, file);
    // An empty command returns false without starting anything.
    return !command.empty() && RunProcess(command);
}

}  // namespace platform
