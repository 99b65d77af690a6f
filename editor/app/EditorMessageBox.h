#pragma once
// The editor's message boxes: Qt's own boxes, whose buttons take their words from the language
// file (9001 OK, 9002 Cancel, 9007 Yes, 9008 No, ...), else from Qt's translation.

#include <QMessageBox>

namespace imager {

// Shows the box modally and answers the button chosen (Escape answers Cancel or No where there
// is one, as Qt's box does).
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Gives the box's standard buttons the language file's words.
void NameBoxButtons(QMessageBox& box);

}  // namespace imager
