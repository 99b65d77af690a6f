#pragma once
// Qt's own Open and Save dialogs open at a size of their own, too small for their columns (Size,
// Type, Date Modified), and, in a language with longer words, for their labels and buttons. Each
// one opens large enough to show them all, within its screen, and its list's columns take the room
// their rows need.

class QFileDialog;
class QSize;
class QRect;

// The size a file dialog needs to show its places, every column of its list and its buttons,
// no larger than `room` (its screen's available area, less the window's frame).
QSize FileDialogSizeFor(const QFileDialog& dialog, const QRect& room);

// The list's name column shows a long name; the other columns are made as wide as their rows
// each time a folder is listed (the user may still change them).
void FitFileDialogColumns(QFileDialog& dialog);

// Every file dialog of the program opens at that size, its columns fitted. Call it once the
// application object exists.
void GiveFileDialogsRoom();
