/*
 * Builds and reads the language block that sits right after the player program's image: a marker,
 * then two length-prefixed strings, id first and text second. The writer refuses strings beyond
 * the header limits. The reader enforces the same limits, checks every length against the file
 * size and reads only at explicit offsets.
 */
#include "core/formats/AlbumPackageLanguage.h"

#include "core/files/DescriptorIo.h"
#include "platform/ByteOrder.h"
#include "platform/ProgramImage.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

namespace {

void AppendU32(std::string& bytes, uint32_t value) {
    uint8_t field[4];
    le::Write32(field, value);
    bytes.append(reinterpret_cast<const char*>(field), 4);
}

// The length field at offset and the bytes it counts, no more than `limit` of them.
bool ReadCounted(int fd, uint64_t& offset, uint64_t fileSize, size_t limit, std::string& out) {
    uint8_t field[4];
    if (offset + 4 > fileSize || !ReadExactlyAt(fd, field, 4, static_cast<off_t>(offset)))
        return false;
    const uint32_t length = le::Read32(field);
    offset += 4;
    // offset + 4 was checked against fileSize, so fileSize - offset cannot wrap; the length must
    // fit both the limit and the bytes left.
    if (length > limit || length > fileSize - offset)
        return false;
    out.resize(length);
    if (length > 0 && !ReadExactlyAt(fd, out.data(), length, static_cast<off_t>(offset)))
        return false;
    // Leaves offset just past the counted bytes, where the next field starts.
    offset += length;
    return true;
}

}  // namespace

std::optional<std::string> AlbumPackageLanguageBlock(const AlbumPackageLanguage& language) {
    if (language.id.size() > kAlbumLanguageMaxId || language.text.size() > kAlbumLanguageMaxText)
        return std::nullopt;
    // Example: id "de" with a 100-byte text gives 10 + 4 + 2 + 4 + 100 = 120 bytes.
    std::string block(kAlbumLanguageMarker, kAlbumLanguageMarkerLength);
    AppendU32(block, static_cast<uint32_t>(language.id.size()));
    block += language.id;
    AppendU32(block, static_cast<uint32_t>(language.text.size()));
    block += language.text;
    return block;
}

std::optional<AlbumPackageLanguage> ReadAlbumPackageLanguage(int fd) {
    struct stat info {};
    const std::optional<uint64_t> imageEnd = platform::ElfImageEnd(fd);
    if (!imageEnd || fstat(fd, &info) != 0)
        return std::nullopt;
    const auto fileSize = static_cast<uint64_t>(info.st_size);
    uint64_t offset = *imageEnd;
    char marker[kAlbumLanguageMarkerLength];
    if (offset + sizeof marker > fileSize ||
        !ReadExactlyAt(fd, marker, sizeof marker, static_cast<off_t>(offset)) ||
        std::memcmp(marker, kAlbumLanguageMarker, sizeof marker) != 0)
        return std::nullopt;
    offset += sizeof marker;
    AlbumPackageLanguage language;
    if (!ReadCounted(fd, offset, fileSize, kAlbumLanguageMaxId, language.id) ||
        !ReadCounted(fd, offset, fileSize, kAlbumLanguageMaxText, language.text))
        return std::nullopt;
    return language;
}

bool HoldsMoreThanItsProgram(int fd) {
    struct stat info {};
    const std::optional<uint64_t> imageEnd = platform::ElfImageEnd(fd);
    // An image end that cannot be measured counts as holding more, so such a file is never taken
    // for a bare player.
    if (!imageEnd || fstat(fd, &info) != 0)
        return true;
    return static_cast<uint64_t>(info.st_size) > *imageEnd;
}
