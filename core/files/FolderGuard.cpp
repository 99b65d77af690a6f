#include "core/files/FolderGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/LogFile.h"
#include "core/files/ReadOnlyTargets.h"

namespace fs = std::filesystem;

namespace {

// Opens (creating) the guard file and takes it for writing; -1 when it cannot be opened or
// another guard holds it.
int OpenForGuarding(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Where the open file is now: the folder may have been renamed while it was guarded.
std::string CurrentPath(int fd, const std::string& fallback) {
    std::error_code ec;
    const fs::path now = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec || !now.is_absolute() || now.filename() != CFolderGuard::kGuardFileName) {
        return fallback;
    }
    return now.string();
}

}  // namespace

CFolderGuard::CFolderGuard(LogFunction log) : m_log(std::move(log)) {}

CFolderGuard::~CFolderGuard() { SetFolderGuard(false); }

void CFolderGuard::Log(const std::string& text) const {
    if (m_log) {
        m_log(text);
    } else {
        AppendLogLine("%s", text.c_str());
    }
}

void CFolderGuard::SetFolderGuard(bool on, const std::vector<std::string>& folders) {
    if (on) {
        for (const auto& folder : folders) GuardFolder(folder);
        return;
    }
    while (!m_GuardFiles.empty()) {
        const GuardFile guard = m_GuardFiles.front();
        m_GuardFiles.erase(m_GuardFiles.begin());
        Release(guard);
    }
}

void CFolderGuard::GuardFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string path = base + "/" + kGuardFileName;
    ClearReadOnly(path);  // a guard left read-only by a crash must not block this one

    int fd = OpenForGuarding(path);
    if (fd < 0) {
        Log("SetPrvPathProtect. " + path + " is fail in first time\n");
        std::error_code ec;
        fs::create_directories(base, ec);
        fd = OpenForGuarding(path);
        if (fd < 0) return;
    }
    // The file names itself, as the guard files always have. Once written, the exclusive lock
    // drops to a shared one: the file stays open for reading, as a deny-write reader.
    if (!WriteAll(fd, path) || flock(fd, LOCK_SH | LOCK_NB) != 0) {
        Log("File could not be opened. " + path + ": " + std::strerror(errno) + "\n");
        close(fd);
        return;
    }
    m_GuardFiles.push_back({fd, path});
}

bool CFolderGuard::InPlace(const GuardFile& guard) {
    struct stat held {}, there {};
    return fstat(guard.fd, &held) == 0 && lstat(guard.path.c_str(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

void CFolderGuard::Renew(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string base = folder;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        struct stat status {};
        if (base.empty() || stat(base.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        const std::string path = base + "/" + kGuardFileName;
        const auto held = std::find_if(m_GuardFiles.begin(), m_GuardFiles.end(),
                                       [&](const GuardFile& guard) { return guard.path == path; });
        if (held != m_GuardFiles.end()) {
            if (InPlace(*held)) continue;
            // Its file went with the folder, or lies in the folder's new place: let it go.
            const GuardFile stale = *held;
            m_GuardFiles.erase(held);
            Release(stale);
        }
        GuardFolder(base);
    }
}

void CFolderGuard::Release(const GuardFile& guard) {
    const std::string path = CurrentPath(guard.fd, guard.path);
    if (close(guard.fd) != 0) {
        Log("File could not be closed. " + path + ": " + std::strerror(errno) + "\n");
    }
    unlink(path.c_str());
}
