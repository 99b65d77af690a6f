#include "organizer/PhotoSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QString>
#include <chrono>
#include <ctime>

#include "core/files/PathUtils.h"
#include "core/image/PhotoDescription.h"
#include "core/ui/LongJob.h"
#include "platform/CaseFold.h"

namespace zel {
namespace {

bool IsSearchedExtension(const std::string& path) {
    const std::string extension = GetFileExtension(path);
    for (const char* wanted : {".jpg", ".jpeg", ".x9k", ".tif", ".tiff"})
        if (platform::EqualsNoCase(extension, wanted)) return true;
    return false;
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

std::string Lower(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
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

}  // namespace

void ScanPhotoFiles(const std::string& folder, std::vector<std::string>& files) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    const int folderFd = dirfd(listing);
    std::vector<std::string> subFolders;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const ScanKind kind = KindOf(folderFd, *entry);
        if (kind == ScanKind::RealFolder)
            subFolders.push_back(folder + "/" + name);
        else if (kind == ScanKind::RegularFile && IsSearchedExtension(name))
            files.push_back(folder + "/" + name);
    }
    closedir(listing);
    for (const std::string& subFolder : subFolders) ScanPhotoFiles(subFolder, files);
}

bool MatchesSearch(const SearchJob& job, const std::string& path) {
    const bool anyText = !job.fileName.empty() || !job.description.empty() || !job.keyword.empty();
    const bool anyDate = job.modifiedCheck || job.createdCheck;
    if (!anyText && !anyDate) return false;
    if (anyText) {
        const std::string name = Lower(GetFileName(path));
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

void SearchThread(SearchJob& job, const CProgressReporter& progress) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport = Clock::now();
    int unreported = 0;
    for (const std::string& candidate : job.candidates) {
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
