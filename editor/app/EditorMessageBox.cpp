/*
 * ShowMessageBox builds a Qt message box and breaks long words in its text. It sets a default
 * button only when one is given and renames the buttons through NameBoxButtons. It then runs the
 * box modally and casts exec's result back to the standard button chosen.
 */
#include "editor/app/EditorMessageBox.h"

#include <QAbstractButton>

#include "core/ui/BoxText.h"
#include "core/ui/MsgBoxLayout.h"
#include "core/ui/UiText.h"
#include "platform/Messages.h"

namespace imager {

void NameBoxButtons(QMessageBox& box) {
    // Pairs each standard button with the id whose text ButtonText supplies.
    static const struct {
        QMessageBox::StandardButton button;
        int id;
    } kEditorBoxButtons[] = {
        {QMessageBox::Ok, IDOK},         {QMessageBox::Cancel, IDCANCEL}, {QMessageBox::Yes, IDYES},
        {QMessageBox::No, IDNO},         {QMessageBox::Ignore, IDIGNORE}, {QMessageBox::Retry, IDRETRY},
        {QMessageBox::Abort, IDABORT},   {QMessageBox::Help, kMsgBoxHelpId},
    };
    // Buttons the box lacks come back null and are skipped, so one table serves any set of
    // buttons.
    for (const auto& named : kEditorBoxButtons)
        if (QAbstractButton* button = box.button(named.button))
            button->setText(ButtonText(named.id));
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons, parent);
    BreakLongWordsIn(box);
    // NoButton leaves the default to Qt's own choice.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    NameBoxButtons(box);
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace imager
