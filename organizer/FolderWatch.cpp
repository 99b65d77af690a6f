#include "organizer/FolderWatch.h"

#include "core/files/FileUtils.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

// A rename or a deletion comes as a burst of changes: look once, a moment after the first.
constexpr int kSettleMs = 100;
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

QString ToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

CFolderWatch::CFolderWatch(Gone gone, Ready ready)
    : m_gone(std::move(gone)),
      m_ready(std::move(ready)),
      m_context(std::make_unique<QObject>()),
      m_watcher(new QFileSystemWatcher(m_context.get())),
      m_settle(new QTimer(m_context.get())) {
    m_settle->setSingleShot(true);
    QObject::connect(m_settle, &QTimer::timeout, m_context.get(), [this] { Check(); });
    // Not restarted by later changes: a folder filling up must not put the look off for good.
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_context.get(), [this] {
        if (!m_settle->isActive())
            m_settle->start(kSettleMs);
    });
}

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
    if (missing && !m_settle->isActive())
        m_settle->start(kSettleMs);
}

void CFolderWatch::WatchFoldersAndParents() {
    QStringList wanted;
    for (const std::string& folder : m_folders)
        for (const std::string& path : FolderAndParents(folder, m_top))
            if (const QString name = ToQString(path);
                !wanted.contains(name) && FileAttrKind(path) == 1)
                wanted.push_back(name);
    const QStringList watched = m_watcher->directories();
    QStringList stale, added;
    for (const QString& path : watched)
        if (!wanted.contains(path))
            stale.push_back(path);
    for (const QString& path : wanted)
        if (!watched.contains(path))
            added.push_back(path);
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void CFolderWatch::Check() {
    if (m_folders.empty())
        return;
    // Inside a dialog's, a drag's or a job's own loop, whatever moves folders there is followed
    // by its own refresh once it ends (a move of the Folder-Album shows the new one): look then.
    if (QThread::currentThread()->loopLevel() > 1 || (m_ready && !m_ready())) {
        m_settle->start(kRetryMs);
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
