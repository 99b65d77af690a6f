/*
 * Builds, writes and checks the album password record. MakePasswordBlock turns a password into the
 * fixed 40-byte block of two tag numbers and a hex digest. Both WriteAlbumPasswordRecord and
 * CheckAlbumPassword go through it, so a typed password matches only when it produces the same
 * bytes. The description follows the block, preceded by a signed length. Readers open the file
 * fresh, since ReadStoredBlock reads from the current position.
 */
#include "core/formats/AlbumPasswordFile.h"
#include "platform/RegularFile.h"

#include "core/account/KeyMaterial.h"
#include "core/account/Md5.h"
#include "core/files/DescriptorIo.h"
#include "platform/ByteOrder.h"
#include "platform/FixedText.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Reads the 40-byte block at the start of the file; false when the file is shorter.
bool ReadStoredBlock(int fd, uint8_t block[kAlbumPasswordBlockSize]) {
    return ReadFully(fd, block, kAlbumPasswordBlockSize) == static_cast<ssize_t>(kAlbumPasswordBlockSize);
}

}  // namespace

size_t MakePasswordBlock(std::string_view text, uint8_t out[kAlbumPasswordBlockSize]) {
    // The players salt a C string: the password ends at its first NUL.
    text = text.substr(0, text.find('\0'));
    // Applied after the NUL cut, so "abc" followed by a NUL and more counts as three bytes; the
    // limit is 260 - 56 - 1 = 203.
    if (text.size() > kAlbumPasswordMaxLength) return 0;
    const std::string salted = SaltAlbumPassword(text);
    le::Write32(out, kAlbumPasswordTag0);
    le::Write32(out + 4, kAlbumPasswordTag1);
    char hex[2 * Md5::kDigestSize + 1];
    Md5Hex(salted.data(), salted.size(), hex);
    // Only the 32 digits are copied; the extra byte of hex is not, so the block holds no
    // terminator.
    std::memcpy(out + 8, hex, 2 * Md5::kDigestSize);
    return kAlbumPasswordBlockSize;
}

bool WriteAlbumPasswordRecord(const std::string& path, std::string_view password,
                              std::string_view description) {
    std::vector<uint8_t> record(kAlbumPasswordBlockSize + 4);
    if (MakePasswordBlock(password, record.data()) != kAlbumPasswordBlockSize) return false;
    // The description is cut at a UTF-8 character boundary by FitUtf8 before its length is
    // written.
    const std::string_view shown = fixedtext::FitUtf8(description, kAlbumDescriptionMaxLength + 1);
    le::WriteS32(record.data() + kAlbumPasswordBlockSize, static_cast<int32_t>(shown.size()));
    record.insert(record.end(), shown.begin(), shown.end());

    // Mode 0600 limits a newly created file to its owner; an existing file is truncated.
    CUniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.IsValid()) return false;
    const bool ok = WriteFully(file.Get(), record.data(), record.size()) && file.Close();
    // A failed write or close removes the file, so no record missing part of its description
    // remains.
    if (!ok) unlink(path.c_str());
    return ok;
}

bool WriteAlbumPasswordFile(std::string& outPath, std::string_view password,
                            std::string_view description) {
    const std::optional<std::string> tempFolder = platform::TempFolder();
    if (!tempFolder) return false;
    const std::optional<std::string> path = platform::MakeUniqueTempFile(*tempFolder, "qiv_pwd");
    if (!path) return false;
    if (!WriteAlbumPasswordRecord(*path, password, description)) {
        unlink(path->c_str());
        return false;
    }
    outPath = *path;
    return true;
}

int CheckAlbumPassword(const std::string& path, std::string_view typed) {
    uint8_t expected[kAlbumPasswordBlockSize];
    // A typed password too long to salt gives 0 before the file is even opened.
    if (MakePasswordBlock(typed, expected) != kAlbumPasswordBlockSize) return 0;
    CUniqueFd file(platform::OpenRegularFile(path));
    uint8_t stored[kAlbumPasswordBlockSize];
    if (!file.IsValid() || !ReadStoredBlock(file.Get(), stored)) return 0;
    // All 40 bytes are compared, tag included, so a file with other tag numbers never matches.
    return std::memcmp(stored, expected, kAlbumPasswordBlockSize) == 0 ? 1 : 0;
}

bool HoldsAlbumPasswordBlock(const std::string& path) {
    CUniqueFd file(platform::OpenRegularFile(path));
    uint8_t stored[kAlbumPasswordBlockSize];
    if (!file.IsValid() || !ReadStoredBlock(file.Get(), stored)) return false;
    if (le::Read32(stored) != kAlbumPasswordTag0 || le::Read32(stored + 4) != kAlbumPasswordTag1) return false;
    for (size_t i = 8; i < kAlbumPasswordBlockSize; ++i) {
        const uint8_t c = stored[i];
        // Only the digits 0-9 and lower-case a-f pass; any other byte in the digest area fails the
        // check.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string ReadPasswordDescription(const std::string& path) {
    CUniqueFd file(platform::OpenRegularFile(path));
    uint8_t block[kAlbumPasswordBlockSize];
    uint8_t lengthField[4];
    if (!file.IsValid() || !ReadStoredBlock(file.Get(), block) ||
        ReadFully(file.Get(), lengthField, 4) != 4)
        return {};
    const int32_t length = le::ReadS32(lengthField);
    // Lengths outside 1..1024 give an empty string, and so does a file holding fewer bytes than
    // the length.
    if (length < 1 || length > kAlbumDescriptionMaxLength) return {};
    std::vector<uint8_t> text(static_cast<size_t>(length));
    if (ReadFully(file.Get(), text.data(), text.size()) != length) return {};
    return fixedtext::Load(text.data(), text.size());
}
