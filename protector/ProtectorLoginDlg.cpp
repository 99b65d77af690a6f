/*
 * Builds the Photo Protector login box from a name field, a password field and a check box. It
 * fills in the user name the account record remembers. On OK it stores the remember choice first
 * and then checks the name and password with the account; a failed check goes to OnFailedTry.
 */
#include "protector/ProtectorLoginDlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "core/account/AccountRecord.h"
#include "core/ui/UiText.h"

CProtectorLoginDlg::CProtectorLoginDlg(AccountRecord& account, QWidget* parent)
    : CAccountDlg(QSize(250, 109), EnterKey::Ok, parent), m_account(account) {
    m_userNameEdit = AddEdit(IDC_USER_NAME, UiText(62400, "User Name:"), 0, false);
    m_passwordEdit = AddEdit(IDC_PASSWORD, UiText(62401, "Password:"), 1, true);
    m_rememberBox = AddCheckBox(IDC_REMEMBER, UiText(62406, "remember User Name for next login"), 2);
    AddButtons(IDC_OK, IDC_CANCEL);

    const std::string remembered = m_account.RememberedUser();
    // A stored name means the user chose to remember it, so the box starts checked and the cursor
    // waits in the password field.
    m_remember = !remembered.empty();
    m_rememberBox->setChecked(m_remember);
    m_userNameEdit->setText(QString::fromStdString(remembered));
    (m_remember ? m_passwordEdit : m_userNameEdit)->setFocus();
}

void CProtectorLoginDlg::showEvent(QShowEvent* event) {
    CAccountDlg::showEvent(event);
    raise();
    activateWindow();
}

void CProtectorLoginDlg::OnOK() {
    m_userName = m_userNameEdit->text();
    m_password = m_passwordEdit->text();
    m_remember = m_rememberBox->isChecked();
    // The choice is stored on every OK, also on a failed try.
    if (m_remember)
        m_account.RememberUser(m_userName.toStdString());
    else
        m_account.ForgetUser();

    // An empty name or password fails without asking the account.
    if (!m_userName.isEmpty() && !m_password.isEmpty() &&
        m_account.CheckLogin(m_userName.toStdString(), m_password.toStdString())) {
        accept();
        return;
    }
    OnFailedTry(m_passwordEdit);
}
