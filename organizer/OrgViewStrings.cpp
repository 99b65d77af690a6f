/*
 * Puts the organizer view's built-in strings into the platform string table, together with the
 * organizer, album-view and menu strings it also draws on. Code elsewhere looks these texts up by
 * id: the preview labels and tooltips through LoadResString, and the folder-watch warnings through
 * FillPlaceholders. The registration happens once per process, however often or from wherever the
 * function is called.
 */
#include "organizer/OrgViewStrings.h"

#include "albumview/AlbumViewStrings.h"
#include "organizer/OrgMenuStrings.h"
#include "organizer/OrganizerStrings.h"
#include "platform/Strings.h"

#include <mutex>

namespace zel {

void RegisterOrgViewStrings() {
    static std::once_flag once;
    // std::call_once runs the lambda on the first call only; later or concurrent calls wait for it
    // to finish and then do nothing, so no id is registered twice.
    std::call_once(once, [] {
        RegisterOrganizerStrings();
        RegisterAlbumViewStrings();  // the file lists' column headers
        RegisterOrgMenuStrings();
        // Some texts appear under two ids, such as 57727 and 57729, because DrawPreviewLabels uses
        // one id in mode 0 and the other in modes 1 and 2. The %s marks are filled in order:
        // kIdsOpenFolderGone gets the open folder first and the folder shown instead second, and
        // kIdsWorkingFoldersGone gets the gone folders one per line.
        platform::StringTable::RegisterBuiltIn({
            {318, "Double-Click to Edit"},
            {319, "Double-Click to Link to Default Program"},
            {320, "Drag file to arrange \"Index\""},
            {57637, "Description"},
            {57638, "Edited Album Page"},
            {57661, "\n (This photo does not have any description.)"},
            {57718, "Small"},
            {57719, "Large"},
            {57720, "Double-Click to Edit"},
            {57721, "You need to select a photo file (*.jpg) first!"},
            {57722, "You need to log in Photo Protector first!"},
            {57723, "Double-Click to Edit Photo (*.jpg)"},
            {57724, "Double-Click to Edit Album Page"},
            {57727, "Photo Preview:"},
            {57728, "Album Page Preview:"},
            {57729, "Photo Preview:"},
            {57730, "File:"},
            {57731, "Album Page Preview:"},
            {57732, "Description:"},
            {57733, "This is a System Folder. You can't delete it!"},
            {57734, "Photo Protector is now hidden. To show it again, right-click on a blank area "
                    "of the folder tree and choose \"Unhide Photo Protector\"."},
            {57735, "Music Files"},
            {57736, "Photo Files"},
            {57738, "Press Here for Sorting!"},
            {57741, "Drag music files or folders (containing music files) into this list."},
            {57742, "Drag photo files or folders (containing photo files) into this list."},
            {57743, "This Sorting will change all \"Index\" numbers of this album.\nAre you sure "
                    "you want to do this? "},
            {57744, "Do you want to reverse all \"Index\" numbers of this album?"},
            {57746, "Folder-Album"},
            {57747, "Supported Format: *.mp3, *.wma, *.mid, *.wav"},
            {57748, "Remark: Video Files of *.avi, *.mov, *.mpg and so on can also be kept here."},
            {57836, "New Item"},
            {57912, "Sample Folder 1"},
            {57913, "Sample Album 1"},
            {kIdsOrderNotSaved, "The new order of this album could not be saved. Please check "
                                "that the album folder can be written to."},
            {kIdsWorkingFoldersGone,
             "Another program renamed, moved or deleted this working folder of the Folder-Album:"
             "\n\n%s\n\nMnemora cannot prevent that. It now makes the folder again, empty. What "
             "was in it is wherever the other program put it, or gone if it deleted the folder."},
            {kIdsItemsNotListed,
             "These items of the folder %s are not listed: their paths are longer than the %s bytes "
             "an album keeps. Give them shorter names to see them here:"},
            {kIdsOpenFolderGone,
             "Another program renamed, moved or deleted the open folder:\n\n%s\n\nThe organizer "
             "now shows:\n\n%s"},
        });
    });
}

}  // namespace zel
