/*
 * Converts the FILESANDPOS record between its fields and its fixed byte layout. It stores the
 * record in an ini file as one private-profile structure and loads it back from there. It also
 * judges whether a record's paths may be handed over. ToBytes and FromBytes share the offsets
 * below, and the ini functions only wrap them.
 */
#include "core/formats/FilesAndPos.h"

#include "core/files/PathUtils.h"
#include "core/image/PageFileCompanions.h"
#include "platform/ByteOrder.h"
#include "platform/CaseFold.h"
#include "platform/FixedText.h"
#include "platform/Profile.h"

#include <cstring>

namespace {

// The fields follow one another: page at 0, photo at 260, background at 520 and rectangle at 780;
// the assertion checks that 780 + 16 ends exactly at 796.
constexpr size_t kPageOffset = 0;
constexpr size_t kPhotoOffset = FilesAndPos::kPathSize;
constexpr size_t kBackgroundOffset = 2 * FilesAndPos::kPathSize;
constexpr size_t kRectOffset = FilesAndPos::kPhotoRectOffset;
static_assert(kRectOffset + 16 == FilesAndPos::kRecordSize);

// The NUL is searched for only within the field's 260 bytes, so a field filled to its end fails.
bool FieldIsTerminated(const uint8_t* field) {
    return std::memchr(field, 0, FilesAndPos::kPathSize) != nullptr;
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

}  // namespace

std::array<uint8_t, FilesAndPos::kRecordSize> FilesAndPos::ToBytes() const {
    std::array<uint8_t, kRecordSize> bytes{};
    fixedtext::Store(bytes.data() + kPageOffset, kPathSize, pagePath);
    fixedtext::Store(bytes.data() + kPhotoOffset, kPathSize, photoPath);
    fixedtext::Store(bytes.data() + kBackgroundOffset, kPathSize, backgroundPath);
    // Left, top, right, bottom as little-endian int32, read back in the same order by FromBytes.
    le::WriteS32(bytes.data() + kRectOffset, photoRect.left);
    le::WriteS32(bytes.data() + kRectOffset + 4, photoRect.top);
    le::WriteS32(bytes.data() + kRectOffset + 8, photoRect.right);
    le::WriteS32(bytes.data() + kRectOffset + 12, photoRect.bottom);
    return bytes;
}

std::optional<FilesAndPos> FilesAndPos::FromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != kRecordSize)
        return std::nullopt;
    const uint8_t* p = bytes.data();
    // Every path field is checked before any is loaded, so one unterminated field refuses the
    // whole record.
    for (size_t offset : {kPageOffset, kPhotoOffset, kBackgroundOffset}) {
        if (!FieldIsTerminated(p + offset))
            return std::nullopt;
    }
    FilesAndPos record;
    record.pagePath = fixedtext::Load(p + kPageOffset, kPathSize);
    record.photoPath = fixedtext::Load(p + kPhotoOffset, kPathSize);
    record.backgroundPath = fixedtext::Load(p + kBackgroundOffset, kPathSize);
    record.photoRect = RECT{le::ReadS32(p + kRectOffset), le::ReadS32(p + kRectOffset + 4),
                            le::ReadS32(p + kRectOffset + 8), le::ReadS32(p + kRectOffset + 12)};
    return record;
}

bool FilesAndPos::operator==(const FilesAndPos& other) const {
    // The rectangle is compared member by member.
    return pagePath == other.pagePath && photoPath == other.photoPath &&
           backgroundPath == other.backgroundPath && photoRect.left == other.photoRect.left &&
           photoRect.top == other.photoRect.top && photoRect.right == other.photoRect.right &&
           photoRect.bottom == other.photoRect.bottom;
}

bool WriteFilesAndPosIni(const std::string& iniPath, const FilesAndPos& record) {
    const auto bytes = record.ToBytes();
    return platform::WritePrivateProfileStruct(kFilesAndPosSection, kFilesAndPosKey, bytes.data(),
                                               bytes.size(), iniPath);
}

std::optional<FilesAndPos> ReadFilesAndPosIni(const std::string& iniPath) {
    std::array<uint8_t, FilesAndPos::kRecordSize> bytes{};
    // The buffer is exactly one record long; a failed read leaves nothing to decode.
    if (!platform::GetPrivateProfileStruct(kFilesAndPosSection, kFilesAndPosKey, bytes.data(),
                                           bytes.size(), iniPath))
        return std::nullopt;
    return FilesAndPos::FromBytes(bytes);
}

bool HasSafeHandOverPaths(const FilesAndPos& record) {
    if (!IsAbsolute(record.pagePath) || !IsAbsolute(record.backgroundPath))
        return false;
    // A page without photo needs ".x9k" in any case and a name longer than the extension:
    // "/a/.x9k" is refused, "/a/p.x9k" passes.
    if (record.photoPath.empty())
        return platform::EqualsNoCase(GetFileExtension(record.pagePath), ".x9k") &&
               GetFileName(record.pagePath).size() > 4;
    if (!IsAbsolute(record.photoPath))
        return false;
    std::string expected;
    // The page path must equal, byte for byte, the companion path computed from the photo, so a
    // record naming any other page file is refused.
    return CompanionPagePath(record.photoPath, expected) && expected == record.pagePath;
}
