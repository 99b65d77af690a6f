#pragma once
// The Photo Protector login of the uninstall run: the user proves the account's pair so that
// the folder can be deciphered before the program goes. Three wrong pairs end it as Cancel;
// "Forget User Name or Password." ends it at once and the uninstall warns that the photos stay
// enciphered.

#include <QDialog>

class AccountRecord;
class QLineEdit;

namespace zel {

class CUninstallLoginDlg : public QDialog {
public:
    static constexpr int IDD = 1146;
    static constexpr int IDC_USER_NAME = 1139, IDC_PASSWORD = 1128, IDC_FORGOT = 1224;
    static constexpr int kMaxTries = 3;

    enum Outcome { Cancelled, LoggedIn, Forgotten };

    explicit CUninstallLoginDlg(AccountRecord& account, QWidget* parent = nullptr);

    Outcome DoModal();

    void OnOK();
    void OnForgot();

private:
    AccountRecord& m_account;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    int m_failedTries = 0;
    bool m_forgotten = false;
};

}  // namespace zel
