#include "core/account/AccountProtectorFolder.h"

#include "core/account/AccountRecord.h"
#include "core/account/WorkingFolders.h"

std::string AccountProtectorFolder() {
    AccountRecord account;
    account.LoadOptionBlock();
    if (account.m_OptionBlock.root.empty())
        return {};
    // The folder keeps the name it was made with, whatever language the program speaks.
    return FindWorkingFolders(account, account.m_OptionBlock.root).protector;
}
