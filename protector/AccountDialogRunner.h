#pragma once
// Runs the Photo Protector's account dialogs modally through one function, so that tests (and
// runs without a screen) can type into them and press their buttons in place of the user.

#include <functional>

class CAccountDlg;

// Answers the dialog's result (QDialog::Accepted after OK).
using AccountDialogRunner = std::function<int(CAccountDlg& dialog)>;

// Runs the dialog modally, or hands it to the installed runner.
int RunAccountDialog(CAccountDlg& dialog);

// Installs the runner used from now on and hands back the one it replaces; an empty runner
// brings the modal loop back.
AccountDialogRunner SetAccountDialogRunner(AccountDialogRunner runner);
