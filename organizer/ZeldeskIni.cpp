#include "organizer/ZeldeskIni.h"

#include "core/files/DescriptorIo.h"
#include "core/files/FolderListing.h"
#include "platform/CaseFold.h"
#include "platform/Profile.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"
#include "platform/wintypes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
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

constexpr mode_t kOrderFileMode = 0644;

// A plain file (no link) of the mode the order file is written with.
bool IsPlainOrderFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && (status.st_mode & 07777) == kOrderFileMode;
}

// Whether the path is such a file that holds the content already.
bool HoldsAlready(const std::string& path, const std::string& content) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !IsPlainOrderFile(status) ||
        status.st_size != static_cast<off_t>(content.size()))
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

std::string OrderFilePathAmong(const std::string& folder, const std::vector<std::string>* entryNames) {
    const std::string exact = folder + "/" + kOrderFileName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    std::vector<std::string> listed;
    if (!entryNames) {
        std::vector<FolderEntry> entries;
        if (ListFolder(folder, entries))
            for (FolderEntry& entry : entries) listed.push_back(std::move(entry.name));
        entryNames = &listed;
    }
    for (const std::string& name : *entryNames) {
        if (platform::EqualsNoCase(name, kOrderFileName))
            return folder + "/" + name;
    }
    return exact;
}

// The FILES names of the file's text from key "1" on, looked up as the profile call would (the
// first key of that name wins), with one pass over the section.
std::vector<std::string> NamesFromText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Only a key written as a plain number is ever asked for: "01" is no key "1".
    std::vector<const std::string*> byKey;
    const auto section = platform::ParseProfileSection(text, kFilesSection);
    for (const auto& [key, value] : section) {
        size_t number = 0;
        const auto [end, failed] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (failed != std::errc() || end != key.data() + key.size() || key.front() == '0' ||
            number > section.size())
            continue;
        if (byKey.size() < number + 1)
            byKey.resize(number + 1, nullptr);
        if (!byKey[number])
            byKey[number] = &value;
    }
    std::vector<std::string> names;
    for (size_t key = 1; key < byKey.size() && byKey[key]; ++key) {
        const std::string& value = *byKey[key];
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

// The whole text of the order file for the entries; `written` receives how many it lists.
std::string OrderText(const std::vector<OrderEntry>& entries, int& written) {
    std::string files = std::string("[") + kFilesSection + "]\r\n";
    std::string folders;
    written = 0;
    for (const OrderEntry& entry : entries) {
        // A name the file cannot carry is left out; it comes back as an entry not listed.
        if (entry.name.empty() || entry.name.front() == '\\' || HasLineBreak(entry.name))
            continue;
        const std::string index = std::to_string(++written);
        files += index + "=" + ProfileValue(entry.name) + "\r\n";
        if (entry.isFolder && UsableAsKey(entry.name))
            folders += entry.name + "=" + index + "\r\n";
    }
    if (!folders.empty())
        files += std::string("[") + kFolderSection + "]\r\n" + folders;
    return files;
}

// The bytes and status of a plain file, read without following a link or waiting on a pipe.
// A link is read through, as the profile reader would; `plain` tells the two apart.
std::string ReadOrderText(const std::string& path, struct stat& status, bool& plain) {
    plain = false;
    const CUniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid())
        return errno == ELOOP ? platform::ReadTextFile(path).value_or(std::string()) : std::string();
    std::string text;
    if (fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode)) {
        text.resize(static_cast<size_t>(status.st_size));
        const ssize_t got = ReadFully(fd.Get(), text.data(), text.size());
        plain = got == static_cast<ssize_t>(text.size());
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    return text;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mode == b.st_mode && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

std::string OrderFilePath(const std::string& folder) {
    return OrderFilePathAmong(folder, nullptr);
}

std::vector<std::string> ReadOrderedNames(const std::string& folder) {
    COrderFile file;
    file.Read(folder);
    return file.Names();
}

int ReadFolderIndex(const std::string& folder, const std::string& subFolderName) {
    return platform::GetPrivateProfileInt(kFolderSection, subFolderName, kUnlistedFolderIndex,
                                          OrderFilePath(folder));
}

bool WriteOrderFile(const std::string& folder, const std::vector<OrderEntry>& entries) {
    return COrderFile().Write(folder, entries);
}

void COrderFile::Read(const std::string& folder, const std::vector<std::string>* entryNames) {
    m_folder = folder;
    m_path = OrderFilePathAmong(folder, entryNames);
    m_known = false;
    bool plain = false;
    struct stat status {};
    std::string text = ReadOrderText(m_path, status, plain);
    m_names = NamesFromText(text);
    if (plain && IsPlainOrderFile(status)) {
        m_known = true;
        m_text = std::move(text);
        m_status = status;
    }
}

bool COrderFile::Write(const std::string& folder, const std::vector<OrderEntry>& entries) {
    int written = 0;
    const std::string text = OrderText(entries, written);
    // A list with nothing in it has no order to give (its folder went, or its files): the order
    // file keeps the one the user made, for when they come back.
    if (written == 0)
        return true;
    const bool unchanged = folder == m_folder && StillHolds(text);
    if (!unchanged) {
        // As a first save finds it: a file that came meanwhile, perhaps in other case.
        m_folder = folder;
        m_path = OrderFilePath(folder);
        m_known = false;
    }
    // Every folder change saves the order; an unchanged one is not flushed to the disk again.
    // The link itself is replaced, never a file it points to; the new file is writable.
    if (!unchanged && !HoldsAlready(m_path, text) &&
        !platform::ReplaceFileContents(m_path, text, {.mode = kOrderFileMode, .followLink = false}))
        return false;
    if (!unchanged)
        Remember(text);
    ListAsHidden(folder, fs::path(m_path).filename().string());
    return true;
}

bool COrderFile::StillHolds(const std::string& text) const {
    struct stat now {};
    return m_known && text == m_text && lstat(m_path.c_str(), &now) == 0 && SameFile(now, m_status);
}

void COrderFile::Remember(const std::string& text) {
    struct stat status {};
    m_known = lstat(m_path.c_str(), &status) == 0 && IsPlainOrderFile(status) &&
              status.st_size == static_cast<off_t>(text.size());
    if (!m_known)
        return;
    m_text = text;
    m_status = status;
}
