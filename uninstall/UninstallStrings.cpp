/*
 * Gives the uninstall run's English texts to the string table under their ids, so they exist even
 * when no language file supplies them. Texts with "%s" are filled in UninstallSteps.cpp: the
 * program folder for the not-installed warning, the list of leftovers for the partial removal.
 */
#include "uninstall/UninstallStrings.h"

#include "platform/Strings.h"

namespace uninst {

// The table has no entry for IDS_MOVED_AND_LINKED; the confirmation then builds that sentence from
// the three pieces 57771, 57605 and 57606 listed here, which is why they must stay.
void RegisterUninstallStrings() {
    // Line breaks inside a text ("\n") are kept as written and show in the boxes; the shortcut
    // texts use backslashes as their separators.
    platform::StringTable::RegisterBuiltIn({
        {IDS_OK_BUTTON, "&OK"},
        {IDS_CANCEL_BUTTON, "&Cancel"},
        {IDS_YES_I_DO, "&Yes, I do."},
        {IDS_NO_I_DONT, "&No, I don't."},
        {IDS_SHORTCUT_LINK_TO, "and a Shortcut Link to"},
        {IDS_CREATED_ON_DESKTOP, "will be created on Desktop."},
        {IDS_DECRYPTING, "Decrypting data ..."},
        {IDS_UNINSTALL_TITLE, "Uninstall ... "},
        {IDS_DRIVE_SPACE_OF, "Drive Space of"},
        {IDS_IS_NOT_ENOUGH, "is not enough"},
        {IDS_UNINSTALL_NOW_QUESTION, "Do you want to uninstall Mnemora now?"},
        {IDS_NOT_DECRYPTED_WARNING,
         "To uninstall Mnemora without entering correct User Name \nand Password, all encrypted "
         "photo files in Photo Protector will not be decrypted during the uninstallation "
         "process."},
        {IDS_FORGOTTEN_ACCOUNT,
         "The encrypted photo files stay in Photo Protector as they are. Without the User Name "
         "and Password of Photo Protector nobody can open them again."},
        {IDS_STILL_UNINSTALL, "Do you still want to uninstall Mnemora now?"},
        {IDS_MOVED_TO_FOLDER,
         "After completely uninstalling Mnemora, everything in Mnemora will be moved to a "
         "folder called"},
        {IDS_WILL_DECRYPT,
         "All encrypted photo files in Photo Protector will be decrypted during the "
         "uninstalling process, and anyone using this computer will be able to see them."},
        {IDS_CAPTION_WARNING, "Warning!"},
        {IDS_CAPTION_QUESTION, "Question!"},
        {IDS_CAPTION_INFORMATION, "Information!"},
        {IDS_START_SHORTCUT, "Mnemora\\Start Mnemora.lnk"},
        {IDS_UNINSTALL_SHORTCUT, "Mnemora\\Uninstall Mnemora.lnk"},
        {IDS_NOT_AN_INSTALLATION,
         "This copy of Mnemora was not installed, so nothing is removed:\n\n%s"},
        {IDS_UNINSTALLED, "Mnemora has been uninstalled."},
        {IDS_NOT_ALL_REMOVED,
         "Mnemora has been uninstalled, but these could not be removed:\n\n%s"},
        {IDS_CANNOT_DECRYPT,
         "These files in Photo Protector cannot be decrypted:\n\n%s\n\nNothing has been "
         "uninstalled."},
        {IDS_NOTHING_UNINSTALLED, "Nothing has been uninstalled."},
        {IDS_UNINSTALL_NOW_BUTTON, "&Uninstall Now"},
        {IDS_NO_FOLDER_ALBUM,
         "Mnemora has no Folder-Album on record on this computer, so no Shortcut Link to one will "
         "be created on Desktop. Uninstalling Mnemora never removes photos."},
    });
}

}  // namespace uninst
