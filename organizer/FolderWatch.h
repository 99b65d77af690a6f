#pragma once
// Watches a few folders for being renamed, moved or deleted by any program. Linux gives a program
// no way to stop another program of the same user from doing that to a folder, so the organizer
// watches the folders it relies on and is told which of them went. The folders above each
// watched one, up to a top folder, are watched as well: a folder whose parent was renamed is gone
// from its place too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "organizer/FolderChanges.h"

class CFolderWatch {
public:
    using Gone = std::function<void(const std::vector<std::string>& gone)>;
    // Whether the owner can be told now; while it cannot, the watch looks again a little later.
    using Ready = std::function<bool()>;
    explicit CFolderWatch(Gone gone, Ready ready = {});
    ~CFolderWatch();
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    // The folders to watch from now on, each with the folders above it up to `top`. A folder
    // that is not there is not watched, unless it was watched already and went before it could
    // be told.
    void Watch(const std::vector<std::string>& folders, const std::string& top);
    // Looks at the folders now; each one that is gone is told once.
    void Check();

private:
    void WatchFoldersAndParents();

    Gone m_gone;
    Ready m_ready;
    std::vector<std::string> m_folders;
    std::string m_top;
    CFolderChanges m_changes;
};
