/*
 * Builds and keeps one organizer item. Init uses a single status call to decide whether a path
 * belongs in a folder of the given category: any folder qualifies, and so does a regular,
 * non-empty file with a fitting extension. It then stores the path, index, category, modification
 * time, size and folder flag. Later queries such as IsFolder and IsPhoto ask the disk again, while
 * WasFolder and the stored size and time keep Init's answers. Rename goes through a shell file
 * operation, asks before an album page in the way is replaced, and then brings the photo's
 * companion page along.
 */
#include "organizer/FileItem.h"

#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/formats/MediaTypes.h"
#include "core/image/PageFileCompanions.h"
#include "core/ui/ShellFileOperation.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/OrganizerStrings.h"
#include "platform/CaseFold.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Trash.h"

#include <sys/stat.h>
#include <initializer_list>

namespace {

using platform::EqualsNoCase;

// The comparison ignores case, so ".JPG" matches ".jpg".
bool ExtensionIn(const std::string& extension, std::initializer_list<const char*> list) {
    for (const char* candidate : list) {
        if (EqualsNoCase(extension, candidate))
            return true;
    }
    return false;
}

// Photo categories take the four still-image extensions plus whatever IsVideoFile accepts. A
// category not listed here takes no file at all, so its items can only be folders.
bool ExtensionFitsCategory(const std::string& extension, int category) {
    switch (category) {
        case kCategoryOrganizerPhotos:
        case kCategoryProtectorPhotos:
            return ExtensionIn(extension, {".jpg", ".jpeg", ".tif", ".tiff"}) ||
                   IsVideoFile(extension, TRUE);
        case kCategoryMusic:
            return ExtensionIn(extension, {".wma", ".mp3", ".mid", ".wav"});
        default:
            return false;
    }
}

// Both separators are refused, so a new name can never move the item into another folder.
bool IsPlainNewName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/") == std::string::npos;
}

}  // namespace

// FileAttrKind answers as IsFolder does (-1 missing, 0 file, 1 folder). A folder fits every
// category, and a missing path fits none.
bool FileFitsCategory(const std::string& path, int category) {
    const int kind = FileAttrKind(path);
    if (kind == 1)
        return true;
    if (kind != 0 || path.size() < 5)
        return false;
    return ExtensionFitsCategory(GetFileExtension(path), category);
}

bool CFileItem::Init(const std::string& path, int index, int category) {
    // One status call decides what FileFitsCategory would, and its answers are kept.
    struct stat status;
    // Length and emptiness are checked before stat, so no status call is spent on a path that
    // could never be kept.
    if (path.size() > kMaxItemPath || path.empty() || stat(path.c_str(), &status) != 0)
        return false;
    return Init(path, index, category, status);
}

bool CFileItem::Init(const std::string& path, int index, int category, const struct stat& status) {
    // The check is repeated because callers with a worker's status skip the first overload.
    if (path.size() > kMaxItemPath || path.empty())
        return false;
    const bool folder = S_ISDIR(status.st_mode);
    // Pipes and devices would hang every later read of the "photo"; only files and folders count.
    if (!folder && (!S_ISREG(status.st_mode) || status.st_size == 0 || path.size() < 5 ||
                    !ExtensionFitsCategory(GetFileExtension(path), category)))
        return false;
    // Fields are set only after every check has passed, so a failed Init leaves the item as it
    // was.
    m_path = path;
    m_index = index;
    m_category = category;
    m_modified = status.st_mtime;
    m_size = static_cast<int64_t>(status.st_size);
    m_isFolder = folder;
    return true;
}

// Asks the disk on every call. Code that runs once per row uses WasFolder instead.
int CFileItem::IsFolder() const {
    return FileAttrKind(m_path);
}

bool CFileItem::IsMp3() const {
    return EqualsNoCase(GetFileExtension(m_path), ".mp3");
}

bool CFileItem::IsMidi() const {
    return EqualsNoCase(GetFileExtension(m_path), ".mid");
}

bool CFileItem::IsWave() const {
    return EqualsNoCase(GetFileExtension(m_path), ".wav");
}

std::string CFileItem::GetNamePart(int mode, int* freeChars) const {
    // Worked example: "/a/b/photo.jpg" splits into folder "/a/b" and name "photo.jpg". With
    // extension ".jpg", freeChars is kMaxItemPath - 5 - 4.
    const size_t separator = m_path.rfind('/');
    const std::string folder =
        separator == std::string::npos ? std::string() : m_path.substr(0, separator);
    const std::string name = separator == std::string::npos ? m_path : m_path.substr(separator + 1);
    const std::string extension = GetFileExtension(name);
    if (freeChars) {
        *freeChars = static_cast<int>(kMaxItemPath) - static_cast<int>(folder.size() + 1) -
                     static_cast<int>(extension.size());
    }
    switch (mode) {
        case kNameFullPath:
            return m_path;
        case kNameWithoutExtension:
            // For "photo.jpg" this gives "photo". A folder keeps its whole name, even when it
            // contains a dot.
            return IsFolder() == 1 ? name : name.substr(0, name.size() - extension.size());
        case kNameFolder:
            return folder;
        default:
            return name;
    }
}

namespace {

// Whether the user lets the photo's own page replace the page of its new name.
bool MayReplacePage(QWidget* owner, const std::string& page, const std::string& photo) {
    zel::RegisterOrganizerStrings();
    const std::string text =
        FillPlaceholders(LoadResString(zel::IDS_REPLACE_PAGE), {GetFileName(page), GetFileName(photo)});
    return zel::ZelMessageBox(owner, text, LoadResString(zel::IDS_REPLACE_PAGE_CAPTION),
                              MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

bool CFileItem::Rename(const std::string& newName, QWidget* owner, bool* declined) {
    if (declined)
        *declined = false;
    // "." and ".." and an empty name would name the folder or its parent, never a new name.
    if (!IsPlainNewName(newName)) {
        zel::RegisterOrganizerStrings();
        zel::ZelMessageBox(owner, LoadResString(zel::IDS_INVALID_FILENAME),
                           LoadResString(zel::IDS_WARNING_CAPTION), MB_OK | MB_ICONWARNING);
        return false;
    }
    // A path that has vanished (-1) counts as not a file, so no extension is appended to the new
    // name.
    const bool isFile = IsFolder() == 0;
    const std::string newPath =
        GetNamePart(kNameFolder) + "/" + newName +
        (isFile ? GetFileExtension(GetNamePart(kNameWithExtension)) : std::string());
    // Too long a path is refused silently, without a message box.
    if (newPath.size() > kMaxItemPath)
        return false;
    // A taken photo name fails below anyway: no question for it.
    const std::string pageInTheWay = isFile && FileAttrKind(newPath) == -1
                                         ? PageInTheWayOfRename(newPath, m_path)
                                         : std::string();
    if (!pageInTheWay.empty() && !MayReplacePage(owner, pageInTheWay, m_path)) {
        if (declined)
            *declined = true;
        return false;
    }
    // The source is added first and the target second; together they form the rename pair.
    CShellFileOperation operation;
    operation.SetOwner(owner);
    operation.SetFlags(platform::FOF_NOCONFIRMMKDIR | platform::FOF_SILENT);
    operation.AddFile(false, m_path);
    operation.AddFile(true, newPath);
    if (operation.Rename() != platform::kFileOpOk)
        return false;
    // m_path changes only once the rename on disk has succeeded, so a failed rename leaves the
    // item untouched.
    const std::string oldPath = m_path;
    m_path = newPath;
    // The replaced page can be had back from the Trash; if it cannot go there, both pages stay.
    if (!pageInTheWay.empty())
        platform::MoveToTrash(pageInTheWay);
    // The old page is trashed before this call, so the companion page can take the freed name.
    if (isFile)
        RenameCompanionPage(newPath, oldPath);
    return true;
}

// Worked example: "/Old/a.jpg" with oldPrefix "/old" and newPrefix "/New" becomes "/New/a.jpg". A
// path shorter than the prefix is left as it is.
void CFileItem::ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix) {
    if (m_path.size() < oldPrefix.size() ||
        !EqualsNoCase(m_path.substr(0, oldPrefix.size()), oldPrefix))
        return;
    m_path = newPrefix + m_path.substr(oldPrefix.size());
}

bool CFileItem::IsPhoto() const {
    // True only for a still image in a photo category: a folder, a vanished path, a video or any
    // other category gives false.
    return (m_category == kCategoryOrganizerPhotos || m_category == kCategoryProtectorPhotos) &&
           IsFolder() != 1 && !IsVideoFile(GetFileExtension(m_path), TRUE);
}
