/*
 * Hands the built-in English texts to the string table under their numeric ids and builds the
 * short drive-space warning from two of them. Callers fill each text's %s and %d placeholders in
 * the order they appear, so a text changed here must keep the same placeholders in the same order.
 */
#include "core/ui/ZelStrings.h"

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/UiText.h"
#include "platform/Strings.h"

namespace zel {

// The whole list is handed over on each call. DriveSpaceShortText calls this every time, relying
// on the header's statement that repeated calls do no harm.
void RegisterZelStrings() {
    // For example, IDS_ROOT_PATH_TOO_LONG takes a path for %s and then a count for %d.
    // IDS_STORE_UNREADABLE takes the file's path and then the reason in parentheses.
    // IDS_ROOT_LINK_NOT_CARRIED takes the link, its target and why it cannot be taken along. 57806
    // takes the old path and then the new one.
    platform::StringTable::RegisterBuiltIn({
        {128, "Mnemora"},
        {57609, "Drive Space of"},
        {57610, "is not enough"},
        {57611, "Copying files ..."},
        {57612, "Processing!"},
        {57613, "Drive for Folder-Album has been successfully changed!"},
        {57614, "To change password, you need to log in Photo Protector first!"},
        {57666, "Can't build directory"},
        {57775, "For this new display setting, you must restart Mnemora."},
        {57776,
         "You need to close Mnemora before doing upgrade, re-installation\nor uninstallation."},
        {57806, "Do you want to change the Path of Folder-Album from: \n\n%s  \n\nto:  \n\n%s  \n"},
        {57809, "OK!"},
        {57810, "Warning!"},
        {57811, "Question!"},
        {57812, "Information!"},
        {57819, "Mnemora Setting"},
        {57820, "Setting"},
        {57821, "Default Album Setting"},
        {57833, "Photo Organizer"},
        {57834, "Photo Protector"},
        {57835, "Background Music"},
        {57837, "User Edited Cover"},
        {57909, "Copy to Photo Organizer"},
        {57910, "Copy to Photo Protector"},
        {57911, "Copy to Background Music"},
        {IDS_ROOT_PATH_TOO_LONG,
         "The Path of Folder-Album is too long:\n\n%s\n\nPlease choose a Drive with a shorter "
         "path (at most %d characters)."},
        {IDS_ROOT_COPY_FAILED,
         "Not every file could be copied to:\n\n%s\n\nFolder-Album stays at:\n\n%s"},
        {IDS_ROOT_SPECIAL_SKIPPED,
         "Folder-Album was moved to:\n\n%s\n\nThese links, pipes, sockets or devices are no "
         "photos and were not copied; they are left where they were, with the folders that hold "
         "them (all else of the old Folder-Album went to the Trash):\n\n%s"},
        {IDS_ROOT_UNCHANGED,
         "Folder-Album stays where it is:\n\n%s\n\nThis is the Drive it already lies on: nothing "
         "was changed."},
        {IDS_STORE_UNREADABLE,
         "Mnemora cannot read its settings file:\n\n%s\n\n(%s)\n\nYour Photo Protector "
         "account and the place of your Folder-Album are kept there, so Mnemora stops here "
         "instead of starting as if for the first time. Nothing was written to the file.\n\n"
         "Close any other program that uses it, or free space on its disk; if the file is "
         "damaged, restore it from a backup. Then start Mnemora again."},
        {IDS_STORE_WAITING,
         "Another program is using Mnemora's settings file:\n\n%s\n\nMnemora waits for it "
         "(at most %d seconds)..."},
        {IDS_STORE_LOCKED, "another program has kept it locked for %d seconds"},
        {IDS_INSTANCE_LOCK_UNUSABLE,
         "Mnemora cannot start: its single-instance lock file cannot be used:\n\n%s\n\n(%s)"
         "\n\nRemove what is at that place (Mnemora makes the file itself) and start Mnemora "
         "again."},
        {IDS_ROOT_MOVE_LOGGED_IN,
         "Please log out of Photo Protector before you move the Folder-Album.\n\nWhile you are "
         "logged in, its photos are not encrypted, and the old Folder-Album goes to the Trash "
         "after the move."},
        {IDS_WORKING_FOLDERS_GONE,
         "While Mnemora was closed, this working folder of the Folder-Album was renamed, moved "
         "or deleted:\n\n%s\n\nMnemora makes it again, empty, when you press OK. What was in "
         "it is wherever it was moved to, or gone if it was deleted. To go on using it, give it "
         "this name again before you press OK."},
        {IDS_ROOT_LINK_NOT_CARRIED,
         "Folder-Album has not been moved: its folder\n\n%s\n\nis a link to\n\n%s\n\nwhich the "
         "moved Folder-Album cannot take along (%s).\n\nConnect the disk that folder lies on, "
         "or clear the way, and move Folder-Album again."},
        {IDS_ROOT_LINKS_CARRIED,
         "These folders of Folder-Album are links to folders elsewhere. The moved Folder-Album "
         "links to the same folders; their photos stay where they are:\n\n%s"},
        {IDS_WORKING_FOLDER_LINK_NOWHERE,
         "This working folder of the Folder-Album is a link:\n\n%s\n\nThe folder it leads to is not "
         "there now:\n\n%s\n\nMnemora leaves the link as it is and does not use the folder until it is "
         "back. Connect the disk that folder lies on and start Mnemora again."},
        {IDS_WORKING_FOLDER_NOT_MADE,
         "Mnemora cannot make this working folder of the Folder-Album:\n\n%s\n\n(%s)"},
    });
}

std::string DriveSpaceShortText(const std::string& where) {
    // Registering first puts the two numbered pieces in the table even if nothing else has
    // registered them yet.
    RegisterZelStrings();
    // The fallback keeps %s inside brackets, so with the built-in texts it reads "Drive Space of
    // [%s] is not enough!".
    const std::string older = LoadResString(57609) + " [%s] " + LoadResString(57610) + "!";
    // 62517 is not among the texts registered above, so the fallback is used unless a language
    // file gives that id. A where of "/media/usb" then yields "Drive Space of [/media/usb] is not
    // enough!".
    return FillPlaceholders(UiString(62517, older), {where});
}

}  // namespace zel
