#include "core/files/MarkedFileJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "core/files/FolderDelete.h"
#include "core/files/RunFolderDisk.h"
#include "platform/FolderHold.h"
#include "platform/MarkedNameLog.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"

namespace {

class CMarkedFileJournal;
CMarkedFileJournal* g_journal = nullptr;

// Records of a key of names (platform/MarkedNameLog.h), as 16 hexadecimal digits.
constexpr char kKeyNoted = 'k', kKeyGone = 'x';
// The keys of runs that are over, in the journals' place, until a clean-up has used them.
constexpr char kLeftNameKeys[] = "left-name-keys";

std::string KeyText(uint64_t key) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(key));
    return digits;
}

std::optional<uint64_t> KeyOfText(const std::string& text) {
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(text, nullptr, 16);
}

// The folders of `path` that are not there yet, the deepest first.
std::vector<std::filesystem::path> MissingFolders(const std::string& path) {
    std::filesystem::path at = std::filesystem::path(path).lexically_normal();
    if (at.filename().empty())
        at = at.parent_path();  // a trailing separator
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (; at.has_relative_path() &&
           !std::filesystem::exists(std::filesystem::symlink_status(at, error));
         at = at.parent_path())
        missing.push_back(at);
    return missing;
}

// Makes `path` when missing (its parents too), each new folder's name on the disk before
// anything is kept in it; 0 when it is then a real folder of this user closed to others.
int MakePrivatePlace(const std::string& path) {
    const std::vector<std::filesystem::path> missing = MissingFolders(path);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    for (const std::filesystem::path& made : missing)
        if (const int flushed = FlushRunFolderEntries(made.parent_path().string()); flushed != 0)
            return flushed;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return ENOTDIR;
    if ((status.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return errno;
    return 0;
}

// Each record is on the disk before the name it notes is made: a power cut after the name shows
// leaves the record that names it, so nothing under the mark is ever a name alone. Records of
// names gone wait for the next flush: a stale one only makes a start look at a name that is gone.
class CMarkedFileJournal final : public platform::IMarkedNameLog {
public:
    ~CMarkedFileJournal() override {
        platform::SetMarkedNameLog(nullptr);
        g_journal = nullptr;
        const bool ours = m_pid == getpid();
        if (m_fd >= 0)
            close(m_fd);
        m_hold.Release();
        if (m_folder && ours)
            DeleteFolderTree(*m_folder);
    }

    // The run folder this process holds, or "" before its first name.
    std::string Folder() {
        std::lock_guard lock(m_mutex);
        return m_folder && m_pid == getpid() ? *m_folder : std::string();
    }

    int Noting(const std::string& path) override { return Note('+', AbsolutePath(path)); }
    void Gone(const std::string& path) override { NoteGone('-', AbsolutePath(path)); }
    int NotingKey(uint64_t key) override { return Note(kKeyNoted, KeyText(key)); }
    void KeyGone(uint64_t key) override { NoteGone(kKeyGone, KeyText(key)); }

private:
    static std::string AbsolutePath(const std::string& path) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        return error ? path : absolute.string();
    }

    int Note(char kind, const std::string& what) {
        std::lock_guard lock(m_mutex);
        if (const int error = Opened(); error != 0)
            return error;
        if (const int error = Append(kind, what); error != 0)
            return error;
        if (const int error = FlushToRunDisk(m_fd); error != 0) {
            Cut();
            return error;
        }
        ++m_named;
        return 0;
    }

    void NoteGone(char kind, const std::string& what) {
        std::lock_guard lock(m_mutex);
        if (m_fd < 0 || m_pid != getpid())
            return;
        m_named = m_named > 0 ? m_named - 1 : 0;
        // Nothing named any more: the journal starts over instead of growing for a whole run.
        if (m_named == 0 && ftruncate(m_fd, 0) == 0) {
            m_length = 0;
            return;
        }
        (void)Append(kind, what);
    }

    // 0, or the errno of a record that did not reach the file (it is cut back to the records
    // before it, so that the next one is read whole).
    int Append(char kind, const std::string& what) {
        std::string record(1, kind);
        record += what;
        record += '\0';
        if (const int failed = WriteToRunDisk(m_fd, record); failed != 0) {
            Cut();
            return failed;
        }
        m_length += static_cast<off_t>(record.size());
        return 0;
    }

    // Takes off a record that may not be whole; a journal that cannot be cut takes no more.
    void Cut() {
        if (ftruncate(m_fd, m_length) != 0)
            m_broken = EIO;
    }

    // 0 once the journal is open on the disk, else why not.
    int Opened() {
        // A forked child keeps a journal of its own: the parent's stays the parent's.
        if (m_pid != getpid()) {
            if (m_fd >= 0)
                close(m_fd);
            m_fd = -1;
            m_hold.Release();  // closes the child's descriptor only; the parent keeps its hold
            m_folder.reset();
            m_named = 0;
            m_length = 0;
            m_broken = 0;
            m_pid = getpid();
        }
        if (m_broken != 0)
            return m_broken;
        if (m_fd >= 0)
            return 0;
        const std::string place = MarkedFileJournalPlace();
        if (const int error = MakePrivatePlace(place); error != 0)
            return error;
        m_folder = MakeRunFolderIn(place, kJournalRunPrefix, m_hold);
        if (!m_folder)
            return errno != 0 ? errno : EIO;
        m_fd = open((*m_folder + "/" + kMarkedFileJournal).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        int error = m_fd < 0 ? errno : 0;
        // The journal's name is on the disk before any record counts (the run folder's own name
        // and mark are, before it was handed over).
        if (error == 0)
            error = FlushRunFolderEntries(*m_folder);
        if (error != 0) {
            if (m_fd >= 0)
                close(m_fd);
            m_fd = -1;
            m_hold.Release();
            DeleteFolderTree(*m_folder);
            m_folder.reset();
        }
        return error;
    }

    std::mutex m_mutex;
    platform::FolderHold m_hold;
    std::optional<std::string> m_folder;
    int m_fd = -1;
    int m_broken = 0;
    long m_named = 0;
    off_t m_length = 0;
    pid_t m_pid = getpid();
};

// The bytes of a file of this user, not followed through a link; empty when there is none.
std::string OwnFileBytes(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
        char buffer[4096];
        for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) != 0;) {
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                break;
            bytes.append(buffer, static_cast<size_t>(count));
        }
    }
    close(fd);
    return bytes;
}

// What the journal's records leave named: paths, and keys of names (MarkedNameLog.h).
struct StillNoted {
    std::set<std::string> paths;
    std::set<uint64_t> keys;
};

StillNoted StillNamed(const std::string& journal) {
    StillNoted noted;
    const std::string bytes = OwnFileBytes(journal);
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            break;  // cut short by the kill: that name was never made
        const std::string what = bytes.substr(start + 1, end - start - 1);
        const std::optional<uint64_t> key = KeyOfText(what);
        switch (bytes[start]) {
            case '+':
                noted.paths.insert(what);
                break;
            case '-':
                noted.paths.erase(what);
                break;
            case kKeyNoted:
                if (key)
                    noted.keys.insert(*key);
                break;
            case kKeyGone:
                if (key)
                    noted.keys.erase(*key);
                break;
            default:
                break;
        }
        start = end + 1;
    }
    return noted;
}

// The keys a run that is over left noted go into the journals' place before its journal goes,
// for the clean-up that knows the names they make.
std::string LeftKeysPath() { return MarkedFileJournalPlace() + kLeftNameKeys; }

std::set<uint64_t> KeysIn(const std::string& path) { return StillNamed(path).keys; }

void HandOverKeys(const std::set<uint64_t>& keys) {
    if (keys.empty() || MakePrivatePlace(MarkedFileJournalPlace()) != 0)
        return;
    std::string records;
    for (const uint64_t key : keys) records += kKeyNoted + KeyText(key) + '\0';
    const int fd = open(LeftKeysPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (WriteToRunDisk(fd, records) == 0)
        (void)FlushToRunDisk(fd);
    close(fd);
}

// Calls `visit` with the run folder of each journal, in every place one may lie.
void ForEachJournalFolder(const std::function<void(const std::string& folder)>& visit) {
    for (const std::string& place : MarkedFileJournalPlaces()) {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(place, error);
             !error && it != std::filesystem::end(it); it.increment(error)) {
            if (it->path().filename().string().starts_with(kJournalRunPrefix) &&
                !it->is_symlink(error) && it->is_directory(error))
                visit(it->path().string());
        }
    }
}

bool IsLeftMarkedFile(const std::string& path) {
    struct stat status {};
    return path.starts_with('/') && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == geteuid() &&
           platform::HasReplacementMark(std::filesystem::path(path).filename().string());
}

}  // namespace

std::string MarkedFileJournalPlace() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return platform::WithTrailingSeparator(std::string(state) + "/mnemora");
    const char* home = std::getenv("HOME");
    return platform::WithTrailingSeparator(std::string(home && home[0] == '/' ? home : "") +
                                           "/.local/state/mnemora");
}

std::vector<std::string> MarkedFileJournalPlaces() {
    std::vector<std::string> places{MarkedFileJournalPlace()};
    for (const std::string& temp : platform::TempFolderPlaces())
        places.push_back(temp);
    return places;
}

void KeepMarkedFileJournal() {
    static CMarkedFileJournal journal;
    g_journal = &journal;
    platform::SetMarkedNameLog(&journal);
}

std::string MarkedFileJournalFolder() {
    return g_journal ? g_journal->Folder() : std::string();
}

int RemoveJournaledFiles(const std::string& runFolder) {
    int removed = 0;
    const StillNoted noted = StillNamed(runFolder + "/" + kMarkedFileJournal);
    for (const std::string& path : noted.paths)
        if (IsLeftMarkedFile(path) && unlink(path.c_str()) == 0)
            ++removed;
    HandOverKeys(noted.keys);
    return removed;
}

std::vector<uint64_t> LeftNameKeys() {
    std::set<uint64_t> keys = KeysIn(LeftKeysPath());
    const std::string own = MarkedFileJournalFolder();
    ForEachJournalFolder([&](const std::string& folder) {
        if (folder == own)
            return;
        // A journal a running program holds is that program's: its names are still at work.
        const platform::FolderHold hold = platform::FolderHold::Take(folder);
        if (hold.Held())
            keys.merge(KeysIn(folder + "/" + kMarkedFileJournal));
    });
    return {keys.begin(), keys.end()};
}

std::vector<std::string> MarkedNamesAtWork() {
    std::set<std::string> named;
    ForEachJournalFolder([&](const std::string& folder) {
        // Held: its program runs (this one's own journal is held too).
        if (platform::IsFolderHeld(folder))
            named.merge(StillNamed(folder + "/" + kMarkedFileJournal).paths);
    });
    return {named.begin(), named.end()};
}

void ForgetLeftNameKeys(const std::vector<uint64_t>& keys) {
    std::set<uint64_t> left = KeysIn(LeftKeysPath());
    for (const uint64_t key : keys) left.erase(key);
    std::string records;
    for (const uint64_t key : left) records += kKeyNoted + KeyText(key) + '\0';
    if (records.empty())
        unlink(LeftKeysPath().c_str());
    else
        (void)platform::ReplaceFileContents(LeftKeysPath(), records, {.mode = 0600});
}
