#pragma once
// The steps both uninstallers take alike: the first question, the confirmation that names the
// Folder-Album, the desktop link to the Folder-Album that stays behind, the removal with its
// final message. ZELapp's uninstall run adds the Photo Protector login and decipherment between
// them; the uninstall program runs them alone when ZELapp cannot be started.

#include <cstdint>
#include <string>

#include "uninstall/InstallationRemoval.h"
#include "uninstall/UninstallConfirmDlg.h"

namespace uninst {

// "Do you want to uninstall Mnemora now?": true only for Yes.
bool AskUninstallNow();

// The root folder's own name, the last part of its path ("Folder-Album").
std::string RootFolderName(const std::string& root);

// The Photo Protector folder of the root, by the name it was made with.
std::string ProtectorFolderOf(const std::string& root);
// The enciphered photos (.ejp files) below it: the plain photos a killed ZELapp left open there
// need no login to stay as they are.
int CountProtectorFiles(const std::string& root);

// The confirmation that everything stays in the root folder and a link to it is left on the
// desktop (with no root: that there is no Folder-Album to leave); true for OK.
bool ConfirmUninstall(const std::string& rootName);

// The warning that enciphered photos stay enciphered (the account's pair not given); true for OK.
bool ConfirmWithoutDecryption(bool forgottenAccount);

// Leaves the desktop link "<root name>" to the root folder, when the root is a Folder-Album.
void LeaveRootShortcut(const std::string& root);

// Tells the user that the program folder is no installation and nothing was deleted.
void TellNotAnInstallation(const std::string& programFolder);

// Removes the installation of `programFolder` and tells the user how it went: done, or the list
// of what could not be removed (also in the log `logWriter` writes).
RemovalReport RemoveAndReport(const std::string& programFolder,
                              void (*logWriter)(const std::string& line));

// Shows a text under "Warning!" or "Information!", topmost without owner.
void Warn(const std::string& text);
void Inform(const std::string& text);

}  // namespace uninst
