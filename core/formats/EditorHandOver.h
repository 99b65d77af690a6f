#pragma once
// What ZELapp hands to the image editor and how it tells afterwards whether the edit changed
// anything. A photo goes over as its path; an album page as a FILESANDPOS record in a temporary
// ini file of the program folder, which the editor reads and deletes. Every path handed over
// is absolute, so the editor can never take one for an option or resolve it against its own
// working folder, and the editor is started with an argument vector, never through a shell.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/FilesAndPos.h"
#include "core/image/PackedDib.h"

namespace zel {

// A file's modification time (nanoseconds) and size: the editor's changes are told by these.
struct FileStamp {
    int64_t modified = 0;
    int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an existing file; both 0 for a missing path or a folder, so a page the editor
// creates counts as changed.
FileStamp TakeFileStamp(const std::string& path);

// Whether the file differs from `before` now. A file that is gone keeps its earlier stamp and
// so counts as unchanged: there is nothing to reload.
bool WatchedFileChanged(const FileStamp& before, const std::string& path);

// The editor's argument vector for a photo, or for an album page's hand-over ini. Nothing when
// the path is not absolute (or, for the ini, not an ".ini" file).
std::optional<std::vector<std::string>> PhotoEditorCommand(const std::string& photoPath);
std::optional<std::vector<std::string>> PageEditorCommand(const std::string& handOverIni);

// The record for editing the album page of a photo (JPEG or TIFF): its page file, the photo,
// the background and the photo's place on the page. Nothing for a photo without a page file.
std::optional<FilesAndPos> MakePageHandOver(const std::string& photoPath,
                                            const std::string& backgroundPath);

// Writes the record to a new "tmpXXXXXX.ini" in the program folder and answers its path.
// Nothing, and no file left behind, when the record's paths are not safe to hand over or do
// not fit their fields whole (a cut path would make the editor save the page elsewhere), or
// when the file cannot be written.
std::optional<std::string> WriteHandOverIni(const FilesAndPos& record);

// The background the editor starts a new page from: the theme colour overall, the inside-page
// picture drawn 1:1 at the top left. A null or unreadable picture leaves the plain colour.
constexpr int kEditorBackgroundWidth = 978, kEditorBackgroundHeight = 622;
PackedDib ComposeEditorBackground(const PackedDib& insidePicture, COLORREF themeColor);

// Where the background goes: the extracted picture's path with ".jpg" appended (the content is
// a BMP all the same, as the editor expects), or, when the skin has no picture for the theme,
// a fixed name in the scratch folder.
std::string EditorBackgroundPath(const std::string& extractedPicture,
                                 const std::string& scratchFolder);

}  // namespace zel
