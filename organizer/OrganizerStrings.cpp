/*
 * Registers the organizer's built-in texts in the platform string table, keyed by the IDS_
 * constants of the header and, for texts without a named constant, by their bare numbers. The
 * registration runs once per process behind a std::once_flag: first the shared ZEL texts, then the
 * organizer's own, so that after one call to RegisterOrganizerStrings a lookup finds both. Callers
 * such as TellPhotoNotTurned call it just before loading a text rather than relying on an order of
 * start-up.
 */
#include "organizer/OrganizerStrings.h"

#include "core/ui/ZelStrings.h"
#include "platform/Strings.h"

#include <mutex>

namespace zel {

// std::call_once runs the lambda for the first caller and makes any concurrent caller wait until
// it finishes; later calls return at once. If the lambda throws, the flag stays unset and the next
// call runs it again.
void RegisterOrganizerStrings() {
    // Function-local static, so the one flag is shared by every call in the process.
    static std::once_flag once;
    std::call_once(once, [] {
        // The ZEL texts are registered inside the same guarded block, so a caller that loads only
        // organizer texts also gets the shared ones the header relies on, such as the warning
        // caption, without a call of its own.
        RegisterZelStrings();
        // Each pair maps a lookup number to its text. Texts holding %s are completed by
        // FillPlaceholders after loading: IDS_NOT_ROTATED with the photo "/a/b.jpg" becomes "The
        // photo could not be rotated:" followed by a blank line and "/a/b.jpg".
        // IDS_ITEMS_NOT_TAKEN takes one of the IDS_REFUSED_ texts as its %s, and IDS_REPLACE_PAGE
        // takes two values, the page's name first, then the photo's.
        platform::StringTable::RegisterBuiltIn({
            {IDS_INVALID_FILENAME, "Invalid FileName!"},
            {IDS_EDIT_DESCRIPTION_HINT, "Click Here To Edit Description"},
            {57721, "You need to select a photo file (*.jpg) first!"},
            {57722, "You need to log in Photo Protector first!"},
            {57785, "Only files of Supported Format (or folders only containing files of Supported "
                    "Format) can be passed to Mnemora.\n\nSupported Format: *.jpg, *.jpeg, *.tif, "
                    "*.tiff, *.avi, *.mov, *.qt, *.mpg, *.mpeg, *.wmv, *.asf"},
            {57786, "Only files of Supported Format (or folders only containing files of Supported "
                    "Format) can be passed to Background Music.\n\nSupported Format: *.mp3, *.wma, "
                    "*.mid, *.wav"},
            {57787, "To move *.ejp files to Photo Protector for decryption (with same User Name and "
                    "Login Password), right-click them in the file manager and choose \"Copy to "
                    "Photo Protector\"."},
            {57615, "Handing data ..."},
            {57623, "Searching ..."},
            {57661, "\n (This photo does not have any description.)"},
            {57665, "Edit Description:"},
            {57668, "No EXIF Information!"},
            {57669, "Make"},
            {57670, "Model"},
            {57671, "Date/Time"},
            {57672, "Exif Version"},
            {57673, "Pixel X Dimension"},
            {57674, "Pixel Y Dimension"},
            {57675, "X Resolution (dpi)"},
            {57676, "Y Resolution (dpi)"},
            {57677, "Orientation"},
            {57678, "Black and white"},
            {57679, "Yes"},
            {57680, "No"},
            {57681, "Flash Used"},
            {57682, "Focal Length"},
            {57683, "35mm equivalent"},
            {57684, "mm"},
            {57685, "CCD Width"},
            {57686, "Exposure Time"},
            {57687, "Brightness"},
            {57688, "Aperture"},
            {57689, "Infinite"},
            {57690, "Focus distance"},
            {57691, "ISO Speed Ratings"},
            {57692, "Exposure bias"},
            {57693, "Whitebalance"},
            {57694, "sunny"},
            {57695, "fluorescent"},
            {57696, "incandescent"},
            {57697, "cloudy"},
            {57698, "Metering Mode"},
            {57699, "center weight"},
            {57700, "spot"},
            {57701, "matrix"},
            {57702, "Exposure"},
            {57703, "program (auto)"},
            {57704, "aperture priority (semi-auto)"},
            {57705, "shutter priority (semi-auto)"},
            {57706, "Jpeg Quality"},
            {57707, "basic"},
            {57708, "normal"},
            {57709, "fine"},
            {57710, "Encoding"},
            {57711, "Baseline"},
            {57712, "Extended sequential"},
            {57713, "Progressive"},
            {57714, "Comment"},
            {IDS_FOLDER_NO_LONGER_EXISTS, "This folder no longer exists, so nothing was put into it:\n\n%s"},
            {IDS_TYPE_A_FILENAME, "You must type a filename."},
            {IDS_RENAME_CAPTION, "Rename"},
            {IDS_NAME_TOO_LONG, "The name is too long for the album: %s"},
            {IDS_NOT_RENAMED, "The item could not be renamed:\n\n%s"},
            {IDS_DESCRIPTION_NOT_SAVED, "The description could not be saved into the photo:\n\n%s"},
            {IDS_ITEMS_NOT_COPIED, "These items could not be copied"},
            {IDS_ITEMS_NOT_MOVED, "These items could not be moved"},
            {IDS_NAMES_TOO_LONG, "These names are too long for the album and were not taken"},
            {IDS_SPECIAL_ITEMS_LEFT, "These links, pipes or devices are no photos and were left where they are"},
            {IDS_ITEMS_NOT_DELETED, "These items could not be deleted"},
            {IDS_AND_MORE, "... and %s more"},
            {IDS_FOLDER_INTO_ITSELF, "A folder cannot be put into itself"},
            {IDS_REPLACE_PAGE, "An album page named '%s' already exists.\n\nReplace it with the album page "
                               "of '%s'? The replaced page goes to the Trash."},
            {IDS_REPLACE_PAGE_CAPTION, "Confirm Album Page Replace"},
            {IDS_NOT_ROTATED, "The photo could not be rotated:\n\n%s"},
            {IDS_ITEMS_NOT_TAKEN, "These items were not taken (%s):"},
            {IDS_REFUSED_EMPTY, "an empty name"},
            {IDS_REFUSED_NOT_ABSOLUTE, "not a full path"},
            {IDS_REFUSED_NOT_NORMALISED, "holds \".\", \"..\" or doubled separators"},
            {IDS_REFUSED_DOT_NAME, "names \".\" or \"..\""},
            {IDS_REFUSED_TOO_LONG, "too long for the album"},
            {IDS_REFUSED_NOT_LOCAL, "not a file of this computer"},
        });
    });
}

}  // namespace zel
