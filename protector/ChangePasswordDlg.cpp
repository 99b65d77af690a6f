/*
 * Builds the change-password dialog on CAccountDlg with three masked rows. OnOK copies the three
 * texts into members that the accessors read after the dialog closes, and checks only the
 * confirmation.
 */
#include "protector/ChangePasswordDlg.h"

#include <QLineEdit>

#include "core/ui/UiText.h"
#include "protector/AccountDialogRules.h"

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent)
    : CAccountDlg(QSize(219, 111), EnterKey::NextControl, parent) {
    m_oldPasswordEdit = AddEdit(IDC_OLD_PASSWORD, UiText(62403, "Old Password:"), 0, true);
    m_newPasswordEdit = AddEdit(IDC_NEW_PASSWORD, UiText(62404, "New Password:"), 1, true);
    // Only the confirmation edit is limited to kAccountTextLimit characters.
    m_confirmEdit = AddEdit(IDC_CONFIRM, UiText(62405, "Confirm New Password:"), 2, true, kAccountTextLimit);
    AddButtons(IDC_OK, IDC_CANCEL);
    m_oldPasswordEdit->setFocus();
}

void CChangePasswordDlg::OnOK() {
    // All three texts are stored before the check, so they hold the last typed values even when OK
    // is refused.
    m_oldPassword = m_oldPasswordEdit->text();
    m_newPassword = m_newPasswordEdit->text();
    m_confirmation = m_confirmEdit->text();
    if (const uint32_t refusal = CheckNewPasswordConfirmation(m_confirmation)) {
        Warn(refusal, Stacking::Topmost);
        return;
    }
    accept();
}
