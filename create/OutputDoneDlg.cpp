/*
 * Shows the box that reports a finished output: a headline, the destination in a read-only edit, a
 * wrapped note, and an OK row with an optional action button at its left. When a message-box
 * answerer is installed, ShowOutputDone passes the same three texts to it as one information box
 * instead.
 */
#include "create/OutputDoneDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/ui/ZelMessageBox.h"
#include "create/OutputDialogRows.h"
#include "platform/MessageBoxFlags.h"

COutputDoneDlg::COutputDoneDlg(QWidget* owner, const std::string& caption,
                               const std::string& headline, const std::string& destination,
                               const std::string& note, const OutputDoneAction& action)
    : QDialog(owner), m_destination(destination), m_note(note) {
    setWindowTitle(QString::fromStdString(caption));
    setFont(QFont("Arial", 8));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(headline), this));
    auto* path = new QLineEdit(QString::fromStdString(destination), this);
    path->setObjectName("1019");
    // Read-only lets the user select and copy the path but not change it.
    path->setReadOnly(true);
    path->setMinimumWidth(360);
    layout->addWidget(path);
    auto* noteLabel = new QLabel(QString::fromStdString(note), this);
    noteLabel->setWordWrap(true);
    layout->addWidget(noteLabel);
    QHBoxLayout* row = MakeOkRow(this, "1017");
    // A label without a callable, or a callable without a label, leaves OK alone in the row.
    if (!action.label.empty() && action.run)
        AddLeftButton(this, row, QString::fromStdString(action.label), "1018", action.run);
    layout->addLayout(row);
}

void ShowOutputDone(QWidget* owner, const std::string& caption, const std::string& headline,
                    const std::string& destination, const std::string& note,
                    const OutputDoneAction& action) {
    // Under test (or without a screen) the answerer sees the box as text.
    if (zel::HasZelMessageBoxAnswerer()) {
        // The extra action button has no counterpart in this text form, and the action is never
        // run here.
        zel::ZelMessageBox(owner, headline + "\n" + destination + "\n" + note, caption,
                           MB_OK | MB_ICONINFORMATION);
        return;
    }
    COutputDoneDlg box(owner, caption, headline, destination, note, action);
    // Blocks until OK closes the box.
    box.exec();
}
