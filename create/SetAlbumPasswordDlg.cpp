/*
 * Asks for an album password typed twice and an optional description, and on OK hands them over
 * through Password and Description. The description field keeps a fixed height of five lines, cuts
 * text past kMaxDescriptionLength, and turns its scroll bar on for good once the text passes
 * kLinesWithoutScrollBar lines. accept runs CheckPasswords and keeps the dialog open with a
 * warning until the texts pass.
 */
#include "create/SetAlbumPasswordDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "create/CreateStrings.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "core/ui/UiText.h"

namespace zel {
namespace {
// The number of lines the description may hold before its scroll bar appears, one below the five
// lines its height makes room for.
constexpr int kLinesWithoutScrollBar = 4;
}

CSetAlbumPasswordDlg::CSetAlbumPasswordDlg(QWidget* owner) : QDialog(owner) {
    // The create strings are registered before the dialog and CheckPasswords load their texts.
    RegisterCreateStrings();
    setWindowTitle(UiText(62210, "Add Password & Description"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(UiText(62211, "For Created Album"), this);
    auto* form = new QFormLayout(group);
    m_passwordEdit = new QLineEdit(group);
    m_confirmEdit = new QLineEdit(group);
    for (QLineEdit* edit : {m_passwordEdit, m_confirmEdit}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kMaxPasswordLength);
    }
    m_descriptionEdit = new QPlainTextEdit(group);
    m_descriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is five line spacings plus 12 pixels, fixed so the field does not grow with its
    // text.
    m_descriptionEdit->setFixedHeight(m_descriptionEdit->fontMetrics().lineSpacing() * 5 + 12);
    form->addRow(UiText(62212, "Input Password:"), m_passwordEdit);
    form->addRow(UiText(62213, "Confirm Password:"), m_confirmEdit);
    form->addRow(UiText(62214, "Description:"), m_descriptionEdit);
    layout->addWidget(group);
    layout->addWidget(new QLabel(UiText(62215, "Leave both passwords empty to make the album without a password."), this));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ButtonText(IDOK), QDialogButtonBox::AcceptRole);
    buttons->addButton(ButtonText(IDCANCEL), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_descriptionEdit, &QPlainTextEdit::textChanged, this, [this] {
        // The description is limited like the album writer's field.
        const QString text = m_descriptionEdit->toPlainText();
        if (text.size() > kMaxDescriptionLength) {
            QTextCursor cursor = m_descriptionEdit->textCursor();
            // setPlainText raises textChanged again; that nested call finds the text within the
            // limit and only updates the scroll bar. The cursor is then put at the end of the cut
            // text.
            m_descriptionEdit->setPlainText(text.left(kMaxDescriptionLength));
            cursor.movePosition(QTextCursor::End);
            m_descriptionEdit->setTextCursor(cursor);
        }
        UpdateScrollBar();
    });
    resize(380, 260);
}

void CSetAlbumPasswordDlg::UpdateScrollBar() {
    // Shown once the text needs it, and kept while the dialog is open.
    if (m_descriptionEdit->document()->lineCount() > kLinesWithoutScrollBar)
        m_descriptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CSetAlbumPasswordDlg::DoModal() {
    // Maps the Qt result onto the IDOK and IDCANCEL codes its callers test.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

std::string CSetAlbumPasswordDlg::CheckPasswords(const std::string& password,
                                                 const std::string& confirmation) {
    RegisterCreateStrings();
    // Both empty takes the password away: the album is made without one.
    if (password.empty() && confirmation.empty())
        return {};
    // Only the password's length is checked, counted in QString units, so six characters are
    // refused and seven pass. A password left empty with a non-empty confirmation is refused as
    // too short, and shortness is reported before a mismatch.
    if (QString::fromStdString(password).size() <= kShortestRefused)
        return LoadResString(IDS_PASSWORD_TOO_SHORT);
    if (password != confirmation)
        return LoadResString(IDS_PASSWORDS_DIFFER);
    return {};
}

void CSetAlbumPasswordDlg::accept() {
    const std::string password = m_passwordEdit->text().toStdString();
    const std::string warning = CheckPasswords(password, m_confirmEdit->text().toStdString());
    if (!warning.empty()) {
        ZelMessageBox(this, warning, LoadResString(IDS_WARNING_CAPTION),
                      MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return;
    }
    // The members change only when the texts pass, so Cancel or a refused OK leaves the earlier
    // values in place.
    m_password = password;
    // The player shows the description only while it asks for the password.
    m_description = password.empty() ? std::string() : m_descriptionEdit->toPlainText().toStdString();
    QDialog::accept();
}

}  // namespace zel
