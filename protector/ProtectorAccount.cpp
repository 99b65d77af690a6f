/*
 * Runs the account dialogs against the shared AccountRecord: LoginOrCreateAccount falls back to
 * CreateAccount when no user name is stored, and each accepted dialog writes its user name into
 * the record's option block, which the login then loads and the creation saves.
 */
#include "protector/ProtectorAccount.h"

#include <QDialog>

#include "core/account/AccountRecord.h"
#include "protector/AccountDialogRunner.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectorLoginDlg.h"
#include "protector/ProtectorStrings.h"

CProtectorAccount::CProtectorAccount(AccountRecord& account, std::string protectorDir)
    : m_account(account), m_protectorDir(std::move(protectorDir)) {
    RegisterProtectorStrings();
}

bool CProtectorAccount::LoginOrCreateAccount(QWidget* owner) {
    if (m_account.m_OptionBlock.userName.empty())
        return CreateAccount(owner);
    CProtectorLoginDlg dialog(m_account, owner);
    if (RunAccountDialog(dialog) != QDialog::Accepted)
        return false;
    m_account.m_OptionBlock.userName = dialog.UserName();
    m_account.LoadOptionBlock();
    return true;
}

bool CProtectorAccount::CreateAccount(QWidget* owner) {
    CNewAccountDlg dialog(owner);
    if (RunAccountDialog(dialog) != QDialog::Accepted)
        return false;
    m_account.m_OptionBlock.userName = dialog.UserName();
    // Only account creation stores the password itself; the login path sets no password here.
    m_account.m_szPassword = dialog.Password();
    m_account.RememberUser(dialog.UserName());
    m_account.SaveOptionBlock();
    return true;
}
