/*
 * Makes the cover, back, inside-page, page-turn sound and music files in a run folder, then lists
 * them with the album pages for packaging. FixedPageSourcesForAlbum decides where settings and
 * album pictures come from. MakeFixedPageFiles clears each target, then fills it from the album's
 * own file or a skin entry, resizing pictures when e-mail sizes are given and copying them
 * unchanged otherwise. PackageJobFiles names the results in the build's order. PictureSource owns
 * any temporary file it writes and removes it when destroyed.
 */
#include "create/FixedPageFiles.h"

#include <unistd.h>

#include <cerrno>

#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/SkinArchive.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PictureConversion.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/ReplacementFile.h"

namespace {

// A file in one of the album's folders (its own, the music folder), or none when that folder
// is not known.
std::string AlbumFile(const std::string& folder, const std::string& name) {
    return folder.empty() ? std::string() : PathInFolder(folder, name);
}

// The album's own picture when it has one, else the skin entry's bytes in a private temporary
// file that goes with this object (the skin's scratch copy may be in use by the album view).
class PictureSource {
public:
    PictureSource(const std::string& albumFile, const std::string& skinEntry, CSkinArchive& skin) {
        // The album's own picture is used only when it exists as a kind-0 entry, a file. Otherwise
        // the skin entry is tried.
        if (!albumFile.empty() && FileAttrKind(albumFile) == 0) {
            m_path = albumFile;
            return;
        }
        std::string bytes;
        const std::optional<std::string> temp = platform::TempFolder();
        // If the entry is missing or there is no temp folder, Path() stays empty and the caller
        // reports the file as not made.
        if (!skin.ReadSkinEntry(skinEntry, bytes) || !temp)
            return;
        const std::optional<std::string> file = platform::MakeUniqueTempFile(*temp, "qivphoto");
        if (!file)
            return;
        m_temporary = *file;
        // If the write fails, m_temporary is set but m_path stays empty, so the destructor still
        // removes the partial file.
        if (platform::ReplaceFileContents(m_temporary, bytes, {.durable = false}))
            m_path = m_temporary;
    }
    ~PictureSource() {
        if (!m_temporary.empty())
            RemoveFileNormal(m_temporary);
    }
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // Empty when there is no source.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_temporary;
};

// A copy of `source` made in the run's folder: a new file there is as private as the folder.
bool CopyIntoRun(const std::string& source, const std::string& target) {
    const int from = platform::OpenRegularFile(source);
    if (from < 0)
        return false;
    platform::ReplacementFile copy(target, {.durable = false});
    bool copied = copy.Create();
    char buffer[64 * 1024];
    // A read returning 0 means end of file and ends the loop. A negative return retries only on
    // EINTR; any other error sets copied to false and stops.
    for (ssize_t n = 0; copied && (n = read(from, buffer, sizeof buffer)) != 0;)
        copied = n > 0 ? copy.Write(buffer, static_cast<size_t>(n)) : errno == EINTR;
    close(from);
    // Commit is reached only when every read and write succeeded.
    return copied && copy.Commit();
}

bool MakeCoverOrBack(const std::string& target, const std::string& albumFile, const std::string& skinEntry,
                     CSkinArchive& skin, const FixedPageOptions& options, IMessageSink& sink) {
    const PictureSource source(albumFile, skinEntry, skin);
    if (source.Path().empty())
        return false;
    // Without e-mail sizes, the picture is copied byte for byte. Otherwise it becomes a JPEG at
    // the cover size and the chosen quality.
    if (!options.email)
        return CopyIntoRun(source.Path(), target);
    return ConvertToJpeg(source.Path(), target, options.email->coverWidth, options.email->coverHeight,
                         FALSE, options.quality, sink) != FALSE;
}

bool MakeInsidePage(const std::string& target, const std::string& skinEntry, CSkinArchive& skin,
                    const FixedPageOptions& options, IMessageSink& sink) {
    const PictureSource source({}, skinEntry, skin);
    if (source.Path().empty())
        return false;
    // The players read this BMP under its ".jpg" name; the e-mail album's stays a BMP too.
    if (!options.email)
        return CopyIntoRun(source.Path(), target);
    return ResizeBmpFile(source.Path(), target, options.email->insideWidth, options.email->insideHeight,
                         TRUE, sink) != FALSE;
}

bool CopySkinEntry(const std::string& target, const std::string& skinEntry, CSkinArchive& skin) {
    std::string bytes;
    // Writes the skin entry's bytes straight to the target. Returns false when the entry is
    // missing or the write fails.
    return skin.ReadSkinEntry(skinEntry, bytes) && platform::ReplaceFileContents(target, bytes);
}

}  // namespace

FixedPageSources FixedPageSourcesForAlbum(const std::vector<std::string>& pageList,
                                          const AlbumSettings& defaults, const std::string& musicFolder) {
    FixedPageSources sources;
    sources.settings = defaults;
    sources.musicFolder = musicFolder;
    // With no pages, the album folder stays empty, no album files are looked up, and the defaults
    // stand.
    if (pageList.empty())
        return sources;
    sources.albumFolder = GetParentFolder(pageList.front());
    // Trailing '/' characters are trimmed, so a parent of "/pics/" becomes "/pics". A parent of
    // just "/" becomes empty and keeps the defaults.
    TrimRightChars(sources.albumFolder, '/');
    if (!sources.albumFolder.empty())
        sources.settings = LoadAlbumFolderSettings(sources.albumFolder, defaults);
    return sources;
}

FixedPageFilesResult MakeFixedPageFiles(const std::string& folder, const FixedPageSources& sources,
                                        CSkinArchive& skin, const FixedPageOptions& options,
                                        IMessageSink& sink) {
    const AlbumSettings& settings = sources.settings;
    const std::string cover = PathInFolder(folder, kCoverPageFile);
    const std::string back = PathInFolder(folder, kBackPageFile);
    const std::string inside = PathInFolder(folder, kInsidePageFile);
    const std::string sound = PathInFolder(folder, kFlipSoundFile);
    const std::string music = PathInFolder(folder, kMusicFile);
    for (const std::string* target : {&cover, &back, &inside, &sound, &music})
        RemoveFileNormal(*target);

    FixedPageFilesResult made;
    // The back page goes with the cover theme, as in the album view.
    made.cover = MakeCoverOrBack(cover, AlbumFile(sources.albumFolder, "qiv_cvpg.x9k"),
                                 "coverpg/" + settings.coverTheme + ".jpg", skin, options, sink);
    made.back = MakeCoverOrBack(back, AlbumFile(sources.albumFolder, "qiv_bkpg.x9k"),
                                "backpg/" + settings.coverTheme + ".jpg", skin, options, sink);
    // Skin entry names are built from the theme names. For example, inside theme "Oak" reads
    // insidepg/Oak.bmp.
    made.inside = MakeInsidePage(inside, "insidepg/" + settings.insideTheme + ".bmp", skin, options, sink);
    if (!settings.flipSound.empty())
        made.flipSound = CopySkinEntry(sound, "bksound/" + settings.flipSound + ".wav", skin);
    const std::string musicSource = AlbumFile(sources.musicFolder, settings.music);
    // Music is copied only when the box is ticked, the settings name a track, and that track
    // exists as a file in the music folder.
    if (options.withMusic && !settings.music.empty() && FileAttrKind(musicSource) == 0)
        made.music = CopyIntoRun(musicSource, music);
    return made;
}

std::vector<std::string> PackageJobFiles(const std::vector<std::string>& pages, const std::string& folder) {
    std::vector<std::string> files;
    // This job order differs from the order in which the files are made. All five fixed paths are
    // listed, whether or not they were made.
    for (const char* name : {kInsidePageFile, kCoverPageFile, kMusicFile, kBackPageFile, kFlipSoundFile})
        files.push_back(PathInFolder(folder, name));
    for (const std::string& page : pages) {
        std::string pageFile;
        // A page whose companion is an album page file is packed as that file. Otherwise the photo
        // itself is packed.
        files.push_back(CompanionPagePath(page, pageFile) && IsPageFile(pageFile) ? pageFile : page);
    }
    return files;
}
