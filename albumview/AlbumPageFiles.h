#pragma once
// The files an album page is built from besides the photo itself: a photo's album page file
// (the finished page the user composed for it), the front and back cover pictures, and the
// tooltip text that names what a photo page shows.

#include <functional>
#include <string>
#include <string_view>

// The album page file of a photo: a TIFF photo's full path with ".x9k" appended, any other
// photo's path with its extension replaced by ".x9k". `isTiff` tells which rule applied.
std::string AlbumPageFileName(const std::string& photoPath, bool& isTiff);

// Whether the photo's album page file exists; `isTiff` as above.
bool HasPageFile(const std::string& photoPath, bool& isTiff);

// Extracts a skin entry and answers its path, or empty when the skin has no such entry.
using SkinExtractor = std::function<std::string(std::string_view entry)>;

// The picture of the album's front (which 0) or back (which 1) cover: the album's own
// "qiv_cvpg.x9k" / "qiv_bkpg.x9k" beside its first photo, else the cover theme's skin picture,
// else the "Snowy Day" theme's. Empty when none of them exists (the page then shows its
// background only); any other `which` answers empty.
std::string ResolveCoverPageFile(int which, const std::string& firstPagePath,
                                 const std::string& coverTheme, const SkinExtractor& extract);

// The tooltip of photo page `index` (0-based) showing `photoPath`: its number and photo, and
// the album page file when the page shows that.
std::string PhotoPageTipText(int index, const std::string& photoPath, bool showsPageFile,
                             bool isTiff);
