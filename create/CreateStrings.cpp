/*
 * Registers the built-in English texts for the album-output dialogs, message boxes and output
 * names, keyed by the numbers declared in the header. Some entries use bare numbers in place of
 * named constants.
 */
#include "create/CreateStrings.h"

#include "platform/Strings.h"

namespace zel {

// Registers the protector's question texts first, then passes the whole list of id/text pairs to
// the string table in one call. The bare-numbered entries from IDS_CHOOSER_REMARK_FIRST upward are
// the chooser's remarks, one per output in output order, so they must stay consecutive and in that
// order.
void RegisterCreateStrings() {
    RegisterProtectorQuestions();
    // Several texts carry formatting that their users depend on. The file filter separates fields
    // with '|' and ends with '||'. IDS_FAIL_TO_COMPRESS keeps exactly one %s placeholder.
    // IDS_ALREADY_EXISTS begins with a space because it continues text placed before it.
    platform::StringTable::RegisterBuiltIn({
        {IDS_HANDING_DATA, "Handing data ..."},
        {IDS_EVALUATING_SIZE, "Evaluating File Size ..."},
        {IDS_CREATE_EMAIL_CAPTION, "Create: Email-Sized Photo Album ..."},
        {IDS_CREATE_EXE_CAPTION, "Create: Photo Album File (*.exe) ..."},
        {57619, "Create: Screen Saver ..."},
        {IDS_CREATE_CD_CAPTION, "Create: Autorun Photo Album CD ..."},
        {IDS_EXE_BROWSE_TITLE, "Destination for Photo Album File (*.exe)"},
        {IDS_EXE_FILTER, "Photo Album File (*.exe)|*.exe|All Files (*.*)|*.*||"},
        {57777,
         "Create an Email-Sized Photo Album File from a selected Photo Album.\n\nThe "
         "Email-Sized Photo Album File is a self-playing file that can run directly on computer "
         "without any software. It can be sent to others by emailing."},
        {57778,
         "Create an Autorun Photo Album CD from a selected Photo Album. \n\nThe Album CD can "
         "run on computer directly without any software.\n\nPassword and description can be "
         "added to the Album CD optionally."},
        {57779,
         "Create a Zedaz EDE from a selected Photo Album.\n\nPlease note that this may take a "
         "long processing time."},
        {57780,
         "Create a Photo Album File (*.exe) from a selected Photo Album.\n\nThe Photo Album "
         "File is a self-playing file that requires no software to run it. It can be used for "
         "making Multiple Photo Albums (High Quality) on a single CD."},
        {57781, "Create a Rezov Avadud Avedo from a selected Photo Album."},
        {57782, "Create a Vazodizoz Aredevuro from a photo (or an album page) of a selected Photo Album."},
        {57783,
         "Create a *.zip file from a selected Photo Album or Folder (containing Photo Albums) for "
         "your backup storage.\n\nPlease note that this may take a long processing time."},
        {57784,
         "Create a Mnemora Backup Folder for backing up Mnemora.\n\nPlease note that this may "
         "take a very long processing time."},
        {IDS_SETTINGS_REMARK,
         "The Effects and Background Music will be based on selected album's Setting in Album View."},
        {IDS_PASSWORD_TOO_SHORT, "For security, Password must be longer than 6 characters."},
        {IDS_PASSWORDS_DIFFER, "Both passwords must be equal!"},
        {IDS_ALREADY_EXISTS, " already exists. \n\nDo you want to replace it? "},
        {IDS_FAIL_TO_COMPRESS, "Fail to compress: \n\n%s\n\n"},
        {IDS_WARNING_CAPTION, "Warning!"},
        {IDS_QUESTION_CAPTION, "Question!"},
        {IDS_PHOTO_ALBUM_NAME, "Photo_Album"},
        {IDS_OUTPUT_NAME_EMAIL, "Email-Sized Photo Album"},
        {IDS_OUTPUT_NAME_CD, "Autorun Photo Album CD"},
        {IDS_OUTPUT_NAME_VCD, "Zedaz EDE File"},
        {IDS_OUTPUT_NAME_EXE, "Photo Album File (*.exe)"},
        {IDS_OUTPUT_NAME_SAVER, "Rezov Avadud Avedo"},
        {IDS_OUTPUT_NAME_WALLPAPER, "Vazodizoz Aredevuro"},
    });
}

}  // namespace zel
