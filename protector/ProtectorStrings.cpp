/*
 * Gives the string table the Photo Protector's built-in English texts, under the numbers its
 * dialogs, walks and notices load them by. The shared texts are registered first through
 * zel::RegisterZelStrings, then the Protector's own. Each text is plain data; what fills its
 * placeholders is decided where it is loaded.
 */
#include "protector/ProtectorStrings.h"

#include "core/ui/ZelStrings.h"
#include "platform/Strings.h"

// The captions 57810 and 57812 are the titles ProtectorNotices gives its warning and information
// boxes, and IDS_PROTECTOR_CAUSE_NOT_REACHED is what LeftFilesBox shows for a left file with no
// recorded failure.
void RegisterProtectorStrings() {
    // The warning caption and the change-of-password texts ZELapp shares with us.
    zel::RegisterZelStrings();
    // In the counted list texts, such as RENAMED, HIDDEN_FORMS and MARKED_LEFT, the count is the
    // first placeholder and the list the second, as WithList passes them. WithList then cuts the
    // text at the list, so what follows the second placeholder, like "Look at them before you
    // delete them.", stays in view below the scrolling list. MORE_FILES_LOGGED takes the files
    // beyond the first hundred and the log's path: with 130 files left, it says 30 more.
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
        {IDS_PROTECTOR_CAUSE_UNREADABLE, "It could not be read."},
        {IDS_PROTECTOR_CAUSE_NOT_WRITTEN, "Its other form could not be written beside it."},
        {IDS_PROTECTOR_CAUSE_KEEPINGS,
         "Its other form could not take its tags, mode or other attributes."},
        {IDS_PROTECTOR_CAUSE_NOT_FLUSHED, "Its other form could not be put on the disk."},
        {IDS_PROTECTOR_CAUSE_NOT_NAMED, "Its other form could not take its name."},
        {IDS_PROTECTOR_CAUSE_NOT_REMOVED,
         "It could not be removed once its other form was written, so it stays as it was."},
        {IDS_PROTECTOR_CAUSE_OTHER_ACCOUNT, "It belongs to another User Name or Password."},
        {IDS_PROTECTOR_CAUSE_DAMAGED, "It is not a whole encrypted file."},
        {IDS_PROTECTOR_CAUSE_COPY_KEEPINGS,
         "A copy of its photo lies beside it, but the copy could not take the photo's tags, mode "
         "or date; so the encrypted photo keeps them and stays, and at the next logout the copy "
         "gives way to it."},
        {IDS_PROTECTOR_CAUSE_NOT_REACHED, "The walk did not reach it: it may have come meanwhile."},
        {IDS_PROTECTOR_SYSTEM_SAYS, "The system says: %s."},
        {IDS_PROTECTOR_MORE_FILES_LOGGED, "... and %d more: the log %s names them all."},
        {IDS_PROTECTOR_CAUSE_ATTRIBUTE_ROOM,
         "Its tags or other attributes did not fit: its file system keeps only so much of them "
         "for one file, however much room the disk has."},
        {IDS_PROTECTOR_MARKED_LEFT,
         "Photo Protector holds %d hidden file(s) named as Mnemora names a photo's new contents "
         "while it saves them, but no Mnemora program is saving them and none that was stopped "
         "left a record of them. They are not encrypted:\n\n%s\n"
         "Look at each of them: it may hold a photo. Delete it, or give it a photo's name so that "
         "the next logout encrypts it."},
        {IDS_PROTECTOR_NOT_DECRYPTED_NAMED,
         "%d file(s) of Photo Protector could not be decrypted and stay encrypted:\n\n%s"},
        {IDS_PROTECTOR_CAUSE_ALREADY_ENCIPHERED,
         "It is an encrypted file already, under a photo's name: give it back its \".ejp\" name."},
        {IDS_PROTECTOR_UNDECIPHERED_NAMED,
         "%d file(s) of Photo Protector could not be decrypted, so the password has not been "
         "changed:\n\n%s\nRemove the cause and change the password again."},
        {IDS_PROTECTOR_SAVED_AS,
         "The photo has been saved as \"%s\", as a file named \"%s\" is already there."},
    });
}
