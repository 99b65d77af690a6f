#pragma once
// Qt's own Open and Save dialogs open at a size of their own, too small for their columns (Size,
// Type, Date Modified), and, in a language with longer words, for their labels and buttons. Each
// one opens large enough to show them all, within its screen.

class QFileDialog;
class QSize;
class QRect;

// The size a file dialog needs to show its places, every column of its list and its buttons,
// no larger than `room` (its screen's available area, less the window's frame).
QSize FileDialogSizeFor(const QFileDialog& dialog, const QRect& room);

// Every file dialog of the program opens at that size. Call it once the application object exists.
void GiveFileDialogsRoom();
