#include "organizer/ZeldeskIni.h"

#include "core/files/FolderListing.h"
#include "platform/CaseFold.h"
#include "platform/Profile.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"
#include "platform/wintypes.h"

#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr char kFilesSection[] = "FILES";
constexpr char kFolderSection[] = "FOLDER";
// The old readers took values into buffers of MAX_PATH bytes; a longer value never named a file.
constexpr size_t kMaxValueLength = MAX_PATH - 1;

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A value the profile reader would give back changed (blanks cut at its ends, one pair of
// enclosing quotes removed) is written inside quotes, which the reader takes off again.
std::string ProfileValue(const std::string& name) {
    const bool blankEnd =
        name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t';
    const bool quoted = name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
                        name.back() == name.front();
    return blankEnd || quoted ? "\"" + name + "\"" : name;
}

// A FOLDER key must read back as itself: no "=", no start that makes the line a section or a
// comment, no blanks at its ends. Such folders are left out and sort as unlisted ones.
bool UsableAsKey(const std::string& name) {
    return name.find('=') == std::string::npos && name.front() != '[' && name.front() != ';' &&
           name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t';
}

// Whether the path is a plain file (no link) of that mode that holds the content already.
bool HoldsAlready(const std::string& path, const std::string& content, mode_t mode) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_mode & 07777) != mode || status.st_size != static_cast<off_t>(content.size()))
        return false;
    return platform::ReadTextFile(path) == content;
}

// Linux file managers hide a name listed in the folder's ".hidden" file; that stands in for
// the hidden attribute the order file carries.
void ListAsHidden(const std::string& folder, const std::string& name) {
    const std::string listPath = folder + "/.hidden";
    std::string list = platform::ReadTextFile(listPath).value_or(std::string());
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == name)
            return;
        start = end + 1;
    }
    if (!list.empty() && list.back() != '\n')
        list += '\n';
    platform::ReplaceFileContents(listPath, list + name + "\n");
}

}  // namespace

std::string OrderFilePath(const std::string& folder) {
    const std::string exact = folder + "/" + kOrderFileName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    std::vector<FolderEntry> entries;
    if (ListFolder(folder, entries)) {
        for (const FolderEntry& entry : entries) {
            if (platform::EqualsNoCase(entry.name, kOrderFileName))
                return folder + "/" + entry.name;
        }
    }
    return exact;
}

std::vector<std::string> ReadOrderedNames(const std::string& folder) {
    // One read of the section: the keys are looked up as the profile call would (the first
    // key of that name wins), without reading the file again for every item.
    std::map<std::string, std::string> byKey;
    for (auto& [key, value] :
         platform::GetPrivateProfileSection(kFilesSection, OrderFilePath(folder))) {
        byKey.emplace(platform::FoldCase(key), std::move(value));
    }
    std::vector<std::string> names;
    for (size_t key = 1;; ++key) {
        const auto found = byKey.find(std::to_string(key));
        if (found == byKey.end())
            break;
        const std::string& value = found->second;
        if (!value.empty() && value.front() == '\\')
            break;
        if (value.empty() || value == "." || value == ".." ||
            value.find('/') != std::string::npos || value.size() > kMaxValueLength) {
            continue;
        }
        names.push_back(value);
    }
    return names;
}

int ReadFolderIndex(const std::string& folder, const std::string& subFolderName) {
    return platform::GetPrivateProfileInt(kFolderSection, subFolderName, kUnlistedFolderIndex,
                                          OrderFilePath(folder));
}

bool WriteOrderFile(const std::string& folder, const std::vector<OrderEntry>& entries) {
    std::string files = std::string("[") + kFilesSection + "]\r\n";
    std::string folders;
    int key = 0;
    for (const OrderEntry& entry : entries) {
        // A name the file cannot carry is left out; it comes back as an entry not listed.
        if (entry.name.empty() || entry.name.front() == '\\' || HasLineBreak(entry.name))
            continue;
        const std::string index = std::to_string(++key);
        files += index + "=" + ProfileValue(entry.name) + "\r\n";
        if (entry.isFolder && UsableAsKey(entry.name))
            folders += entry.name + "=" + index + "\r\n";
    }
    const std::string path = OrderFilePath(folder);
    if (key == 0) {
        std::error_code ec;
        fs::remove(path, ec);
        return !ec;
    }
    if (!folders.empty())
        files += std::string("[") + kFolderSection + "]\r\n" + folders;
    // Every folder change saves the order; an unchanged one is not flushed to the disk again.
    // The link itself is replaced, never a file it points to; the new file is writable.
    if (!HoldsAlready(path, files, 0644) &&
        !platform::ReplaceFileContents(path, files, {.mode = 0644, .followLink = false}))
        return false;
    ListAsHidden(folder, fs::path(path).filename().string());
    return true;
}
