#pragma once
// The Photo Protector's account as ZELapp uses it: the login that creates the account on first
// use, and the change of password, which deciphers the folder under the old password before it
// switches to the new one. The folder tree's Login and Logout decide when the folder is walked.

#include <string>

class AccountRecord;
class QWidget;

class CProtectorAccount {
public:
    // `protectorDir` is the Photo Protector folder below the Folder-Album root.
    CProtectorAccount(AccountRecord& account, std::string protectorDir);

    // With no account yet, the account is created; otherwise the login dialog checks the pair.
    // True when logged in: the record's m_szPassword then holds the password. The dialogs
    // belong to `owner`'s window.
    bool LoginOrCreateAccount(QWidget* owner);
    // The new-account dialog; on OK the pair is stored and the user name remembered. True
    // after OK, also when the record could not be saved (the sink has reported that).
    bool CreateAccount(QWidget* owner);

    // The change-of-password command: only while logged in, under the keyboard guard.
    void ChangePassword(QWidget* owner);
    // Switches to the new password and tells the user how that went.
    void ApplyNewPassword(const std::string& newPassword, QWidget* owner);
    // Deciphers the folder under the old password, then stores the new one; false, with the
    // old password kept, when the disk has no room to decipher what is still enciphered (the
    // user is told which disk lacks how much), when any file stayed enciphered (the count of
    // other passwords' files in `undeciphered`; the account's own, left for want of room, are
    // told here) or when the record could not be saved.
    bool ReencryptProtector(const std::string& oldPassword, const std::string& newPassword,
                            QWidget* owner, int* undeciphered = nullptr);

private:
    AccountRecord& m_account;
    std::string m_protectorDir;
};
