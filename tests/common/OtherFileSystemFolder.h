#pragma once
// A folder on another file system than the sandbox (the memory card of a move), removed at the
// end; its path is empty when the machine has none to offer.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testenv {

class OtherFileSystemFolder {
public:
    explicit OtherFileSystemFolder(const std::string& sandbox) {
        struct stat here {}, there{};
        if (stat(sandbox.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
            return;
        std::string pattern = "/dev/shm/mnemora-card-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~OtherFileSystemFolder() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
    OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace testenv
