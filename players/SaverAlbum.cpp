/*
 * Unpacks the saver's album in two stages. The package's directory is read to find the inner
 * archive entry, which is extracted into a new temporary folder, then unzipped there and deleted.
 * The page list and the settings file in that folder fill the SaverAlbum. UnpackSaverAlbum owns
 * the folder: when any step in Unpack fails, it removes the folder again, so the caller gets
 * either a filled album with its folder or nothing on disk.
 */
#include "players/SaverAlbum.h"

#include "core/formats/AlbumPackage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/ZipReader.h"
#include "players/ExtractionFolder.h"
#include "players/ExtractionJob.h"

namespace player {
namespace {

bool Unpack(const std::string& packagePath, const std::string& folder, SaverAlbum& album) {
    CAlbumPackage package;
    if (package.ReadDirectory(packagePath) != kAlbumPackageDone)
        return false;
    int archiveIndex = -1;
    // The loop does not stop at a match, so when several entries carry the archive name, the last
    // one is extracted.
    for (int i = 0; i < package.Count(); ++i) {
        if (package.Entry(i).GetName() == kAlbumArchiveName)
            archiveIndex = i;
    }
    if (archiveIndex < 0 || package.ExtractEntryFrom(packagePath, archiveIndex, folder) != kAlbumPackageDone)
        return false;
    CZipReader archive;
    const std::string archivePath = folder + kAlbumArchiveName;
    if (!archive.Open(archivePath))
        return false;
    // An entry under the archive's own name would overwrite the archive while it is read.
    if (archive.FindEntry(kAlbumArchiveName) >= 0 || !archive.ExtractAll(folder))
        return false;
    archive.Close();
    // The archive's contents are already extracted, so the closed archive file is removed to leave
    // only the pages and settings in the folder.
    std::remove(archivePath.c_str());
    const std::optional<PageListContents> list = ReadPageList(PathInFolder(folder, kPageListFile));
    // A page list that reads but names no page counts as a failure, so a saver never starts with
    // nothing to show.
    if (!list || list->names.empty())
        return false;
    album.pictures = PageListPaths(folder, *list);
    album.settings = ReadScreenSaverSettings(PathInFolder(folder, kZelcabSettingsFile));
    return true;
}

}  // namespace

bool UnpackSaverAlbum(const std::string& packagePath, SaverAlbum& album) {
    std::string folder;
    if (!FindFreeTempFolder(folder))
        return false;
    if (!Unpack(packagePath, folder, album)) {
        RemoveExtractionFolder(folder);
        return false;
    }
    // The folder is recorded only on success; on failure the album keeps no path to a removed
    // folder.
    album.folder = folder;
    return true;
}

}  // namespace player
