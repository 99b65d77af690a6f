/*
 * Helpers the album outputs use around their dialogs. They find the player program an output
 * copies, propose the first free numbered destination, run the folder chooser and shorten its
 * status text, and pick the icon and name of the album being output. Paths are compared and split
 * with trailing slashes removed, so "x" and "x/" count as one folder.
 */
#include "create/OutputSupport.h"

#include <QFileDialog>

#include <filesystem>

#include "core/files/PathUtils.h"
#include "core/formats/MediaTypes.h"
#include "create/OutputJob.h"
#include "create/PackageBuildWorker.h"
#include "platform/CaseFold.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"
#include "platform/ShownPaths.h"

namespace fs = std::filesystem;

namespace zel {
namespace {

// Paths up to this length are shown whole in the chooser's status line.
constexpr size_t kLongestWholeStatus = 46;

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string PlayerTemplatePath(int outputType) {
    const std::optional<std::string> name = PlayerProgramName(outputType);
    const std::optional<std::string> path = name ? platform::OwnFilePath(*name) : std::nullopt;
    // With no player name for the type, or no such file found, the program folder is returned
    // instead.
    return path ? *path : platform::ProgramFolder();
}

std::string NumberedDestination(const std::string& folder, const std::string& name,
                                const std::string& extension) {
    const bool asFile = !extension.empty();
    auto taken = [asFile](const std::string& path) {
        std::error_code error;
        // The error_code overloads make an unreadable path count as free rather than throw; a
        // folder of the file's name does not take a file name, nor a file a folder name.
        return asFile ? fs::is_regular_file(path, error) : fs::is_directory(path, error);
    };
    std::string candidate = folder + "/" + name + extension;
    for (int n = 2; taken(candidate); ++n)
        candidate = folder + "/" + name + " " + std::to_string(n) + extension;
    return candidate;
}

std::string BrowseStatusText(const std::string& path) {
    if (path.size() <= kLongestWholeStatus)
        return path + "/";
    // Example: a 50-character path ending in "/Photos" becomes its first three characters, ".../",
    // "Photos" and "/".
    return path.substr(0, 3) + ".../" + fs::path(WithoutTrailingSlashes(path)).filename().string() + "/";
}

bool BrowseForFolder(QWidget* owner, const std::string& title, std::string& path) {
    std::string start = path.empty() ? platform::DesktopFolder() : GetParentFolder(path);
    start = WithoutTrailingSlashes(start);
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, QString::fromStdString(title), QString::fromStdString(start),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return false;
    path = platform::PathOfShownText(chosen);
    return true;
}

AlbumIconAndName GetAlbumIconAndName(const std::string& path, const std::string& organizerFolder,
                                     const std::string& protectorFolder) {
    std::error_code error;
    // A path that is not a directory, whether a file or missing, stands for its parent folder.
    std::string folder = fs::is_directory(path, error) ? path : GetParentFolder(path);
    folder = WithoutTrailingSlashes(folder);
    AlbumIconAndName album;
    album.name = fs::path(folder).filename().string();
    // The checks run in this order, comparing without regard to case, so a working folder keeps
    // its own icon even when it also holds photos.
    if (platform::EqualsNoCase(folder, WithoutTrailingSlashes(organizerFolder)))
        album.icon = "bkimage\\list_f1o.bmp";
    else if (platform::EqualsNoCase(folder, WithoutTrailingSlashes(protectorFolder)))
        album.icon = "bkimage\\list_f2uo.bmp";
    else if (FolderHasType(folder, kCategoryOrganizerPhotos))
        album.icon = "bkimage\\list_a1o.bmp";
    else
        album.icon = "bkimage\\list_f3o.bmp";
    return album;
}

}  // namespace zel
