#include "protector/ProtectorStrings.h"

#include "core/ui/ZelStrings.h"
#include "platform/Strings.h"

void RegisterProtectorStrings() {
    // The warning caption and the change-of-password texts ZELapp shares with us.
    zel::RegisterZelStrings();
    platform::StringTable::RegisterBuiltIn({
        {57789, "For security, User Name must be longer than 6 characters."},
        {57790, "For security, Password must be longer than 6 characters."},
        {57791, "Both passwords must be equal!"},
        {57792, "You have tried 3 times!"},
        {57794, "Password Change is unsuccessful!"},
        {57795, "Old password is incorrect!"},
        {57796, "Both <New Password> and <Confirm New Password> must be equal!"},
        {57804, "User Name or Password is incorrect!"},
        {57805, "Password for Photo Protector has been successfully changed!"},
        {57807, "Changing password ..."},
        {57808, "Processing! Please wait ..."},
        {57810, "Warning!"},
        {57812, "Information!"},
        {IDS_ACCOUNT_TOO_LONG, "User Name or Password is too long to be stored."},
        {IDS_PROTECTOR_NOT_DECRYPTED,
         "%d file(s) of Photo Protector could not be decrypted (they belong to another password, "
         "or the disk is full). They stay encrypted."},
        {IDS_PROTECTOR_NOT_ENCRYPTED,
         "%d file(s) of Photo Protector could not be encrypted (is the disk full?).\n\n"
         "You are still logged in to Photo Protector. Make room and log out again."},
        {IDS_PROTECTOR_STILL_LOGGED_IN,
         "Photo Protector has not been encrypted.\n\nYou are still logged in to Photo Protector."},
        {IDS_PROTECTOR_PLAIN_LEFT,
         "Photo Protector holds %d file(s) that are not encrypted: the last session did not end "
         "with a logout.\n\nLog in now so that they can be encrypted."},
        {IDS_PROTECTOR_UNDECIPHERED_PASSWORD,
         "%d file(s) of Photo Protector could not be decrypted with the old password, so the "
         "password has not been changed."},
        {IDS_PROTECTOR_RENAMED,
         "%d photo(s) of Photo Protector could not take their own names, as another photo has "
         "them, and were given free names:\n\n%s"},
        {IDS_PROTECTOR_HIDDEN_FORMS,
         "%d file(s) that an interrupted walk of Photo Protector left may hold the only copy of a "
         "photo, so they were kept:\n\n%s\nLook at them before you delete them."},
        {IDS_PROTECTOR_ROOM_MISSING, "Photo Protector needs %s more free space."},
        {IDS_PROTECTOR_NOT_ENCRYPTED_NAMED,
         "%d file(s) of Photo Protector could not be encrypted:\n\n%s\n"
         "You are still logged in to Photo Protector. Remove the cause and log out again."},
        {IDS_PROTECTOR_CAUSE_NAME_TOO_LONG,
         "Its name is too long to take the ending \".ejp\": give it a shorter name."},
        {IDS_PROTECTOR_CAUSE_UNREADABLE, "It cannot be read: allow yourself to read it."},
        {IDS_PROTECTOR_CAUSE_FOLDER_READ_ONLY,
         "Its folder takes no new files: allow yourself to write to the folder."},
        {IDS_PROTECTOR_CAUSE_ALREADY_ENCIPHERED,
         "It is an encrypted file already, under a photo's name: give it back its \".ejp\" name."},
        {IDS_PROTECTOR_UNDECIPHERED_NO_ROOM,
         "%d file(s) of Photo Protector could not be decrypted, as the disk of [%s] has no room "
         "for them. Make room and change the password again."},
        {IDS_PROTECTOR_SAVED_AS,
         "The photo has been saved as \"%s\", as a file named \"%s\" is already there."},
    });
}
