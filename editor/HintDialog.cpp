/*
 * Shows a modal notice with a single OK button and a "don't show again" box, and returns whether
 * the box was ticked.
 */
#include "editor/HintDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

bool RunHintDialog(QWidget* parent, const std::string& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Information");
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QString::fromStdString(text), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* dontShow = new QCheckBox("Don't show this dialog in the future.", &dialog);
    layout->addWidget(dontShow);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The box is read however the dialog was closed; the widgets still exist here because the
    // dialog owns them and lives until the function returns.
    dialog.exec();
    return dontShow->isChecked();
}
