#include "protector/EjpCommandLine.h"

#include "core/account/AccountRecord.h"
#include "protector/AccountDialogRunner.h"
#include "protector/EjpLoginDlg.h"
#include "protector/ProtectorStrings.h"

void RunEjpLoginDialog(const std::string& sourcePath, const std::string& targetPath) {
    RegisterProtectorStrings();
    // Only the registry's pwn and version text are read from it, for the expected header.
    AccountRecord account;
    // Opened from the file manager, before ZELapp has any window: the dialog stands alone.
    CEjpLoginDlg dialog(account, sourcePath, targetPath);
    RunAccountDialog(dialog);
}
