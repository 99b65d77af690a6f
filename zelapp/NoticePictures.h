#pragma once
// What the organizer's notice dialogs share: their skin pictures with pure blue as the
// transparent colour, and text and icon placed at fixed client pixels, so that the pictures
// stand between the words that name them.

#include <QPixmap>
#include <QPoint>
#include <QStyle>

class CSkinArchive;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace zel {

// The running program's skin archive, or null without one (tests, a failed start-up).
CSkinArchive* AppSkinArchive();

// The skin entry "bkimage\<file>" as one size x size picture of an image list: the top-left
// square of the bitmap, pure blue made transparent. A null pixmap when there is no archive or
// the entry is missing or unreadable: the picture's place then stays empty.
QPixmap LoadNoticePicture(CSkinArchive* skins, const char* file, int size);

// The dialog's font, set on every notice so the fixed places fit the words.
void UseNoticeFont(QWidget* dialog);
// A fixed label whose top-left corner is `at`; `id` (0 for none) becomes its object name.
QLabel* PlaceNoticeText(QWidget* dialog, int id, const char* text, QPoint at);
// A label whose text ends `rightEdge` pixels from the left, its middle at `middleY`.
QLabel* PlaceNoticeTextEndingAt(QWidget* dialog, const char* text, int rightEdge, int middleY);
// The dialog's 32 x 32 icon at the top left.
void PlaceNoticeIcon(QWidget* dialog, QStyle::StandardPixmap icon);
// A push button centred at `middleX` along the dialog's bottom edge.
QPushButton* PlaceNoticeButton(QWidget* dialog, int id, const char* text, int middleX);

}  // namespace zel
