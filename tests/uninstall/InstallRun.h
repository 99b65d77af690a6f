#pragma once
// scripts/install.sh run over what the build made, into a data folder the test names, with a
// home of its own; and a small file system of its own for the runs that meet a full disk.

#include <string>

namespace insttest {

struct InstallRun {
    bool ended = false;
    int exitCode = -1;
    std::string output;  // standard output and error, in order
};

// `toolsFirst`, when given, comes first on PATH: a folder of stand-ins for the tools the
// script calls.
InstallRun RunInstallScript(const std::string& dataHome, const std::string& toolsFirst = "");

// A tmpfs of `megabytes` mounted on a new folder of the sandbox while the object lives;
// Folder() is empty when it could not be mounted (no root), Failure() says why.
class SmallDisk {
public:
    explicit SmallDisk(int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    const std::string& Folder() const { return m_folder; }
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_folder;
    std::string m_failure;
};

}  // namespace insttest
