#pragma once
// The Photo Protector's login: user name and password checked against the account, three
// tries, and the user name remembered for the next login on request.

#include <string>

#include "protector/AccountDlg.h"

class AccountRecord;

class CProtectorLoginDlg : public CAccountDlg {
public:
    static constexpr int IDD = 104;
    static constexpr int IDC_USER_NAME = 1011, IDC_PASSWORD = 1013, IDC_REMEMBER = 1008;
    static constexpr int IDC_OK = 1079, IDC_CANCEL = 2;

    // The account is read and, on a good login, holds the password (see CheckLogin).
    explicit CProtectorLoginDlg(AccountRecord& account, QWidget* parent = nullptr);

    std::string UserName() const { return m_userName.toStdString(); }
    bool Remember() const { return m_remember; }

    void OnOK() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AccountRecord& m_account;
    QLineEdit* m_userNameEdit;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_rememberBox;
    QString m_userName, m_password;
    bool m_remember = false;
};
