#include "organizer/PhotoSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include <QString>
#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/files/PathUtils.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/LongJob.h"
#include "platform/CaseFold.h"

namespace zel {
namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSearchedExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = name.substr(dot);
    // Most names are plain ASCII and compare byte by byte; only others need the full folding
    // (the Kelvin sign folds to "k").
    if (!IsAscii(extension))
        return platform::EqualsNoCase(extension, ".jpg") || platform::EqualsNoCase(extension, ".jpeg") ||
               platform::EqualsNoCase(extension, ".x9k") || platform::EqualsNoCase(extension, ".tif") ||
               platform::EqualsNoCase(extension, ".tiff");
    char lower[6];
    if (extension.size() > sizeof lower) return false;
    for (size_t i = 0; i < extension.size(); ++i) lower[i] = LowerAscii(extension[i]);
    const std::string_view folded(lower, extension.size());
    return folded == ".jpg" || folded == ".jpeg" || folded == ".x9k" || folded == ".tif" || folded == ".tiff";
}

bool IsRegularFile(const std::string& path, struct statx* times = nullptr) {
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MTIME | STATX_BTIME,
              &info) != 0 ||
        !S_ISREG(info.stx_mode))
        return false;
    if (times) *times = info;
    return true;
}

std::string Lower(std::string_view text) {
    if (!IsAscii(text))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

bool Contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

bool InRange(int64_t time, int64_t from, int64_t to) { return time >= from && time <= to; }

// How often the worker reports to the progress window: each report waits until the window has
// taken it, and one for every file of a big Folder-Album would cost more than the search.
constexpr std::chrono::milliseconds kStepInterval(40);

// The kind of a folder entry without following links. The listing usually tells it; only file
// systems that leave it open cost a look at the entry itself.
enum class ScanKind { RegularFile, RealFolder, Other };

ScanKind KindOf(int folderFd, const dirent& entry) {
    if (entry.d_type == DT_REG) return ScanKind::RegularFile;
    if (entry.d_type == DT_DIR) return ScanKind::RealFolder;
    if (entry.d_type != DT_UNKNOWN) return ScanKind::Other;
    struct stat status {};
    if (fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return ScanKind::Other;
    return S_ISREG(status.st_mode) ? ScanKind::RegularFile
           : S_ISDIR(status.st_mode) ? ScanKind::RealFolder
                                     : ScanKind::Other;
}

// A folder's own files, then its sub-folders in listing order. A folder is opened without
// following a link (but the top one), so a link put in a sub-folder's place since the listing
// is not entered.
void ScanFolder(const std::string& folder, std::vector<std::string>& files, bool top = false) {
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (top ? 0 : O_NOFOLLOW));
    if (folderFd < 0) return;
    DIR* listing = fdopendir(folderFd);
    if (!listing) {
        close(folderFd);
        return;
    }
    std::vector<std::string> subFolders;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const ScanKind kind = KindOf(folderFd, *entry);
        if (kind == ScanKind::RealFolder) {
            subFolders.emplace_back(name);
        } else if (kind == ScanKind::RegularFile && IsSearchedExtension(name)) {
            std::string& path = files.emplace_back();
            path.reserve(folder.size() + 1 + name.size());
            path.append(folder).append(1, '/').append(name);
        }
    }
    // Closed before going down, so no descriptor is held per level however deep the tree.
    closedir(listing);
    for (const std::string& name : subFolders) ScanFolder(folder + "/" + name, files);
}

}  // namespace

void ScanPhotoFiles(const std::string& folder, std::vector<std::string>& files) {
    // The Folder-Album's own folder may be reached through a link; nothing below it is.
    ScanFolder(folder, files, true);
}

bool MatchesSearch(const SearchJob& job, const std::string& path) {
    const bool anyText = !job.fileName.empty() || !job.description.empty() || !job.keyword.empty();
    const bool anyDate = job.modifiedCheck || job.createdCheck;
    if (!anyText && !anyDate) return false;
    if (anyText) {
        const size_t slash = path.rfind('/');
        const std::string name =
            Lower(slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1));
        bool match = Contains(name, job.fileName) || Contains(name, job.keyword);
        if (!match && (!job.description.empty() || !job.keyword.empty())) {
            std::string description;
            // The reader opens regular files only, so a pipe put in the photo's place since
            // the scan cannot block it.
            if (ReadPhotoDescription(path, description)) {
                description = Lower(description);
                match = Contains(description, job.description) || Contains(description, job.keyword);
            }
        }
        if (!match) return false;
    }
    if (anyDate) {
        struct statx info {};
        if (!IsRegularFile(path, &info)) return false;
        const int64_t modified = info.stx_mtime.tv_sec;
        // File systems that keep no birth time answer with the modification time.
        const int64_t created = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : modified;
        if (job.modifiedCheck && !InRange(modified, job.modifiedFrom, job.modifiedTo)) return false;
        if (job.createdCheck && !InRange(created, job.createdFrom, job.createdTo)) return false;
    }
    return true;
}

size_t FilterCandidates(SearchJob& job, size_t from, std::chrono::steady_clock::time_point until) {
    // The clock is read once per batch: per candidate it would cost as much as a name match.
    constexpr size_t kBatch = 64;
    size_t next = from;
    while (next < job.candidates.size()) {
        const size_t batchEnd = std::min(next + kBatch, job.candidates.size());
        for (; next < batchEnd; ++next)
            if (MatchesSearch(job, job.candidates[next])) job.results.push_back(job.candidates[next]);
        if (std::chrono::steady_clock::now() >= until) break;
    }
    return next;
}

void SearchThread(SearchJob& job, const CProgressReporter& progress, size_t from) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport = Clock::now();
    // The candidates tested before go with the first report.
    int unreported = static_cast<int>(from);
    for (size_t next = from; next < job.candidates.size(); ++next) {
        const std::string& candidate = job.candidates[next];
        ++unreported;
        if (Clock::now() - lastReport >= kStepInterval) {
            progress.Step(candidate, unreported);
            unreported = 0;
            lastReport = Clock::now();
        }
        if (MatchesSearch(job, candidate)) job.results.push_back(candidate);
    }
    if (unreported > 0) progress.Step(job.candidates.back(), unreported);
}

int64_t StartOfLocalDay(int64_t time) {
    const time_t when = static_cast<time_t>(time);
    std::tm local {};
    localtime_r(&when, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

}  // namespace zel
