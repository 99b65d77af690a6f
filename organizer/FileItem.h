#pragma once
// One file or sub-folder of an album as the organizer shows it: its place in the folder's
// Index order, the folder category it was loaded for, and the texts of the file list's
// columns, each computed from the file when asked.

#include "core/formats/MediaTypes.h"  // the folder categories
#include "platform/wintypes.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

class QWidget;

// The longest full path an item holds (the album's records keep paths of MAX_PATH bytes with
// their terminating NUL).
constexpr size_t kMaxItemPath = MAX_PATH - 1;

// Whether the path can be an item of a folder of that category: any existing folder; a file
// when it exists, its path has at least 5 characters and its extension belongs to the
// category (photos and videos for 0 and 1, music for 2; none for other values).
bool FileFitsCategory(const std::string& path, int category);

// What GetNamePart hands out.
enum NamePart : int {
    kNameFullPath = 0,
    kNameWithExtension = 1,
    kNameWithoutExtension = 2,
    kNameFolder = 3,
};

class CFileItem {
public:
    CFileItem() = default;
    virtual ~CFileItem() = default;
    CFileItem(const CFileItem&) = delete;
    CFileItem& operator=(const CFileItem&) = delete;

    // False (the item stays unusable) when the path does not fit the category, is longer
    // than kMaxItemPath, cannot be read or is an empty file. Otherwise keeps path, index,
    // category and what the one status call learned: size, folder or not, modification time.
    bool Init(const std::string& path, int index, int category);
    // The same from a status call made already (on a worker).
    bool Init(const std::string& path, int index, int category, const struct stat& status);

    // -1 when the path does not exist, 1 for a folder, 0 for a file; asks the disk now.
    int IsFolder() const;
    // Whether the item was a folder when Init looked: a big folder's list and order need it
    // for every item, and asking the disk again each time cost more than listing the folder.
    bool WasFolder() const { return m_isFolder; }
    bool IsMp3() const;
    bool IsMidi() const;
    bool IsWave() const;

    // Mode 0 the full path; 1 the name with extension; 2 the name without its extension (a
    // folder keeps its whole name); 3 the folder without its trailing separator; other modes
    // as 1. `freeChars` receives how many characters a new name may have: the path limit
    // minus the folder with its separator minus the extension.
    std::string GetNamePart(int mode, int* freeChars = nullptr) const;

    // Column texts of the file list.
    std::string GetIndexText() const;
    std::string GetSizeText() const;
    std::string GetModifiedText() const;
    std::string GetCreatedText() const;
    std::string GetPropertiesText() const;
    std::string GetDescriptionText();
    std::string GetPageFileText() const;
    // GetPageFileText of an item at the path, asked of the disk without an item (on any thread).
    static std::string PageFileTextOf(const std::string& path, int category);

    // Renames the file (keeping its extension) or folder to `newName` in its folder; a name
    // holding a separator is refused with a warning over `owner`. A photo's album page file
    // follows; when a page of the new name exists already, the user is asked before it is
    // replaced (it goes to the Trash), and a "no" renames nothing and sets `declined`. True
    // when the item now has the new name.
    bool Rename(const std::string& newName, QWidget* owner, bool* declined = nullptr);

    // When the path starts with `oldPrefix` (without regard to case), that part becomes
    // `newPrefix`.
    void ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix);

    // The file's creation time as the file system keeps it (its modification time where it
    // keeps none); 0 when the status cannot be read.
    time_t GetCreatedTime() const;

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetCategory() const { return m_category; }
    const std::string& GetPath() const { return m_path; }
    time_t GetModifiedTime() const { return m_modified; }
    // The file list stores the time it last saw on disk.
    void SetModifiedTime(time_t modified) { m_modified = modified; }
    // The file's size for sorting: Init's, until the file list stores a newer one.
    int64_t GetSize() const { return m_size; }
    void SetSize(int64_t size) { m_size = size; }
    // The description GetDescriptionText read last.
    const std::string& GetDescription() const { return m_description; }

private:
    bool IsPhoto() const;

    int m_index = -1;
    std::string m_path;
    int m_category = -1;
    time_t m_modified = 0;
    int64_t m_size = 0;
    bool m_isFolder = false;
    std::string m_description;
};
