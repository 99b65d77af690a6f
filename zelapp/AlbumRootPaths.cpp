/*
 * Computes the paths the drive dialogs propose: a drive's default root, the next untaken numbered
 * form of it and the listed drive that holds a given path.
 */
#include "zelapp/AlbumRootPaths.h"

#include <QString>
#include <filesystem>

#include "core/account/StoredRoot.h"

std::string DefaultAlbumRootForDrive(const std::string& drive) {
    std::string root = drive;
    // An empty drive gives "/Mnemora/Folder-Album".
    if (root.empty() || root.back() != '/') root += '/';
    return root + "Mnemora/Folder-Album";
}

std::string MakeUniqueFolderPath(const std::string& base, UniqueSuffixStyle style) {
    std::error_code ec;
    std::string candidate = base;
    // Only an existing directory counts as taken; a file of that name, or an error from
    // is_directory, ends the search with the current candidate.
    for (int n = 2; std::filesystem::is_directory(candidate, ec); ++n) {
        candidate = base + std::to_string(n);
        if (style == UniqueSuffixStyle::NumberAndSeparator) candidate += '/';
    }
    return candidate;
}

int FindDriveOfPath(const std::vector<std::string>& drives, const std::string& path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& d = drives[i];
        // A prefix match, or the path equal to the drive without its separator: "/home/u" matches
        // the drive "/home/u/".
        const bool matches = path.compare(0, d.size(), d) == 0 ||
                             (!d.empty() && d.back() == '/' && path + "/" == d);
        // The longest match wins: "/home/u/x" with drives "/" and "/home/u/" gives the latter's
        // index.
        if (matches && (best < 0 || d.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = d.size();
        }
    }
    return best;
}

bool AlbumRootFitsRecord(const std::string& root) { return RootFitsRecord(root); }

bool IsFolderAlbumPath(const std::string& root) {
    return QString::fromStdString(root).contains(QStringLiteral("Folder-Album"),
                                                 Qt::CaseInsensitive);
}
