#pragma once
// What a drop of files from outside does: a plain drop moves them, Ctrl copies, and Alt (or
// Ctrl+Shift, or a source that asks for a link) lets the user choose "Copy Here", "Move Here"
// or "Cancel" from a menu at the drop point.

#include <optional>

class QDropEvent;
class QWidget;

// True to copy, false to move, nothing when the user cancelled the menu.
std::optional<bool> ChooseDropAction(QWidget* widget, const QDropEvent& drop);
