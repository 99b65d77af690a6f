#pragma once
// scripts/install.sh run over what the build made, into a data folder the test names, with a
// home of its own; and a small file system of its own for the runs that meet a full disk.

#include <cstddef>
#include <string>
#include <vector>

namespace insttest {

struct InstallRun {
    bool ended = false;
    int exitCode = -1;
    std::string output;  // standard output and error, in order
    std::string home;    // the run's own HOME, whose .config holds what the run configured
};

// `toolsFirst`, when given, comes first on PATH: a folder of stand-ins for the tools the
// script calls. `buildFolder` is the build whose bin/ it installs; the test's own build when
// none is given. `tempFolder` is its TMPDIR; a fresh one of the run's home when none is given.
InstallRun RunInstallScript(const std::string& dataHome, const std::string& toolsFirst = "",
                            const std::string& buildFolder = "", const std::string& tempFolder = "");

// A build of a few small files standing in for the real one, whose programs are hundreds of MB:
// what install.sh does with files (its room check, its folder beside, its switch, the files that
// come along) shows on them as well. Its bin/ holds a `zelapp` whose desktop step writes only the
// menu entry install.sh looks for, an `x9kimager` and an `uninstall` that do nothing, a library,
// the data files and an icon; the files and folders named in `fromTheBuild` are the real build's
// instead, and `dataBytes` is the size of its largest data file.
std::string MakeStandInBuild(const std::vector<std::string>& fromTheBuild = {}, size_t dataBytes = 4096);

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
