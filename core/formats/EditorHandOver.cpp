/*
 * Builds what starting the image editor on a photo or an album page needs, and tells afterwards
 * whether the edit changed anything. For a page, MakePageHandOver fills the record,
 * WriteHandOverIni stores it in a temporary ini file, and PageEditorCommand makes that file the
 * editor's only argument. A FileStamp taken before the editor runs is compared by
 * WatchedFileChanged afterwards. ComposeEditorBackground and EditorBackgroundPath supply the
 * background picture that the record names.
 */
#include "core/formats/EditorHandOver.h"

#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "core/files/FileUtils.h"
#include "core/image/DibHelpers.h"
#include "core/image/DibPainters.h"
#include "core/image/PageFileCompanions.h"
#include "platform/Paths.h"
#include "platform/ProgramNames.h"

namespace zel {
namespace {

constexpr const char* kEditorProgram = "x9kimager.exe";
constexpr const char* kPlainBackgroundName = "insidepg_plain.bmp.jpg";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Strictly below the 260-byte field so a NUL still fits: a 259-character path passes, while a
// 260-character one would leave FilesAndPos::FromBytes without a terminator.
bool FitsField(const std::string& path) { return path.size() < FilesAndPos::kPathSize; }

// Nothing when the editor cannot be located or the argument does not start with '/'; otherwise the
// editor's own path followed by the single argument.
std::optional<std::vector<std::string>> EditorCommand(const std::string& argument) {
    const std::optional<std::string> editor = platform::OwnFilePath(kEditorProgram);
    if (!editor || !IsAbsolute(argument))
        return std::nullopt;
    return std::vector<std::string>{*editor, argument};
}

}  // namespace

FileStamp TakeFileStamp(const std::string& path) {
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Seconds and nanoseconds are joined into one count, e.g. 2 s and 5 ns give 2000000005, so
    // changes within one second can still show.
    return {static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            static_cast<int64_t>(status.st_size)};
}

bool WatchedFileChanged(const FileStamp& before, const std::string& path) {
    if (FileAttrKind(path) != 0)
        return false;
    return TakeFileStamp(path) != before;
}

std::optional<std::vector<std::string>> PhotoEditorCommand(const std::string& photoPath) {
    return EditorCommand(photoPath);
}

std::optional<std::vector<std::string>> PageEditorCommand(const std::string& handOverIni) {
    if (!EndsWith(handOverIni, ".ini"))
        return std::nullopt;
    return EditorCommand(handOverIni);
}

std::optional<FilesAndPos> MakePageHandOver(const std::string& photoPath,
                                            const std::string& backgroundPath) {
    FilesAndPos record;
    if (!CompanionPagePath(photoPath, record.pagePath))
        return std::nullopt;
    record.photoPath = photoPath;
    record.backgroundPath = backgroundPath;
    record.photoRect = FilesAndPos::kPagePhotoRect;
    return record;
}

std::optional<std::string> WriteHandOverIni(const FilesAndPos& record) {
    // Every check comes before the temporary file is created, so a refused record leaves nothing
    // behind.
    if (!HasSafeHandOverPaths(record) || !FitsField(record.pagePath) ||
        !FitsField(record.photoPath) || !FitsField(record.backgroundPath))
        return std::nullopt;
    const std::string folder = platform::ProgramFolder();
    if (folder.empty())
        return std::nullopt;
    const std::optional<std::string> ini = platform::MakeUniqueTempFile(folder, "tmp", ".ini");
    if (!ini)
        return std::nullopt;
    // A file that was created but could not be filled is removed again.
    if (!WriteFilesAndPosIni(*ini, record)) {
        RemoveFileNormal(*ini);
        return std::nullopt;
    }
    return ini;
}

PackedDib ComposeEditorBackground(const PackedDib& insidePicture, COLORREF themeColor) {
    QImage surface(kEditorBackgroundWidth, kEditorBackgroundHeight, QImage::Format_RGB32);
    if (surface.isNull())
        return {};
    surface.fill(QColor(GetRValue(themeColor), GetGValue(themeColor), GetBValue(themeColor)));
    {
        QPainter painter(&surface);
        // The painter has its own block so that it has finished with the surface before the
        // surface is converted.
        DrawDibAt(painter, insidePicture, 0, 0);
    }
    // The result is a 24-bit uncompressed DIB; a surface that could not be allocated gives an
    // empty one.
    return BitmapToDib(surface, BI_RGB, 24);
}

std::string EditorBackgroundPath(const std::string& extractedPicture,
                                 const std::string& scratchFolder) {
    if (!extractedPicture.empty())
        return extractedPicture + ".jpg";
    return platform::WithTrailingSeparator(scratchFolder) + kPlainBackgroundName;
}

}  // namespace zel
