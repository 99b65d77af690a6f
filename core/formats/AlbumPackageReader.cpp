// The reading side of CAlbumPackage: what the players do with their own program file.

#include "core/formats/AlbumPackage.h"
#include "platform/RegularFile.h"

#include "core/files/DescriptorIo.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// Names are base names of at most 259 bytes; a longer one means a damaged directory.
constexpr uint32_t kMaxNameLength = 999;

bool ReadU32At(int fd, off_t offset, uint32_t& value) {
    uint8_t field[4];
    if (offset < 0 || !ReadExactlyAt(fd, field, 4, offset)) return false;
    value = le::Read32(field);
    return true;
}

}  // namespace

std::string GetModulePath() { return platform::ProgramPath(); }

bool IsSafePackageEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

int CAlbumPackage::ReadDirectory(const std::string& path) {
    Clear();
    CUniqueFd file(platform::OpenRegularFile(path));
    if (!file.IsValid()) return kAlbumPackageNoOwnFile;
    return ReadDirectoryFd(file.Get());
}

int CAlbumPackage::ExtractEntryFromFd(int packageFd, int index, const std::string& folder) {
    const int read = ReadDirectoryFd(packageFd);
    if (read != kAlbumPackageDone) return read;
    return CopyEntry(packageFd, index, folder);
}

int OpenOwnProgramFile() {
    // One descriptor of the running program itself: the file cannot be swapped for another
    // between reading the directory and copying the entries.
    return open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
}

int CAlbumPackage::ReadDirectoryFd(int fd) {
    Clear();
    struct CFdView {
        int fd;
        int Get() const { return fd; }
    } file{fd};
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) return kAlbumPackageNoOwnFile;
    const off_t end = info.st_size;

    char marker[kAlbumPackageMarkerLength];
    if (end < kAlbumPackageMarkerLength + 4 ||
        !ReadExactlyAt(file.Get(), marker, sizeof marker, end - kAlbumPackageMarkerLength) ||
        std::memcmp(marker, kAlbumPackageMarker, sizeof marker) != 0)
        return kAlbumPackageNoMarker;
    uint32_t count = 0;
    if (!ReadU32At(file.Get(), end - 14, count)) return kAlbumPackageNoMarker;
    if (count == 0) return kAlbumPackageEmpty;
    // More entries than the table holds cannot come from our writer: a damaged package.
    if (count > kAlbumPackageMaxEntries) return kAlbumPackageNoMarker;

    // Walk backwards from the count; every field must lie inside the file, before the count.
    off_t distance = 14;
    std::vector<AlbumPackageEntry> entries(count);
    for (int64_t i = static_cast<int64_t>(count) - 1; i >= 0; --i) {
        AlbumPackageEntry& entry = entries[static_cast<size_t>(i)];
        uint32_t nameLength = 0;
        if (!ReadU32At(file.Get(), end - distance - 4, nameLength) || nameLength > kMaxNameLength)
            return kAlbumPackageNoMarker;
        distance += static_cast<off_t>(nameLength) + 4;
        if (distance + 8 > end) return kAlbumPackageNoMarker;
        entry.name.resize(nameLength);
        if (!ReadExactlyAt(file.Get(), entry.name.data(), nameLength, end - distance) ||
            !IsSafePackageEntryName(entry.name) ||
            !ReadU32At(file.Get(), end - distance - 4, entry.size))
            return kAlbumPackageNoMarker;
        distance += 8;
        if (!ReadU32At(file.Get(), end - distance, entry.offset)) return kAlbumPackageNoMarker;
    }
    // Entry bytes lie between the start of the file and the first directory record.
    for (const AlbumPackageEntry& entry : entries) {
        if (static_cast<uint64_t>(entry.offset) + entry.size > static_cast<uint64_t>(end - distance))
            return kAlbumPackageNoMarker;
    }
    for (uint32_t i = 0; i < count; ++i) m_entries[i] = entries[i];
    m_count = static_cast<int32_t>(count);
    m_trailerLength = static_cast<int32_t>(distance);
    return kAlbumPackageDone;
}

int CAlbumPackage::ExtractEntry(int index, const std::string& folder) {
    CUniqueFd own(OpenOwnProgramFile());
    if (!own.IsValid()) return kAlbumPackageNoOwnFile;
    return ExtractEntryFromFd(own.Get(), index, folder);
}

int CAlbumPackage::ExtractEntryFrom(const std::string& packagePath, int index,
                                    const std::string& folder) {
    const int read = ReadDirectory(packagePath);
    if (read != kAlbumPackageDone) return read;
    CUniqueFd own(platform::OpenRegularFile(packagePath));
    if (!own.IsValid()) return kAlbumPackageOpenFailed;
    return CopyEntry(own.Get(), index, folder);
}

int CAlbumPackage::CopyEntry(int ownFd, int index, const std::string& folder) const {
    if (index < 0 || index >= m_count) return kAlbumPackageWriteFailed;
    const AlbumPackageEntry& entry = m_entries[index];
    if (!IsSafePackageEntryName(entry.name)) return kAlbumPackageWriteFailed;
    std::string target = folder;
    if (target.empty() || target.back() != '/') target += '/';
    target += entry.name;
    // O_NOFOLLOW: a link planted under the entry's name must not redirect the write.
    CUniqueFd output(open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!output.IsValid()) return kAlbumPackageWriteFailed;

    std::vector<char> buffer(kReadChunk);
    uint64_t remaining = entry.size;
    off_t position = entry.offset;
    bool ok = true;
    while (ok && remaining > 0) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining, buffer.size()));
        // A file cut short ends the copy with an error instead of waiting for the missing bytes.
        ok = ReadExactlyAt(ownFd, buffer.data(), want, position) &&
             WriteFully(output.Get(), buffer.data(), want);
        position += static_cast<off_t>(want);
        remaining -= want;
    }
    if (!output.Close()) ok = false;
    if (!ok) {
        unlink(target.c_str());
        return kAlbumPackageWriteFailed;
    }
    return kAlbumPackageDone;
}
