// The column texts of one item, read from the file each time they are asked for.

#include "organizer/FileItem.h"

#include "core/files/FileUtils.h"
#include "core/files/LanguageLocale.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/TextHelpers.h"
#include "core/formats/MediaTypes.h"
#include "core/image/JpegFile.h"
#include "core/image/PageFileCompanions.h"
#include "core/image/PhotoPropertiesText.h"
#include "core/image/PhotoDescription.h"
#include "core/image/TiffFile.h"
#include "core/ui/UiText.h"
#include "organizer/OrganizerStrings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <optional>

namespace {

// Shown in a column when the value does not apply to the item or cannot be read.
constexpr char kNoText[] = "--";
// Longer descriptions are cut to this many characters in the list.
constexpr size_t kDescriptionShown = 20;

// The first `count` characters of UTF-8 text, never cutting one in two; nothing when the text
// is not longer.
std::optional<std::string> CutToCharacters(const std::string& text, size_t count) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so a byte starts a character unless its top
    // two bits are 10.
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (!startsCharacter)
            continue;
        // The cut happens at the start of character number count+1. Worked example: for "héllo"
        // with count 2, this is reached at byte 3, giving "hé". A text of at most count characters
        // yields nullopt.
        if (characters == count)
            return text.substr(0, i);
        ++characters;
    }
    return std::nullopt;
}

}  // namespace

std::string CFileItem::GetIndexText() const {
    return std::to_string(m_index);
}

std::string CFileItem::GetSizeText() const {
    if (IsFolder() == 1)
        return kNoText;
    // A negative size is treated as 0. The KB figure rounds up: 1 byte shows 1 KB, 1025 bytes show
    // 2 KB, and 0 shows 0 KB.
    const int64_t bytes = std::max<int64_t>(FileSizeByStat(m_path), 0);
    return FillPlaceholders(UiString(62147, "%s KB"), {FormatThousands((bytes + 1023) / 1024)});
}

std::string CFileItem::GetModifiedText() const {
    struct stat status;
    if (m_path.empty() || stat(m_path.c_str(), &status) != 0)
        return " ";  // a file that is gone
    const std::string text = FormatListTime(status.st_mtime);
    return text.empty() ? std::string(kNoText) : text;
}

// Asks for both times at once, so the fallback to the modification time needs no second call.
time_t CFileItem::GetCreatedTime() const {
    struct statx status;
    if (m_path.empty() ||
        statx(AT_FDCWD, m_path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0)
        return 0;
    // Some file systems keep no creation time; the last change of the contents is the nearest.
    if (status.stx_mask & STATX_BTIME)
        return static_cast<time_t>(status.stx_btime.tv_sec);
    return static_cast<time_t>(status.stx_mtime.tv_sec);
}

std::string CFileItem::GetCreatedText() const {
    struct stat status;
    // The stat call only confirms the file exists. The time itself comes from a separate statx in
    // GetCreatedTime, which returns 0 if the file vanishes in between.
    if (m_path.empty() || stat(m_path.c_str(), &status) != 0)
        return kNoText;
    const std::string text = FormatListTime(GetCreatedTime());
    return text.empty() ? std::string(kNoText) : text;
}

std::string CFileItem::GetPropertiesText() const {
    if (!IsPhoto())
        return kNoText;
    std::string text = kNoText;
    // A TIFF's text comes from GetTiffInfoText, which writes into text. Any other photo is read as
    // a JPEG, and only its width and height are used.
    if (IsTiffPath(m_path)) {
        GetTiffInfoText(m_path, text);
        return text;
    }
    UINT width = 0, height = 0;
    CSilentSink sink;
    if (!ReadJpegSize(m_path, width, height, sink))
        return text;
    return JpegPropertiesText(width, height);
}

std::string CFileItem::GetDescriptionText() {
    // Music, folders and videos never get a description, and m_description then keeps whatever an
    // earlier call read.
    if (m_category == kCategoryMusic || IsFolder() == 1 ||
        IsVideoFile(GetFileExtension(m_path), TRUE)) {
        return kNoText;
    }
    // The field is cleared first, so GetDescription never returns the text of an earlier read when
    // this one fails.
    m_description.clear();
    if (!ReadPhotoDescription(m_path, m_description) || m_description.empty()) {
        zel::RegisterOrganizerStrings();
        return LoadResString(zel::IDS_EDIT_DESCRIPTION_HINT);
    }
    const std::optional<std::string> head = CutToCharacters(m_description, kDescriptionShown);
    // Worked example: a 25-character description shows its first 20 characters followed by "...".
    // One of exactly 20 characters is shown whole.
    return head ? *head + "..." : m_description;
}

std::string CFileItem::GetPageFileText() const {
    return PageFileTextOf(m_path, m_category);
}

// Uses no item state, only its arguments, so it can run away from the item that owns the path.
// Folders, missing paths, other categories and a missing page all give kNoText.
std::string CFileItem::PageFileTextOf(const std::string& path, int category) {
    if ((category != kCategoryOrganizerPhotos && category != kCategoryProtectorPhotos) || FileAttrKind(path) != 0)
        return kNoText;
    std::string pagePath;
    if (!CompanionPagePath(path, pagePath) || FileAttrKind(pagePath) != 0)
        return kNoText;
    return GetFileName(pagePath);
}
