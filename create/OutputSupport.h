#pragma once
// Small routines the album outputs and their dialogs share: the player program each output
// copies, the proposed destination on the desktop, the folder chooser, and the album's icon and
// name shown at the top of every Create settings dialog.

#include <string>

class QWidget;

namespace zel {

// The player program an output type copies (2 album EXE and 1 autorun CD: ZELCab, 3 e-mail
// album: Pocketreel) in the program folder; the program folder alone for other types.
std::string PlayerTemplatePath(int outputType);

// The first of "<folder>/<name><extension>", "<folder>/<name> 2<extension>", ... that does not
// exist (as a file when extension is not empty, as a folder otherwise).
std::string NumberedDestination(const std::string& folder, const std::string& name,
                                const std::string& extension);

// The folder chooser: a folder dialog titled so, starting at the folder that holds `path`'s last
// component (the desktop when path is empty). True and the chosen folder in path when the user
// chose one.
bool BrowseForFolder(QWidget* owner, const std::string& title, std::string& path);
// How a folder is shortened for the chooser's status line: longer than 46 characters, its first
// three characters, ".../", its last component and "/"; else the path and "/".
std::string BrowseStatusText(const std::string& path);

struct AlbumIconAndName {
    std::string icon;  // skin entry of the 16 x 16 icon
    std::string name;  // the album folder's last component
};
// The album of a file or folder path: the working folders have their own icons, a folder that
// directly holds photos the album icon, any other the folder icon.
AlbumIconAndName GetAlbumIconAndName(const std::string& path, const std::string& organizerFolder,
                                     const std::string& protectorFolder);

}  // namespace zel
