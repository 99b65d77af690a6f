#pragma once
// The dialog that creates the Photo Protector account on first use: a user name and a password
// typed twice. It only collects them; the caller stores the account.

#include <string>

#include "protector/AccountDlg.h"

class CNewAccountDlg : public CAccountDlg {
public:
    static constexpr int IDD = 114;
    static constexpr int IDC_USER_NAME = 1080, IDC_PASSWORD = 1117, IDC_CONFIRM = 1021;
    static constexpr int IDC_OK = 1070, IDC_CANCEL = 1229;

    explicit CNewAccountDlg(QWidget* parent = nullptr);

    // After OK: the accepted pair (UTF-8).
    std::string UserName() const { return m_userName.toStdString(); }
    std::string Password() const { return m_password.toStdString(); }

    void OnOK() override;

private:
    QLineEdit* m_userNameEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_confirmEdit;
    QString m_userName, m_password, m_confirmation;
};
