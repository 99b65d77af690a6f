/*
 * Decides whether files dropped on a folder are copied or moved. ShownDropAction gives the action
 * shown while dragging, and ChooseDropAction gives the answer at the drop: the same rule, or a
 * Copy Here / Move Here menu when Alt, Ctrl+Shift or a link drop asks for one. Copy is the
 * default, and a move happens on Shift, or when the source proposes a move within one file system.
 */
#include "organizer/DropChoice.h"

#include <sys/stat.h>

#include <QDropEvent>
#include <QMenu>
#include <QWidget>

#include "organizer/FileClipboard.h"
#include "organizer/OrgMenuStrings.h"

namespace {

bool AsksForMenu(const QDropEvent& drop) {
    const Qt::KeyboardModifiers keys = drop.modifiers();
    return (keys & Qt::AltModifier) || ((keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier)) ||
           drop.proposedAction() == Qt::LinkAction;
}

}  // namespace

Qt::DropAction DecideDropAction(Qt::DropAction proposed, Qt::DropActions possible,
                                Qt::KeyboardModifiers keys, bool betweenFileSystems) {
    Qt::DropAction action = Qt::CopyAction;
    if (keys & Qt::ControlModifier)
        action = Qt::CopyAction;
    else if (keys & Qt::ShiftModifier)
        action = Qt::MoveAction;
    else if (proposed == Qt::MoveAction && !betweenFileSystems)
        action = Qt::MoveAction;
    if (possible & action)
        return action;
    return possible & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
}

bool AnyOnOtherFileSystem(const std::vector<std::string>& paths, const std::string& folder) {
    // A failed stat, on the folder or on any path, counts as another file system. lstat judges a
    // link by itself, not by what it points to. An empty list answers false.
    struct stat there {};
    if (stat(folder.c_str(), &there) != 0)
        return true;  // unknown: the safe answer keeps the originals
    for (const std::string& path : paths) {
        struct stat here {};
        if (lstat(path.c_str(), &here) != 0 || here.st_dev != there.st_dev)
            return true;
    }
    return false;
}

Qt::DropAction ShownDropAction(const QDropEvent& drag, const std::string& folder) {
    // The file systems are checked only when a move is proposed, because otherwise the answer
    // cannot change.
    const bool between = drag.proposedAction() == Qt::MoveAction &&
                         AnyOnOtherFileSystem(ReadFileMimeData(drag.mimeData()).paths.accepted, folder);
    return DecideDropAction(drag.proposedAction(), drag.possibleActions(), drag.modifiers(), between);
}

std::optional<bool> ChooseDropAction(QWidget* widget, const QDropEvent& drop, const std::string& folder) {
    if (!AsksForMenu(drop))
        return ShownDropAction(drop, folder) == Qt::CopyAction;
    QMenu menu;
    QAction* copyHere = menu.addAction(zel::OrgMenuText("Copy Here"));
    QAction* moveHere = menu.addAction(zel::OrgMenuText("Move Here"));
    menu.addSeparator();
    menu.addAction(zel::OrgMenuText("Cancel"));
    const QAction* chosen = menu.exec(widget->mapToGlobal(drop.position().toPoint()));
    // Cancel, or closing the menu without a choice, answers nullopt.
    if (chosen != copyHere && chosen != moveHere) return std::nullopt;
    return chosen == copyHere;
}
