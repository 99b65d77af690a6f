#include "zelapp/ProtectorStartScan.h"

#include "core/account/AccountRecord.h"
#include "core/ui/InputHold.h"
#include "core/ui/WorkerRun.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorNotices.h"

void RecoverProtectorAtStart(AccountRecord& account, const std::string& folder, QWidget* owner) {
    // A walk started meanwhile (a login, a logout) would meet the clean-up among its own forms.
    CInputHold hold;
    const bool loggedIn = account.m_bLoggedIn != 0;
    PartialCopies cleanUp;
    bool anyPlain = false;
    RunOnWorker([&] {
        cleanUp = RemovePartialCopies(folder);
        anyPlain = !loggedIn && !FindPlainProtectableFiles(folder).empty();
    });
    hold.Release();
    TellKeptHiddenForms(owner, folder, cleanUp);
    // Only with plain photos to lock: the session's recovery looks again as it asks.
    if (anyPlain)
        CProtectorFolder(account, folder).RecoverInterruptedSession(owner);
}
