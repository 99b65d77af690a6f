/*
 * Writes a target file through a temporary file in the target's folder, in the order Create, then
 * any number of Write calls, then Commit. Commit flushes and closes the temporary file, then
 * renames it over the target. Every failure, and destruction before a commit, goes through
 * Discard, which closes the descriptor and unlinks the temporary file.
 */
#include "protector/EjpTargetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/Paths.h"

EjpTargetFile::EjpTargetFile(std::string target) : m_target(std::move(target)) {}

EjpTargetFile::~EjpTargetFile() { Discard(); }

bool EjpTargetFile::Create(unsigned mode) {
    const std::filesystem::path parent = std::filesystem::path(m_target).parent_path();
    // A bare name has an empty parent, so the temporary file goes in the current folder; it stays
    // beside the target so the rename never crosses file systems.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const auto temp = platform::MakeUniqueTempFile(folder, ".ejp-part-");
    if (!temp) return false;
    m_temp = *temp;
    // No O_CREAT: the file must already be the one MakeUniqueTempFile made, and O_NOFOLLOW makes
    // the open fail if a symbolic link now stands at that name.
    m_fd = ::open(m_temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    // Only permission and special bits are kept, and fchmod sets them whatever the umask.
    if (m_fd < 0 || ::fchmod(m_fd, static_cast<mode_t>(mode & 07777)) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool EjpTargetFile::Write(const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(m_fd, data, length);
        // An interrupted call is retried; a short write just advances the pointer, and a zero-byte
        // write counts as failure so the loop cannot spin forever.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool EjpTargetFile::Commit() {
    // Flushed before the rename: the caller deletes the source next, and a crash in between
    // must not leave a target whose bytes never reached the disk.
    const bool flushed = ::fdatasync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    // Cleared before any failure path, so Discard does not close the descriptor a second time.
    m_fd = -1;
    if (!flushed || !closed || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    // The temporary name now belongs to the target, so a later Discard must not unlink it.
    m_temp.clear();
    return true;
}

void EjpTargetFile::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}
