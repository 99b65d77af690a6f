#pragma once
// The login for one .ejp file opened from the file manager: the typed pair deciphers that file
// to its target, with the login's three tries.

#include <string>

#include "protector/AccountDlg.h"

class AccountRecord;

class CEjpLoginDlg : public CAccountDlg {
public:
    static constexpr int IDD = 1164;
    static constexpr int IDC_USER_NAME = 1011, IDC_PASSWORD = 1013;
    static constexpr int IDC_OK = 1079, IDC_CANCEL = 2;

    CEjpLoginDlg(const AccountRecord& account, std::string sourcePath, std::string targetPath,
                 QWidget* parent = nullptr);

    void OnOK() override;

private:
    const AccountRecord& m_account;
    std::string m_sourcePath, m_targetPath;
    QLineEdit* m_userNameEdit;
    QLineEdit* m_passwordEdit;
};
