/*
 * A two-field login dialog that deciphers one .ejp file to its target when OK is pressed. OnOK
 * treats an empty user name, an empty password or a failed DecryptFileAs alike: it passes the
 * password edit to OnFailedTry and keeps the dialog open. On success it reports when the photo
 * landed under a name other than the target, then closes.
 */
#include "protector/EjpLoginDlg.h"

#include <QLineEdit>

#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorStrings.h"

CEjpLoginDlg::CEjpLoginDlg(const AccountRecord& account, std::string sourcePath,
                           std::string targetPath, QWidget* parent)
    : CAccountDlg(QSize(250, 90), EnterKey::NextControl, parent),
      m_account(account),
      m_sourcePath(std::move(sourcePath)),
      m_targetPath(std::move(targetPath)) {
    m_userNameEdit = AddEdit(IDC_USER_NAME, UiText(62400, "User Name:"), 0, false);
    m_passwordEdit = AddEdit(IDC_PASSWORD, UiText(62401, "Password:"), 1, true);
    AddButtons(IDC_OK, IDC_CANCEL);
    // The user name edit gets the first focus, matching its order in the dialog.
    m_userNameEdit->setFocus();
}

void CEjpLoginDlg::OnOK() {
    const QString userName = m_userNameEdit->text();
    const QString password = m_passwordEdit->text();
    // DecryptFileAs fills this with the name the photo was actually written under, which may
    // differ from the target.
    std::string savedAs;
    if (userName.isEmpty() || password.isEmpty() ||
        !DecryptFileAs(m_account, m_sourcePath, m_targetPath, userName.toStdString(),
                       password.toStdString(), &savedAs)) {
        OnFailedTry(m_passwordEdit);
        return;
    }
    // A file of the photo's name stays as it was; the user learns where the photo went.
    if (savedAs != m_targetPath)
        zel::ZelMessageBox(this,
                           FillPlaceholders(LoadResString(IDS_PROTECTOR_SAVED_AS),
                                            {GetFileName(savedAs), GetFileName(m_targetPath)}),
                           LoadResString(57812), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    // The dialog closes only once the file has been deciphered.
    accept();
}
