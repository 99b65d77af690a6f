#pragma once
// A process holds a folder it works in for as long as it works there, so that another process
// can tell a folder in use from one a process left behind when it was killed or lost its power:
// a hold ends with its process, however that ends. A hold is an advisory lock (flock) on the
// folder itself, taken only on a real folder of this user, never through a link.

#include <optional>
#include <string>

namespace platform {

class FolderHold;
std::optional<std::string> MakeHeldTempFolder(const std::string& parent, const std::string& prefix,
                                              FolderHold& hold);

class FolderHold {
public:
    FolderHold() = default;  // holds nothing
    ~FolderHold() { Release(); }
    FolderHold(FolderHold&& other) noexcept;
    FolderHold& operator=(FolderHold&& other) noexcept;
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Holds `folder`; an empty hold when another hold has it (in this process or another), when
    // it is gone, is a link, or is not this user's.
    static FolderHold Take(const std::string& folder);

    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    friend std::optional<std::string> MakeHeldTempFolder(const std::string&, const std::string&, FolderHold&);
    explicit FolderHold(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// True while a hold on `folder` is held, by this process or another. A folder whose holds cannot
// be told (a file system without locks) counts as held: nobody may take it away.
bool IsFolderHeld(const std::string& folder);

// Makes a new folder "<parent>/<prefix>XXXXXX" (mode 0700) and holds it before anything is
// written into it; answers its path (no trailing '/') with `hold` set. On a file system without
// locks the folder comes without a hold (and counts as held for others). Nothing when no folder
// can be made.
std::optional<std::string> MakeHeldTempFolder(const std::string& parent, const std::string& prefix,
                                              FolderHold& hold);

}  // namespace platform
