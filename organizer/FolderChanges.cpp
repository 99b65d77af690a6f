/*
 * Runs the given look on the GUI thread a delay after a watched folder changes, through a
 * single-shot timer and a folder watcher, both owned by m_context. WatchOnly sets the folders
 * watched, and LookIn starts the same timer that changes start.
 */
#include "organizer/FolderChanges.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>

CFolderChanges::CFolderChanges(std::function<void()> look, int delayMs, Burst burst)
    : m_look(std::move(look)),
      m_context(std::make_unique<QObject>()),
      m_watcher(new QFileSystemWatcher(m_context.get())),
      m_timer(new QTimer(m_context.get())) {
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, m_context.get(), [this] { m_look(); });
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_context.get(), [this, delayMs, burst] {
        // With kLookAfterFirst, a change while the timer runs leaves its deadline alone;
        // kLookWhenQuiet restarts the timer, putting the look after the last change.
        if (burst == Burst::kLookWhenQuiet || !m_timer->isActive())
            m_timer->start(delayMs);
    });
}

CFolderChanges::~CFolderChanges() = default;

void CFolderChanges::WatchOnly(const std::vector<std::string>& folders) {
    QStringList wanted;
    for (const std::string& folder : folders)
        if (const QString name = QFile::decodeName(QByteArray::fromStdString(folder)); !wanted.contains(name))
            wanted.push_back(name);
    const QStringList watched = m_watcher->directories();
    QStringList stale, added;
    for (const QString& path : watched)
        if (!wanted.contains(path))
            stale.push_back(path);
    for (const QString& path : wanted)
        if (!watched.contains(path))
            added.push_back(path);
    // Only the difference is applied, so a folder still wanted keeps its watch rather than being
    // removed and added again.
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void CFolderChanges::LookIn(int delayMs) { m_timer->start(delayMs); }

bool CFolderChanges::LookWaits() const { return m_timer->isActive(); }
