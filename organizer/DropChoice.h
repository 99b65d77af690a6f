#pragma once
// What a drop of files from outside does. It does what the drag source proposes: Ctrl or a
// source that proposes a copy copies, Shift or a source that proposes a move moves. A move
// proposed by default between file systems (from a memory card, another disk) becomes a copy,
// as on every desktop: the originals stay unless the user holds Shift. Alt (or Ctrl+Shift, or a
// source that asks for a link) lets the user choose "Copy Here", "Move Here" or "Cancel" from a
// menu at the drop point.

#include <Qt>
#include <optional>
#include <string>
#include <vector>

class QDropEvent;
class QWidget;

// The action of a drop the user did not ask a menu for: Qt::CopyAction or Qt::MoveAction, kept
// within what the source allows.
Qt::DropAction DecideDropAction(Qt::DropAction proposed, Qt::DropActions possible,
                                Qt::KeyboardModifiers keys, bool betweenFileSystems);

// Whether any of the paths lies on another file system than the folder.
bool AnyOnOtherFileSystem(const std::vector<std::string>& paths, const std::string& folder);

// The action a drag over `folder` shows now (no menu is ever shown here).
Qt::DropAction ShownDropAction(const QDropEvent& drag, const std::string& folder);

// True to copy, false to move, nothing when the user cancelled the menu.
std::optional<bool> ChooseDropAction(QWidget* widget, const QDropEvent& drop, const std::string& folder);
