#pragma once
// The organizer's one way to watch folders for changes (inotify through Qt): a set of folders,
// and a look run on the GUI thread a moment after they change, so that a burst of changes (a
// copy, a rename) brings one look, not one per change.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

class CFolderChanges {
public:
    // Whether a change while a look waits puts it off again (look once the folders are quiet)
    // or not (look a moment after the first change, however long the burst).
    enum class Burst { kLookAfterFirst, kLookWhenQuiet };
    CFolderChanges(std::function<void()> look, int delayMs, Burst burst);
    ~CFolderChanges();
    CFolderChanges(const CFolderChanges&) = delete;
    CFolderChanges& operator=(const CFolderChanges&) = delete;

    // The folders watched from now on (names as bytes); the others are no longer watched.
    void WatchOnly(const std::vector<std::string>& folders);
    // Looks in `delayMs` from now, whatever waited before.
    void LookIn(int delayMs);
    bool LookWaits() const;

private:
    std::function<void()> m_look;
    std::unique_ptr<QObject> m_context;  // ends every connection when the watch goes
    QFileSystemWatcher* m_watcher;       // owned by m_context
    QTimer* m_timer;                     // owned by m_context
};
