#pragma once
// The start's look at the Photo Protector folder: the hidden forms an interrupted walk left, and
// plain photos in a locked folder (a killed session, a failed logout, photos copied in while the
// program was away). With thousands of locked photos the look is thousands of status calls: it
// runs on a worker while the window paints, the user's input held until the folder is known.

#include <string>

class AccountRecord;
class QWidget;

// Cleans up and looks on a worker; then, on the GUI thread, tells what the clean-up kept and,
// when plain photos lie in the locked folder, asks for the login that locks them.
void RecoverProtectorAtStart(AccountRecord& account, const std::string& folder, QWidget* owner);
