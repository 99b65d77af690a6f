#pragma once
// What belongs where in the Folder-Album: photos (with their album page files and videos) for
// the Photo Organizer and the Photo Protector, music for the Background Music folder. The
// application object answers its media questions through these.

#include "platform/wintypes.h"

#include <QImage>
#include <QList>

#include <string>
#include <vector>

class CSkinArchive;

enum MediaCategory : int {
    kCategoryOrganizerPhotos = 0,
    kCategoryProtectorPhotos = 1,
    kCategoryMusic = 2,
};

// TRUE when every path fits the category: folders are tested with everything directly inside
// them, recursively; hidden files and folders (and missing paths) are passed over; the folders'
// own files ("zeldesk.ini", "thumb.db", and for photos "qiv_set.dat") pass. An empty set fits.
BOOL CheckDropCategory(const std::vector<std::string>& paths, int category);

// With `isExtension` the text is an extension with its dot; otherwise a path, which is a video
// only when it names an existing file with a video extension.
BOOL IsVideoFile(const std::string& text, BOOL isExtension);

// What the Photo Protector's walk enciphers: photos (JPEG, TIFF), album page files and videos,
// by extension in any case. Anything else stays plain in it.
bool IsProtectableFile(const std::string& path);

// TRUE when the folder directly holds a file of the category (photos: JPEG and TIFF only, not
// page files or videos).
BOOL FolderHasType(const std::string& folder, int category);

// The skin picture ("list_....bmp") for a folder in the list at view size 0..3.
std::string FolderIconName(const std::string& folder, int category, int size,
                           const std::string& organizerFolder, const std::string& protectorFolder);

// Loads the folder's picture "bkimage\<name>" from the skin archive, makes pure blue transparent
// and appends it to `imageList`. Answers its index, or -1 when the path is no folder or the
// picture cannot be loaded.
int AddFolderIcon(QList<QImage>& imageList, const std::string& folder, int category, int size,
                  const std::string& organizerFolder, const std::string& protectorFolder, CSkinArchive& skin);
