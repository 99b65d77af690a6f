/*
 * A dialog with three fields that collects a new account's user name and password. OnOK copies the
 * field texts into members and asks CheckNewAccount about them. A nonzero answer is shown as a
 * warning and the dialog stays open; otherwise it is accepted and the caller reads the pair.
 */
#include "protector/NewAccountDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/ui/UiText.h"
#include "protector/AccountDialogRules.h"

CNewAccountDlg::CNewAccountDlg(QWidget* parent)
    : CAccountDlg(QSize(229, 108), EnterKey::Ok, parent) {
    m_userNameEdit = AddEdit(IDC_USER_NAME, UiText(62400, "User Name:"), 0, false, kAccountTextLimit);
    m_passwordEdit = AddEdit(IDC_PASSWORD, UiText(62401, "Password:"), 1, true, kAccountTextLimit);
    m_confirmEdit = AddEdit(IDC_CONFIRM, UiText(62402, "Confirm Password:"), 2, true, kAccountTextLimit);
    AddButtons(IDC_OK, IDC_CANCEL);
    // OK is the default, as in the suite's other dialogs: Return in any field is OK.
    findChild<QPushButton*>(QString::number(IDC_OK))->setDefault(true);
    m_userNameEdit->setFocus();
}

void CNewAccountDlg::OnOK() {
    m_userName = m_userNameEdit->text();
    m_password = m_passwordEdit->text();
    m_confirmation = m_confirmEdit->text();
    // A nonzero refusal is a message id; returning without accept() keeps the typed values in the
    // fields.
    if (const uint32_t refusal = CheckNewAccount(m_userName, m_password, m_confirmation)) {
        Warn(refusal);
        return;
    }
    accept();
}
