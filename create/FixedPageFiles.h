#pragma once
// The five fixed files every album archive carries beside its pages (cover, back and inside-page
// images, page-turn sound, background music), made in the run's own folder before the build packs
// them, and gone with that folder. Each comes from the album's own files when it has them, else
// from the skin archive by the theme names of the output's working settings.
//
// Every target is deleted before it is made again, so a file made there before never travels
// with another album: what cannot be made is simply absent, and the player goes without.

#include <optional>
#include <string>
#include <vector>

#include "core/formats/AlbumSettings.h"
#include "create/EmailAlbumSizes.h"

class CSkinArchive;
class IMessageSink;

struct FixedPageSources {
    std::string albumFolder;  // the folder of the album's first page (its qiv_cvpg.x9k, qiv_bkpg.x9k)
    AlbumSettings settings;   // the output's working settings, names already checked
    std::string musicFolder;  // the Background Music folder the settings' music is relative to
};

// The sources of an album given by its page list (full photo paths in album order): its folder is
// the first page's, its settings its own qiv_set.dat when that is a valid record, else `defaults`.
// Empty when the list is.
FixedPageSources FixedPageSourcesForAlbum(const std::vector<std::string>& pageList,
                                          const AlbumSettings& defaults, const std::string& musicFolder);

struct FixedPageOptions {
    // Unset for the album program and the autorun CD (the files are copied as they are); the
    // e-mail album's sizes make converted, smaller pictures.
    std::optional<EmailAlbumSizes> email;
    int quality = 79;        // JPEG quality of the e-mail album's cover and back
    bool withMusic = true;   // the e-mail album's "Background Music" box
};

// Which files were made.
struct FixedPageFilesResult {
    bool cover = false;
    bool back = false;
    bool inside = false;
    bool flipSound = false;  // false also when the album has no page-turn sound
    bool music = false;      // false also when the album has no music

    // The album program cannot be built without its back and inside pages.
    bool PagesMade() const { return back && inside; }
};

FixedPageFilesResult MakeFixedPageFiles(const std::string& folder, const FixedPageSources& sources,
                                        CSkinArchive& skin, const FixedPageOptions& options,
                                        IMessageSink& sink);

// The build's job files: the five fixed files of `folder` (the run's) in their order (inside
// page, cover, music, back page, page-turn sound), then each page of the album, by its album
// page file when it has one, else the photo.
std::vector<std::string> PackageJobFiles(const std::vector<std::string>& pages, const std::string& folder);
