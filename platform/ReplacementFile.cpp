#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/FolderPrivacy.h"
#include "platform/MarkedNameLog.h"
#include "platform/Paths.h"
#include "platform/RenameWithoutReplacing.h"

namespace platform {

bool HasReplacementMark(const std::string& fileName) {
    for (const std::string_view prefix : {kTurnHiddenPrefix, kCopyHiddenPrefix, kSaveHiddenPrefix}) {
        if (fileName.size() != prefix.size() + 6 || !fileName.starts_with(prefix))
            continue;
        return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(prefix.size()), fileName.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    }
    return false;
}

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
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (!m_options.unnamed || !CreateUnnamed(folder)) {
        m_fd = CreateMarkedFile(folder, HiddenPrefix(), m_temp);
        if (m_fd < 0) return false;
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
    if (m_fd < 0 || ::fchmod(m_fd, mode & 07777) != 0) {
        Discard();
        return false;
    }
    return true;
}

std::string ReplacementFile::HiddenPrefix() const {
    if (!m_options.hiddenPrefix.empty())
        return m_options.hiddenPrefix;
    return "." + std::filesystem::path(m_target).filename().string() + ".";
}

bool ReplacementFile::CreateUnnamed(const std::string& folder) {
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    m_isUnnamed = m_fd >= 0;
    return m_isUnnamed;
}

bool ReplacementFile::NameUnnamed() {
    if (LinkUnderMarkedName(m_fd, std::filesystem::path(m_target).parent_path().string(), HiddenPrefix(), m_temp) != 0)
        return false;
    m_isUnnamed = false;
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
    // Flushed before it gets a name: a name never stands for bytes that are not on the disk.
    if (m_isUnnamed) {
        // On the disk before it has any name; the name it gets lives only until the rename.
        if ((m_options.durable && ::fdatasync(m_fd) != 0) || !NameUnnamed()) {
            Discard();
            return false;
        }
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!closed || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            Discard();
            return false;
        }
        NoteMarkedNameGone(m_temp);
        m_temp.clear();
        return true;
    }
    if (!FlushAndClose() || std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    NoteMarkedNameGone(m_temp);
    m_temp.clear();
    return true;
}

int ReplacementFile::CommitWithoutReplacing(const std::string& name) {
    if (m_isUnnamed && m_fd >= 0 && (!m_options.durable || ::fdatasync(m_fd) == 0)) {
        // A link never replaces: the file takes the name only while nothing has it.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool closed = ::close(m_fd) == 0;
            m_fd = -1;
            m_isUnnamed = false;
            if (!closed) ::unlink(name.c_str());
            return closed ? 0 : EIO;
        }
        const int error = errno;
        if (error != EEXIST) Discard();
        return error;
    }
    if (m_temp.empty()) {
        Discard();
        return m_isUnnamed ? EIO : EBADF;
    }
    // Closed already when an earlier name was taken.
    if (m_fd >= 0 && !FlushAndClose()) {
        Discard();
        return EIO;
    }
    const int error = RenameWithoutReplacing(m_temp, name);
    if (error == 0) {
        NoteMarkedNameGone(m_temp);
        m_temp.clear();
    }
    else if (error != EEXIST)
        Discard();
    return error;
}

void ReplacementFile::Discard() {
    if (m_fd >= 0) ::close(m_fd);  // a file without a name goes with its last descriptor
    m_fd = -1;
    m_isUnnamed = false;
    if (!m_temp.empty() && (::unlink(m_temp.c_str()) == 0 || errno == ENOENT))
        NoteMarkedNameGone(m_temp);
    m_temp.clear();
}

bool ReplaceFileContents(const std::string& target, std::string_view content,
                         ReplacementOptions options) {
    ReplacementFile file(target, options);
    return file.Create() && file.Write(content.data(), content.size()) && file.Commit();
}

}  // namespace platform
