#pragma once
// FILESANDPOS: the record with which ZELapp hands an album page to the image editor. It travels
// in a temporary ini file as a private-profile structure (section "FILESANDPOS", key "Key"),
// 796 bytes little-endian: page path, photo path and background path (260 bytes each,
// NUL-terminated) and the photo's rectangle on the page as four int32.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/wintypes.h"

struct FilesAndPos {
    static constexpr size_t kRecordSize = 796;
    static constexpr size_t kPathSize = 260;
    static constexpr size_t kPhotoRectOffset = 3 * kPathSize;
    // Where ZELapp always places the photo on the 978 x 622 page.
    static constexpr RECT kPagePhotoRect{170, 39, 898, 585};

    std::string pagePath;        // the album page file to edit or create
    std::string photoPath;       // the photo to place; empty for a page without photo
    std::string backgroundPath;  // the background picture (a BMP file whatever its name)
    RECT photoRect{};            // in page pixels

    std::array<uint8_t, kRecordSize> ToBytes() const;
    // Nothing unless exactly kRecordSize bytes whose three path fields each end in a NUL: a path
    // cut at the field's end is not the path that was meant.
    static std::optional<FilesAndPos> FromBytes(std::span<const uint8_t> bytes);

    bool operator==(const FilesAndPos& other) const;
};

constexpr const char* kFilesAndPosSection = "FILESANDPOS";
constexpr const char* kFilesAndPosKey = "Key";

// Writes the record into the ini file (created when missing); false when it could not.
bool WriteFilesAndPosIni(const std::string& iniPath, const FilesAndPos& record);
// Reads the record from the ini file; nothing when the file, the key or a valid record is missing.
std::optional<FilesAndPos> ReadFilesAndPosIni(const std::string& iniPath);

// The record comes from another process's file, so its paths decide what the editor may write
// and delete. Accepted only when the page and background paths are absolute (the photo path too,
// when given), and the page file is the photo's album page file beside it (or, for a page
// without photo, a ".x9k" file).
bool HasSafeHandOverPaths(const FilesAndPos& record);
