#pragma once
// The three passwords of a change of the Photo Protector password. The dialog only refuses a
// short confirmation; the caller compares the old password and the new pair.

#include <string>

#include "protector/AccountDlg.h"

class CChangePasswordDlg : public CAccountDlg {
public:
    static constexpr int IDD = 107;
    static constexpr int IDC_OLD_PASSWORD = 1093, IDC_NEW_PASSWORD = 1032, IDC_CONFIRM = 1034;
    static constexpr int IDC_OK = 1003, IDC_CANCEL = 2;

    explicit CChangePasswordDlg(QWidget* parent = nullptr);

    std::string OldPassword() const { return m_oldPassword.toStdString(); }
    std::string NewPassword() const { return m_newPassword.toStdString(); }
    std::string Confirmation() const { return m_confirmation.toStdString(); }

    void OnOK() override;

private:
    QLineEdit* m_oldPasswordEdit;
    QLineEdit* m_newPasswordEdit;
    QLineEdit* m_confirmEdit;
    QString m_newPassword, m_confirmation, m_oldPassword;
};
