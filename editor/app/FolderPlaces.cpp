/*
 * Picks start folders for the editor's file dialogs: OpenDialogFolder tries the active folder and
 * then the last-opened folder, and falls back to PicturesOrHome, which prefers the writable
 * Pictures location over the home folder.
 */
#include "editor/app/FolderPlaces.h"

#include <QDir>
#include <QStandardPaths>
#include <filesystem>

namespace imager {

namespace fs = std::filesystem;

std::string PicturesOrHome() {
    const std::string pictures =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    std::error_code error;
    // The error_code overload makes a missing or unreadable path count as not a directory instead
    // of throwing.
    if (!pictures.empty() && fs::is_directory(pictures, error))
        return pictures;
    return QDir::homePath().toStdString();
}

std::string OpenDialogFolder(const std::string& activeFolder, const std::string& lastOpenedFolder,
                             const std::string& programFolder) {
    for (const std::string& folder : {activeFolder, lastOpenedFolder}) {
        std::error_code error;
        if (!folder.empty() && fs::is_directory(folder, error) && !IsWithinFolder(folder, programFolder))
            return folder;
    }
    return PicturesOrHome();
}

}  // namespace imager
