/*
 * Builds and runs a modal dialog holding the hint text, the don't-show box and one OK button, then
 * reports the box's state.
 */
#include "editor/app/HintDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/strings/ImagerStrings.h"

bool RunHintDialog(QWidget* parent, const std::string& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(ImagerLabel(IDS_HINT_CAPTION));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QString::fromStdString(text), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* dontShow = new QCheckBox(ImagerLabel(IDS_DONT_SHOW_AGAIN), &dialog);
    layout->addWidget(dontShow);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(ImagerLabel(IDS_OK), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The exec result is ignored, so closing by Escape or the title bar reports the box just as OK
    // does. The box is read before the stack dialog, which owns it, goes away.
    dialog.exec();
    return dontShow->isChecked();
}
