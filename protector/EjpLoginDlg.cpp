#include "protector/EjpLoginDlg.h"

#include <QLineEdit>

#include "protector/ProtectedFile.h"

CEjpLoginDlg::CEjpLoginDlg(const AccountRecord& account, std::string sourcePath,
                           std::string targetPath, QWidget* parent)
    : CAccountDlg(QSize(250, 90), EnterKey::NextControl, parent),
      m_account(account),
      m_sourcePath(std::move(sourcePath)),
      m_targetPath(std::move(targetPath)) {
    m_userNameEdit = AddEdit(IDC_USER_NAME, "User Name:", 0, false);
    m_passwordEdit = AddEdit(IDC_PASSWORD, "Password:", 1, true);
    AddButtons(IDC_OK, IDC_CANCEL);
    m_userNameEdit->setFocus();
}

void CEjpLoginDlg::OnOK() {
    const QString userName = m_userNameEdit->text();
    const QString password = m_passwordEdit->text();
    if (!userName.isEmpty() && !password.isEmpty() &&
        DecryptFileAs(m_account, m_sourcePath, m_targetPath, userName.toStdString(),
                      password.toStdString())) {
        accept();
        return;
    }
    OnFailedTry(m_passwordEdit);
}
