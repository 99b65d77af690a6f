/*
 * Keeps one process-wide runner in a function-local static. RunAccountDialog uses it when one is
 * set, or else the dialog's own modal loop.
 */
#include "protector/AccountDialogRunner.h"

#include <utility>

#include "protector/AccountDlg.h"

namespace {

AccountDialogRunner& InstalledRunner() {
    static AccountDialogRunner runner;
    return runner;
}

}  // namespace

int RunAccountDialog(CAccountDlg& dialog) {
    if (const AccountDialogRunner& runner = InstalledRunner())
        return runner(dialog);
    return dialog.exec();
}

AccountDialogRunner SetAccountDialogRunner(AccountDialogRunner runner) {
    // The old runner is handed back so that the caller can restore it.
    return std::exchange(InstalledRunner(), std::move(runner));
}
