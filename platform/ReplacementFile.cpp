#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/FolderPrivacy.h"
#include "platform/Paths.h"
#include "platform/RenameWithoutReplacing.h"

namespace platform {

ReplacementFile::ReplacementFile(std::string target, ReplacementOptions options)
    : m_target(std::move(target)), m_options(options) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Create() {
    Discard();
    std::error_code ec;
    if (m_options.followLink && std::filesystem::is_symlink(m_target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(m_target, ec);
        if (ec) return false;
        m_target = resolved.string();
    }
    const std::filesystem::path parent = std::filesystem::path(m_target).parent_path();
    const std::string name = std::filesystem::path(m_target).filename().string();
    const auto temp = MakeUniqueTempFile(
        parent.empty() ? std::string(".") : parent.string(),
        m_options.hiddenPrefix.empty() ? "." + name + "." : m_options.hiddenPrefix);
    if (!temp) return false;
    m_temp = *temp;
    m_fd = ::open(m_temp.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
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
    if (m_fd < 0 || ::fchmod(m_fd, mode & 07777) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool ReplacementFile::Write(const void* data, size_t length) {
    if (m_fd < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0) {
        const ssize_t written = ::write(m_fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool ReplacementFile::FlushAndClose() {
    // On disk before the rename: callers often delete the source next, and a crash in between
    // must not leave a target whose bytes never arrived.
    const bool flushed = !m_options.durable || ::fdatasync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return flushed && closed;
}

bool ReplacementFile::Commit() {
    if (m_fd < 0) return false;
    if (!FlushAndClose() || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}

int ReplacementFile::CommitWithoutReplacing(const std::string& name) {
    if (m_temp.empty()) return EBADF;
    // Closed already when an earlier name was taken.
    if (m_fd >= 0 && !FlushAndClose()) {
        Discard();
        return EIO;
    }
    const int error = RenameWithoutReplacing(m_temp, name);
    if (error == 0)
        m_temp.clear();
    else if (error != EEXIST)
        Discard();
    return error;
}

void ReplacementFile::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}

bool ReplaceFileContents(const std::string& target, std::string_view content,
                         ReplacementOptions options) {
    ReplacementFile file(target, options);
    return file.Create() && file.Write(content.data(), content.size()) && file.Commit();
}

}  // namespace platform
