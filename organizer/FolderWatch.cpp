#include "organizer/FolderWatch.h"

#include "core/files/FileUtils.h"

#include <QThread>
#include <algorithm>

namespace {

// A rename or a deletion comes as a burst of changes: look once, a moment after the first.
constexpr int kBurstSettleMs = 100;
// While the owner cannot be told, look again this much later.
constexpr int kRetryMs = 500;

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool Contains(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

// The folder and each folder above it up to `top`; the folder and its parent when it does not
// lie below `top`.
std::vector<std::string> FolderAndParents(const std::string& folder, const std::string& top) {
    std::vector<std::string> chain{folder};
    const bool below = !top.empty() && folder.rfind(top + "/", 0) == 0;
    std::string path = folder;
    while (true) {
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            break;
        path.resize(slash);
        chain.push_back(path);
        if (!below || path == top)
            break;
    }
    return chain;
}

}  // namespace

CFolderWatch::CFolderWatch(Gone gone, Ready ready)
    : m_gone(std::move(gone)),
      m_ready(std::move(ready)),
      // Not put off by later changes: a folder filling up must not put the look off for good.
      m_changes([this] { Check(); }, kBurstSettleMs, CFolderChanges::Burst::kLookAfterFirst) {}

CFolderWatch::~CFolderWatch() = default;

void CFolderWatch::Watch(const std::vector<std::string>& folders, const std::string& top) {
    std::vector<std::string> next;
    bool missing = false;
    for (const std::string& requested : folders) {
        const std::string folder = WithoutTrailingSlash(requested);
        if (folder.empty() || Contains(next, folder))
            continue;
        // A link to a folder counts: a working folder may have been put on another disk that way.
        const bool there = FileAttrKind(folder) == 1;
        if (there || Contains(m_folders, folder))
            next.push_back(folder);
        missing = missing || !there;
    }
    m_folders = std::move(next);
    m_top = WithoutTrailingSlash(top);
    WatchFoldersAndParents();
    if (missing && !m_changes.LookWaits())
        m_changes.LookIn(kBurstSettleMs);
}

void CFolderWatch::WatchFoldersAndParents() {
    std::vector<std::string> wanted;
    for (const std::string& folder : m_folders)
        for (const std::string& path : FolderAndParents(folder, m_top))
            if (FileAttrKind(path) == 1)
                wanted.push_back(path);
    m_changes.WatchOnly(wanted);
}

void CFolderWatch::Check() {
    if (m_folders.empty())
        return;
    // Inside a dialog's, a drag's or a job's own loop, whatever moves folders there is followed
    // by its own refresh once it ends (a move of the Folder-Album shows the new one): look then.
    if (QThread::currentThread()->loopLevel() > 1 || (m_ready && !m_ready())) {
        m_changes.LookIn(kRetryMs);
        return;
    }
    std::vector<std::string> gone, left;
    for (const std::string& folder : m_folders)
        (FileAttrKind(folder) == 1 ? left : gone).push_back(folder);
    m_folders = std::move(left);
    WatchFoldersAndParents();
    if (!gone.empty() && m_gone)
        m_gone(gone);
}
