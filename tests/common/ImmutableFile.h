#pragma once
// A file the system will not let anyone change, rename or remove, for the length of a scope: the
// way tests make a photo that a walk or a logout cannot take.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace testenv {

class ImmutableFile {
public:
    explicit ImmutableFile(std::string path) : m_path(std::move(path)) { m_set = SetFlag(true); }
    ~ImmutableFile() { Release(); }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool IsSet() const { return m_set; }
    // Clears the flag before the scope ends; true when the file may change again.
    bool Release() {
        if (m_set && SetFlag(false))
            m_set = false;
        return !m_set;
    }

private:
    bool SetFlag(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    std::string m_path;
    bool m_set = false;
};

// Why a test of an immutable file cannot run here, or empty: only root (CAP_LINUX_IMMUTABLE) may
// set the flag, and only on a file system that keeps it.
inline std::string WhyNoImmutableFile(const ImmutableFile& file) {
    if (::geteuid() != 0)
        return "making a file immutable needs root (CAP_LINUX_IMMUTABLE)";
    return file.IsSet() ? std::string() : "the test folder's file system keeps no immutable flag";
}

}  // namespace testenv
