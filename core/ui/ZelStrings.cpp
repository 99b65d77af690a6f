#include "core/ui/ZelStrings.h"

#include "platform/Strings.h"

namespace zel {

void RegisterZelStrings() {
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
    });
}

}  // namespace zel
