/*
 * Packs a screen saver. The Zelcab settings file, one picture per page and then the page list go
 * into the archive "$$$tmp" in the run folder, and CAlbumPackage appends that archive to the saver
 * program at the output path. Each page becomes the photo itself, a JPEG converted from a TIFF, or
 * a page image made from either of these. Pages that cannot be made are dropped silently, while
 * entries that cannot be added are named in the result's failed list.
 */
#include "create/ScreenSaverBuild.h"

#include <filesystem>
#include <optional>

#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/ZipWriter.h"
#include "core/image/TiffFile.h"
#include "create/AlbumPageImage.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

constexpr char kArchiveName[] = "$$$tmp";

// The file that shows the page and its entry name: the photo itself, or a picture made in the
// run folder (named "qivphoto..." without extension). Nothing when none can be made.
std::optional<std::string> PagePicture(const ScreenSaverJob& job, const std::string& photo,
                                       IMessageSink& sink) {
    std::string source = photo;
    // The page file is looked up from the original photo path, before any TIFF conversion replaces
    // the source.
    std::string pageFile = ExistingPageFile(photo);
    if (IsTiffPath(photo)) {
        const std::optional<std::string> jpeg = platform::MakeUniqueTempFile(job.runFolder, "qivphoto");
        if (!jpeg || !ConvertTiffToJpeg(photo, *jpeg, sink))
            return std::nullopt;
        source = *jpeg;
    }
    // For photos only, the page is the photo or its JPEG copy, added under that file's own name.
    if (!job.albumPages)
        return source;
    const std::optional<std::string> page = platform::MakeUniqueTempFile(job.runFolder, "qivphoto");
    if (!page || !MakePageImage(source, pageFile, job.pageModel, *page, sink))
        return std::nullopt;
    return *page;
}

}  // namespace

ScreenSaverBuildResult ScreenSaverBuildThread(const ScreenSaverJob& job) {
    ScreenSaverBuildResult result;
    CSilentSink sink;
    const std::string archivePath = job.runFolder + "/" + kArchiveName;
    CZipWriter archive;
    if (!archive.Create(archivePath))
        return result;
    if (job.progressStep)
        job.progressStep(kZelcabSettingsFile);
    if (!archive.AddFile(job.settingsFile, kZelcabSettingsFile, 9))
        result.failed.push_back(kZelcabSettingsFile);
    std::vector<std::string> listed;
    for (const std::string& photo : job.pages) {
        const std::optional<std::string> picture = PagePicture(job, photo, sink);
        if (!picture)
            continue;  // a page that cannot be made is left out
        const std::string name = fs::path(*picture).filename().string();
        if (job.progressStep)
            job.progressStep(name);
        // A name the page list would not accept is counted as failed and is not listed.
        if (!IsPageListName(name) || !archive.AddFile(*picture, name, 9)) {
            result.failed.push_back(name);
            continue;
        }
        listed.push_back(name);
    }
    const std::string pageList = job.runFolder + "/" + kPageListFile;
    if (job.progressStep)
        job.progressStep(kPageListFile);
    // The page list names only the entries actually added, in page order; if it cannot be written
    // or added, nothing is built.
    if (!WritePageList(pageList, listed) || !archive.AddFile(pageList, kPageListFile, 9)) {
        result.failed.push_back(kPageListFile);
        return result;
    }
    // A saver with no pages is not built, and neither is one whose archive does not close
    // properly.
    if (listed.empty() || !archive.Close())
        return result;
    CAlbumPackage package;
    if (!package.AddFile(archivePath))
        return result;
    result.written = package.Build(job.saverProgram, job.outputPath) == kAlbumPackageDone;
    // The count is set whether Build succeeded or not, so only written tells the outcome.
    result.pagesPacked = static_cast<int>(listed.size());
    return result;
}
