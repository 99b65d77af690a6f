#pragma once
// Files on the clipboard and in drags, the way Linux file managers exchange them: a
// text/uri-list, with GNOME's "x-special/gnome-copied-files" ("cut" or "copy", then the URIs)
// and KDE's "application/x-kde-cutselection" ("1" for a cut) telling a cut from a copy. A file
// manager that pastes a cut moves the files; one that pastes a copy copies them.

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "organizer/ExternalPaths.h"

class QFileSystemWatcher;
class QMimeData;
class QTimer;

extern const char* const kUriListFormat;
extern const char* const kGnomeCopiedFilesFormat;
extern const char* const kKdeCutSelectionFormat;
// The same list in this program's own format alone, for photos of the open Photo Protector: a
// file manager that took them would put them outside it in the clear without a word, while this
// program's own drops and pastes ask first (core/ui/ProtectorLeaving.h).
extern const char* const kProtectorFilesFormat;

// The data for the paths; the caller (or the clipboard it is handed to) owns it. With
// `programOnly` only this program can read it.
QMimeData* MakeFileMimeData(const std::vector<std::string>& paths, bool cut, bool programOnly = false);

// Whether the data offers files this program takes (a drop or a paste of them).
bool OffersFiles(const QMimeData* data);

struct ClipboardFiles {
    ExternalPaths paths;
    bool cut = false;      // the giver moves them away: a paste moves
    QByteArray uriList;    // as offered, to recognise the same cut later
};

// The files the data offers (none when it offers no uri-list).
ClipboardFiles ReadFileMimeData(const QMimeData* data);

// Whether the data is still the cut that was pasted (same files, still marked as a cut): only
// then may the paste clear the clipboard, which meanwhile may hold something the user copied.
bool StillHoldsCut(const QMimeData* data, const QByteArray& pastedUriList);

// The clipboard's side of a paste of a cut: clears it when it still holds that cut.
void ClearClipboardAfterCutPaste(const QByteArray& pastedUriList);

// A cut this program put on the clipboard, until it is complete: once the files it named left
// their place (a file manager or this program pasted them elsewhere), `moved` is told which, and
// when all are gone the clipboard that still holds the cut is emptied. Looked at when the
// clipboard changes hands and when a folder of the cut changes; a cut replaced on the clipboard
// by something else is over.
class CPendingCut {
public:
    using Moved = std::function<void(const std::vector<std::string>& gone)>;
    explicit CPendingCut(Moved moved);
    ~CPendingCut();
    CPendingCut(const CPendingCut&) = delete;
    CPendingCut& operator=(const CPendingCut&) = delete;

    void Start(const std::vector<std::string>& paths);
    bool Active() const { return !m_paths.empty(); }
    // Looks at the cut's files now.
    void Check();
    // Whether a cut of this program still waits for the path, or a folder holding it, to leave:
    // its going is then the user's own doing.
    static bool Awaits(const std::string& path);

private:
    void Stop();

    Moved m_moved;
    std::vector<std::string> m_paths;
    QByteArray m_uriList;
    std::unique_ptr<QObject> m_context;  // ends every connection when the cut's owner goes
    QFileSystemWatcher* m_watcher;       // owned by m_context
    QTimer* m_settle;                    // owned by m_context
};
