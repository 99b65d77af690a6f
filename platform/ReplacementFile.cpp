#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/FolderPrivacy.h"
#include "platform/Paths.h"
#include "platform/RenameWithoutReplacing.h"
#include "platform/UnnamedFile.h"

namespace platform {
namespace {
std::atomic<BeforeHiddenNameGoes> g_beforeHiddenNameGoes{nullptr};

void HiddenNameStandsWhole(const std::string& hiddenPath) {
    if (const BeforeHiddenNameGoes call = g_beforeHiddenNameGoes.load())
        call(hiddenPath);
}
}  // namespace

void SetBeforeHiddenNameGoes(BeforeHiddenNameGoes call) { g_beforeHiddenNameGoes.store(call); }

ReplacementFile::ReplacementFile(std::string target, ReplacementOptions options)
    : m_target(std::move(target)), m_options(options) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Failed() {
    m_error = errno != 0 ? errno : EIO;
    Discard();
    errno = m_error;
    return false;
}

bool ReplacementFile::Create() {
    Discard();
    m_error = 0;
    std::error_code ec;
    if (m_options.followLink && std::filesystem::is_symlink(m_target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(m_target, ec);
        if (ec) {
            errno = ec.value();
            return Failed();
        }
        m_target = resolved.string();
    }
    const std::filesystem::path parent = std::filesystem::path(m_target).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (!m_options.unnamed || !CreateUnnamed(folder)) {
        m_fd = CreateMarkedFile(folder, HiddenPrefix(), m_temp, m_options.nameKey);
        if (m_fd < 0) return Failed();
    }
    mode_t mode = 0644;
    struct stat old {};
    const bool replacing = ::stat(m_target.c_str(), &old) == 0;
    if (m_options.mode >= 0) {
        mode = static_cast<mode_t>(m_options.mode);
    } else if (replacing) {
        mode = old.st_mode & 07777;
    }
    if (!replacing)
        mode = NewModeIn(parent.string(), mode);
    if (::fchmod(m_fd, mode & 07777) != 0) return Failed();
    return true;
}

std::string ReplacementFile::HiddenPrefix() const {
    if (!m_options.hiddenPrefix.empty())
        return m_options.hiddenPrefix;
    return "." + std::filesystem::path(m_target).filename().string() + ".";
}

bool ReplacementFile::CreateUnnamed(const std::string& folder) {
    m_fd = OpenUnnamedFile(folder, O_RDWR);
    m_isUnnamed = m_fd >= 0;
    return m_isUnnamed;
}

bool ReplacementFile::NameUnnamed() {
    const int error = LinkUnderMarkedName(m_fd, std::filesystem::path(m_target).parent_path().string(),
                                          HiddenPrefix(), m_temp, m_options.nameKey);
    if (error != 0) {
        errno = error;
        return false;
    }
    m_isUnnamed = false;
    return true;
}

bool ReplacementFile::Write(const void* data, size_t length) {
    if (m_fd < 0) {
        m_error = errno = EBADF;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0) {
        const ssize_t written = ::write(m_fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) {
            m_error = errno;  // the file stays for the caller to give up
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool ReplacementFile::FlushAndClose() {
    // On disk before the rename: callers often delete the source next, and a crash in between
    // must not leave a target whose bytes never arrived. The first failure is the cause.
    int error = 0;
    if (m_options.durable && ::fdatasync(m_fd) != 0) error = errno;
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    errno = error;
    return error == 0;
}

bool ReplacementFile::Commit() {
    if (m_fd < 0) {
        m_error = errno = EBADF;
        return false;
    }
    // Flushed before it gets a name: a name never stands for bytes that are not on the disk.
    if (m_isUnnamed) {
        // On the disk before it has any name; the name it gets lives only until the rename.
        if ((m_options.durable && ::fdatasync(m_fd) != 0) || !NameUnnamed()) return Failed();
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!closed) return Failed();
        HiddenNameStandsWhole(m_temp);
        if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) return Failed();
        NoteMarkedNameGone(m_temp);
        m_temp.clear();
        return true;
    }
    if (!FlushAndClose()) return Failed();
    HiddenNameStandsWhole(m_temp);
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) return Failed();
    NoteMarkedNameGone(m_temp);
    m_temp.clear();
    return true;
}

int ReplacementFile::CommitWithoutReplacing(const std::string& name) {
    if (m_isUnnamed && m_fd >= 0) {
        // A link never replaces: the file takes the name only while nothing has it.
        if (const int error = NameUnnamedFile(m_fd, name, m_options.durable); error != 0) {
            errno = error;
            if (error != EEXIST) Failed();
            return error;
        }
        const bool closed = ::close(m_fd) == 0;
        const int closeError = errno;
        m_fd = -1;
        m_isUnnamed = false;
        if (closed) return 0;
        ::unlink(name.c_str());
        errno = closeError;
        Failed();
        return m_error;
    }
    if (m_temp.empty()) {
        errno = m_isUnnamed ? EIO : EBADF;
        Failed();
        return m_error;
    }
    // Closed already when an earlier name was taken.
    if (m_fd >= 0 && !FlushAndClose()) {
        Failed();
        return m_error;
    }
    const int error = RenameWithoutReplacing(m_temp, name);
    if (error == 0) {
        NoteMarkedNameGone(m_temp);
        m_temp.clear();
    } else if (error != EEXIST) {
        errno = error;
        Failed();
    }
    return error;
}

void ReplacementFile::Discard() {
    const int cause = errno;  // the clean-up's own calls must not hide why the caller gave up
    if (m_fd >= 0) ::close(m_fd);  // a file without a name goes with its last descriptor
    m_fd = -1;
    m_isUnnamed = false;
    if (!m_temp.empty() && (::unlink(m_temp.c_str()) == 0 || errno == ENOENT))
        NoteMarkedNameGone(m_temp);
    m_temp.clear();
    errno = cause;
}

bool ReplaceFileContents(const std::string& target, std::string_view content,
                         ReplacementOptions options) {
    ReplacementFile file(target, options);
    return file.Create() && file.Write(content.data(), content.size()) && file.Commit();
}

}  // namespace platform
