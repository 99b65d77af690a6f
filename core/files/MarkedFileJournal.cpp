#include "core/files/MarkedFileJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

#include "core/files/FolderDelete.h"
#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"
#include "platform/MarkedNameLog.h"
#include "platform/ReplacementFile.h"
#include "platform/WriteFully.h"

namespace {

class CMarkedFileJournal;
CMarkedFileJournal* g_journal = nullptr;

// A record reaches the page cache before the name it notes is made: that outlives a kill, and a
// power cut too on a file system that keeps the order of metadata changes (ext4's journal
// commits the append no later than the new name), so no flush is paid per name.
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

    void Noting(const std::string& path) override { Append('+', path); }
    void Gone(const std::string& path) override { Append('-', path); }

private:
    void Append(char kind, const std::string& path) {
        std::lock_guard lock(m_mutex);
        if (!Opened())
            return;
        m_named += kind == '+' ? 1 : (m_named > 0 ? -1 : 0);
        // Nothing named any more: the journal starts over instead of growing for a whole run.
        if (kind == '-' && m_named == 0) {
            (void)!ftruncate(m_fd, 0);
            return;
        }
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        std::string record(1, kind);
        record += error ? path : absolute.string();
        record += '\0';
        (void)WriteFully(m_fd, record.data(), record.size());
    }

    bool Opened() {
        // A forked child keeps a journal of its own: the parent's stays the parent's.
        if (m_pid != getpid()) {
            if (m_fd >= 0)
                close(m_fd);
            m_fd = -1;
            m_hold.Release();  // closes the child's descriptor only; the parent keeps its hold
            m_folder.reset();
            m_failed = false;
            m_named = 0;
            m_pid = getpid();
        }
        if (m_fd >= 0 || m_failed)
            return m_fd >= 0;
        m_folder = MakeRunFolder(kJournalRunPrefix, m_hold);
        if (m_folder)
            m_fd = open((*m_folder + "/" + kMarkedFileJournal).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        m_failed = m_fd < 0;
        return !m_failed;
    }

    std::mutex m_mutex;
    platform::FolderHold m_hold;
    std::optional<std::string> m_folder;
    int m_fd = -1;
    bool m_failed = false;
    long m_named = 0;
    pid_t m_pid = getpid();
};

// Paths the journal's records leave named, in the order they came.
std::set<std::string> StillNamed(const std::string& journal) {
    std::set<std::string> named;
    const int fd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return named;
    std::string bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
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
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            break;  // cut short by the kill: that name was never made
        const std::string path = bytes.substr(start + 1, end - start - 1);
        if (bytes[start] == '+')
            named.insert(path);
        else
            named.erase(path);
        start = end + 1;
    }
    return named;
}

bool IsLeftMarkedFile(const std::string& path) {
    struct stat status {};
    return path.starts_with('/') && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == getuid() &&
           platform::HasReplacementMark(std::filesystem::path(path).filename().string());
}

}  // namespace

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
    for (const std::string& path : StillNamed(runFolder + "/" + kMarkedFileJournal))
        if (IsLeftMarkedFile(path) && unlink(path.c_str()) == 0)
            ++removed;
    return removed;
}

int RemoveLeftJournals() {
    std::string temp;
    if (!GetTempFolder(temp))
        return 0;
    std::set<std::string> names;
    if (DIR* listing = opendir(temp.c_str())) {
        while (const dirent* entry = readdir(listing))
            if (std::string(entry->d_name).starts_with(kJournalRunPrefix))
                names.insert(entry->d_name);
        closedir(listing);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::string folder = temp + name;
        // Held for the clean-up; a journal still held belongs to a program at work.
        const platform::FolderHold hold = platform::FolderHold::Take(folder);
        if (!hold.Held() || !HasRunFolderMark(folder))
            continue;
        removed += RemoveJournaledFiles(folder);
        DeleteFolderTree(folder);
    }
    return removed;
}
