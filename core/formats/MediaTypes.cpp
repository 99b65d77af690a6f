/*
 * Decides by extension which files belong to the photo folders and which to the music folder, and
 * picks and loads a folder's list picture. CheckDropCategory walks the dropped paths, descending
 * into folders through FolderContentsFit, and tests each file with FileFits. FileFits accepts the
 * category's extensions and the folders' companion files. FolderHasType looks only one level deep,
 * and FolderIconName uses it to choose the picture. AddFolderIcon loads that picture from the skin
 * and keys out its blue.
 */
#include "core/formats/MediaTypes.h"

#include "core/files/FileUtils.h"
#include "core/files/FolderListing.h"
#include "core/files/PathUtils.h"
#include "core/formats/SkinArchive.h"
#include "platform/CaseFold.h"
#include "platform/HiddenFiles.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using platform::EqualsNoCase;

// Matched without regard to case, so ".JPG" counts as ".jpg".
bool ExtensionIn(const std::string& extension, std::initializer_list<const char*> list) {
    for (const char* e : list) {
        if (EqualsNoCase(extension, e)) return true;
    }
    return false;
}

bool IsVideoExtension(const std::string& extension) {
    return ExtensionIn(extension, {".mov", ".avi", ".mpg", ".mpeg", ".qt", ".wmv", ".asf"});
}

bool IsMusicExtension(const std::string& extension) {
    return ExtensionIn(extension, {".wma", ".mp3", ".mid", ".wav"});
}

bool IsFolderPhotoExtension(const std::string& extension) {
    return ExtensionIn(extension, {".jpeg", ".jpg", ".tif", ".tiff"});
}

// The folders' own files that travel with a drop although their type is not accepted; the
// name is compared without regard to case, the extension as written.
bool IsFolderCompanion(const std::string& name, const std::string& extension, int category) {
    if (extension == ".ini") return EqualsNoCase(name, "zeldesk");
    if (extension == ".db") return EqualsNoCase(name, "thumb");
    if (extension == ".dat") return category != kCategoryMusic && EqualsNoCase(name, "qiv_set");
    return false;
}

bool FileFits(const std::string& path, int category) {
    const std::string extension = GetFileExtension(path);
    const std::string fileName = GetFileName(path);
    // The name is the file name without its extension, e.g. "Thumb.db" gives "Thumb" and ".db",
    // which IsFolderCompanion accepts.
    const std::string name = fileName.substr(0, fileName.size() - extension.size());
    switch (category) {
    // Both photo folders accept the same types: photos, album page files and videos.
    case kCategoryOrganizerPhotos:
    case kCategoryProtectorPhotos:
        if (ExtensionIn(extension, {".jpg", ".jpeg", ".x9k", ".tif", ".tiff"}) || IsVideoExtension(extension)) {
            return true;
        }
        return IsFolderCompanion(name, extension, category);
    case kCategoryMusic: return IsMusicExtension(extension) || IsFolderCompanion(name, extension, category);
    // Any other category accepts nothing.
    default: return false;
    }
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> entries;
    std::error_code ec;
    // Stops at the first error and answers what was listed up to then; a missing folder gives an
    // empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(it->path().string());
    }
    return entries;
}

}  // namespace

namespace {

// The files below a dropped folder. Linked folders inside it are not entered: a link back to
// the folder or to one above it would make the walk endless.
bool FolderContentsFit(const std::string& folder, int category) {
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed passes as if it fitted.
    if (!ListFolder(folder, entries)) return true;
    for (const FolderEntry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        if (entry.kind == EntryKind::LinkedFolder || platform::IsHiddenPath(path)) continue;
        if (entry.kind == EntryKind::Other && FileAttrKind(path) == -1) continue;  // dangling link
        if (entry.kind == EntryKind::Folder) {
            // The first misfit at any depth ends the whole walk.
            if (!FolderContentsFit(path, category)) return false;
        } else if (!FileFits(path, category)) {
            return false;
        }
    }
    return true;
}

}  // namespace

BOOL CheckDropCategory(const std::vector<std::string>& paths, int category) {
    for (const std::string& path : paths) {
        const int kind = FileAttrKind(path);
        // Missing and hidden paths are skipped untested.
        if (kind == -1 || platform::IsHiddenPath(path)) continue;
        if (kind == 1) {
            // The dropped item itself may be a link: the user chose it, so it is looked into.
            std::string folder = path;
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            // Trailing separators were removed so that child paths built as folder + "/" + name
            // carry a single separator; a lone "/" is kept.
            if (!FolderContentsFit(folder, category)) return FALSE;
        } else if (!FileFits(path, category)) {
            return FALSE;
        }
    }
    return TRUE;
}

bool IsProtectableFile(const std::string& path) {
    const std::string extension = GetFileExtension(path);
    for (const char* photo : {".jpeg", ".jpg", ".jpe", ".tif", ".tiff", ".x9k"})
        if (platform::EqualsNoCase(extension, photo))
            return true;
    // ".jpe" is accepted here though FileFits refuses it; videos are judged by extension alone,
    // without looking at the disk.
    return IsVideoFile(extension, TRUE) != FALSE;
}

BOOL IsVideoFile(const std::string& text, BOOL isExtension) {
    if (isExtension) return IsVideoExtension(text) ? TRUE : FALSE;
    // Kind 0 is a plain file, so a folder or a missing path named like a video is not one.
    return FileAttrKind(text) == 0 && IsVideoExtension(GetFileExtension(text)) ? TRUE : FALSE;
}

BOOL FolderHasType(const std::string& folder, int category) {
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    // Only plain files directly inside are looked at; the first match answers TRUE.
    for (const std::string& entry : FolderEntries(trimmed)) {
        if (FileAttrKind(entry) != 0) continue;
        const std::string extension = GetFileExtension(entry);
        // Every category other than music is tested against the photo extensions.
        bool fits = category == kCategoryMusic ? IsMusicExtension(extension) : IsFolderPhotoExtension(extension);
        if (fits) return TRUE;
    }
    return FALSE;
}

std::string FolderIconName(const std::string& folder, int category, int size,
                           const std::string& organizerFolder, const std::string& protectorFolder) {
    static const char* const kHoldsPhotos[4] = {"list_a1.bmp", "list_av2.bmp", "list_av3.bmp", "list_av4.bmp"};
    static const char* const kHoldsMusic[4] = {"list_a2.bmp", "list_wv2.bmp", "list_wv3.bmp", "list_wv4.bmp"};
    static const char* const kHoldsNone[4] = {"list_f3.bmp", "list_fv2.bmp", "list_fv3.bmp", "list_fv4.bmp"};
    auto sameFolder = [](std::string a, std::string b) {
        while (a.size() > 1 && a.back() == '/') a.pop_back();
        while (b.size() > 1 && b.back() == '/') b.pop_back();
        // Trailing separators and letter case are ignored, and an empty path never matches, so an
        // unset organizer or protector folder matches nothing.
        return !a.empty() && EqualsNoCase(a, b);
    };
    // The organizer and protector folders keep their own picture whatever the size or contents.
    if (sameFolder(folder, organizerFolder)) return "list_f1.bmp";
    if (sameFolder(folder, protectorFolder)) return "list_f2u.bmp";
    // Sizes and categories outside the lists' ranges take the nearest one.
    const int index = size < 0 ? 0 : size > 3 ? 3 : size;
    if (!FolderHasType(folder, category)) return kHoldsNone[index];
    return category == kCategoryMusic ? kHoldsMusic[index] : kHoldsPhotos[index];
}

int AddFolderIcon(QList<QImage>& imageList, const std::string& folder, int category, int size,
                  const std::string& organizerFolder, const std::string& protectorFolder, CSkinArchive& skin) {
    if (FileAttrKind(folder) != 1) return -1;
    const std::string name = FolderIconName(folder, category, size, organizerFolder, protectorFolder);
    QImage picture = skin.LoadSkinImage("bkimage\\" + name);
    if (picture.isNull()) return -1;
    // Pure blue marks the transparent part of the list pictures.
    QImage icon = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb maskColor = qRgb(0, 0, 255);
    for (int y = 0; y < icon.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            // Only the colour bits are compared, and a matching pixel becomes 0, fully
            // transparent.
            if ((line[x] & 0xFFFFFF) == (maskColor & 0xFFFFFF)) line[x] = 0;
        }
    }
    imageList.append(icon);
    // The new picture is last, so its index is the list's size less one.
    return static_cast<int>(imageList.size() - 1);
}
