#pragma once
// What the user does to folders in the folder tree beyond browsing them: the Photo Protector's
// login and logout, deleting a folder (for good inside the Photo Protector), the clipboard
// (Cut, Copy, Paste, Copy to Desktop) and files dropped on a folder. Attached to the tree
// from outside through its command handlers and an event filter. While something is dragged
// over the tree, a collapsed folder the pointer rests on opens, and the tree scrolls when the
// pointer reaches an edge, so any folder can be reached without letting go.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "organizer/FileClipboard.h"

class CDirTree;
class CProtectorFolder;
class QMimeData;
class QTreeWidgetItem;

class CDirTreeActions : public QObject {
public:
    struct Context {
        QWidget* view = nullptr;  // the organizer view: notices and tree messages go there
        CProtectorFolder* protector = nullptr;
    };
    CDirTreeActions(CDirTree& tree, Context context);

    // How long a drag rests on a collapsed folder before it opens.
    static constexpr int kExpandDelayMs = 500;

    void OnLogin();
    void OnLogout();
    void OnDelete();
    void OnCopy(bool cut);
    void OnPaste();
    void OnCopyToDesktop();
    // Transfers the paths into the item's folder after the category checks; answers the
    // paths that arrived.
    std::vector<std::string> DropFiles(const std::vector<std::string>& paths, QTreeWidgetItem* item,
                                       bool copy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ImportMimeData(const QMimeData* data, QTreeWidgetItem* item, bool copy, bool cutPaste);
    void PostToView(unsigned message, uintptr_t wParam = 0) const;
    // After a login or logout: the tree, the list and the previews show the root's new state.
    void ShowProtectorRoot();
    void StartDragOut(const std::string& folder);
    // A cut folder left its place: its branch goes, and the list leaves it.
    void CompleteCut();
    // Marks the folder a drag would drop into (null: none).
    void HighlightDropTarget(QTreeWidgetItem* item);
    bool IsLockedProtectorRoot(const QTreeWidgetItem* item) const;
    // Whether the folder is of the open Photo Protector, whose photos only this program's own
    // drops and pastes may take (they ask before taking them out of it).
    bool IsOpenProtectorFolder(const QTreeWidgetItem* item) const;
    void TrackDrag(const QPoint& point);
    void EndDragTracking();
    // Runs while a drag is over the tree: scrolls at the edges, opens the folder rested on.
    void OnDragTick();

    CDirTree& m_tree;
    QWidget* m_viewport;
    Context m_context;
    QPoint m_pressPoint;
    std::string m_dragPath;  // the folder a left press may start dragging
    std::string m_dropTargetPath;  // the folder marked under a drag
    QPoint m_dragPoint;            // the pointer of the drag over the tree, viewport coordinates
    QElapsedTimer m_restingSince;  // since the marked folder last changed
    QTimer m_dragTimer;
    CPendingCut m_cut;  // declared last: it goes first, with its connections into the members above
};
