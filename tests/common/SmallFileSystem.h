#pragma once
// A small file system (tmpfs) mounted at a folder for the length of a scope: a disk that fills
// for real. Mounting needs root (CAP_SYS_ADMIN); a test without it skips (MOUNT_OR_SKIP).

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace testenv {

class SmallFileSystem {
public:
    SmallFileSystem(const std::string& at, size_t bytes) : m_path(at) {
        std::filesystem::create_directories(at);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (m_mounted && ::umount2(m_path.c_str(), 0) != 0)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }

private:
    std::string m_path;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace testenv

#define MOUNT_OR_SKIP(card)                                                                     \
    if (!(card).Mounted())                                                                      \
    GTEST_SKIP() << "mounting a small file system needs root (CAP_SYS_ADMIN) and was refused: " \
                 << (card).Why()
