#pragma once
// Where the editor's file dialogs may start and write: folders of the user's own, never the
// program folder (which holds only what was installed) nor the Photo Protector's plain inside.

#include <string>

#include "core/files/PathUtils.h"  // IsWithinFolder

namespace imager {

// The user's Pictures folder where it exists, else the home folder.
std::string PicturesOrHome();

// Where the open dialog starts: the first of the candidate folders (the active picture's, the
// picture last opened's) that exists outside the program folder, else Pictures.
std::string OpenDialogFolder(const std::string& activeFolder, const std::string& lastOpenedFolder,
                             const std::string& programFolder);

}  // namespace imager
