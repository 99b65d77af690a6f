/*
 * Writes an album package. Build copies the player program into a replacement file, appends the
 * optional language block, then lets AppendFiles copy each recorded entry and end with the
 * directory trailer; the file is committed only when every step succeeded. AddFile fills the fixed
 * entry table in order and records each file's base name and size, and AppendEntryData checks that
 * size again against the file it reopens. Entry offsets come from the output descriptor's current
 * position, so entries must be appended in table order to an output positioned at its end.
 * Failures leave a message in m_lastError, either through Failed or as a direct text.
 */
#include "core/formats/AlbumPackage.h"
#include "platform/RegularFile.h"

#include "core/files/DescriptorIo.h"
#include "core/files/SystemReason.h"
#include "platform/ByteOrder.h"
#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

// Cuts at the last slash or backslash, so "dir\a.jpg" and "dir/a.jpg" both give "a.jpg"; a path
// with neither is returned whole.
std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Copies from the descriptor's current position until ReadFully returns 0; a negative read or a
// failed write ends with false, keeping what was already written.
bool CopyStream(int from, int to) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t got = ReadFully(from, buffer.data(), buffer.size());
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteFully(to, buffer.data(), static_cast<size_t>(got))) return false;
    }
}

}  // namespace

CAlbumPackage::CAlbumPackage() { Clear(); }

// Resets every table slot, not just the first m_count, so names and paths from an earlier package
// never survive; the language is dropped too.
void CAlbumPackage::Clear() {
    for (AlbumPackageEntry& entry : m_entries) entry = AlbumPackageEntry{};
    m_count = 0;
    m_trailerLength = 0;
    m_language.reset();
}

bool CAlbumPackage::AddFile(const std::string& path) {
    if (m_count >= kAlbumPackageMaxEntries) return false;
    CUniqueFd file(platform::OpenRegularFile(path));
    struct stat info {};
    if (!file.IsValid() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Sizes are stored as 32 bits, so a file of 4 GiB or more is refused here instead of being
    // recorded with a cut size.
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX) return false;
    AlbumPackageEntry& entry = m_entries[m_count];
    entry.name = BaseName(path);
    entry.path = path;
    entry.size = static_cast<uint32_t>(info.st_size);
    // The offset stays 0 until AppendEntryData learns where the entry lands in the output.
    entry.offset = 0;
    ++m_count;
    return true;
}

int CAlbumPackage::Failed(int code, const std::string& what) {
    const std::string reason = SystemReasonText(errno);
    // With both parts this gives "what: reason", e.g. "/a/b.jpg: No such file or directory"; when
    // either is empty the two are joined without the separator, so an empty what yields the bare
    // system reason.
    m_lastError = what.empty() || reason.empty() ? what + reason : what + ": " + reason;
    return code;
}

int CAlbumPackage::Build(const std::string& playerPath, const std::string& outputPath,
                         ProgressCallback progress, void* value) {
    m_lastError.clear();
    if (m_count < 1) return kAlbumPackageEmpty;
    CUniqueFd player(platform::OpenRegularFile(playerPath));
    struct stat playerInfo {};
    if (!player.IsValid() || fstat(player.Get(), &playerInfo) != 0)
        return Failed(kAlbumPackageCopyFailed, playerPath);

    // The program is built under a hidden name beside the output and renamed into place only
    // when complete, so an old album program of that name survives a failed build intact.
    platform::ReplacementFile output(outputPath,
                                     {.mode = static_cast<int>(playerInfo.st_mode & 07777)});
    if (!output.Create()) return Failed(kAlbumPackageCopyFailed, "");
    // The player descriptor is freshly opened, so the copy starts at its first byte; the language
    // block and the entries follow it directly.
    if (!CopyStream(player.Get(), output.Descriptor())) return Failed(kAlbumPackageCopyFailed, "");
    // A language file too large to be one goes without the block; the archive still carries it.
    if (const std::optional<std::string> block = m_language ? AlbumPackageLanguageBlock(*m_language) : std::nullopt;
        block && !WriteFully(output.Descriptor(), block->data(), block->size()))
        return Failed(kAlbumPackageWriteFailed, "");
    const int result = AppendFiles(output.Descriptor(), progress, value);
    // Any code other than kAlbumPackageDone is passed on before Commit is reached.
    if (result != kAlbumPackageDone) return result;
    if (!output.Commit()) return Failed(kAlbumPackageWriteFailed, "");
    return kAlbumPackageDone;
}

int CAlbumPackage::AppendEntryData(int fd, AlbumPackageEntry& entry) {
    CUniqueFd source(platform::OpenRegularFile(entry.path));
    if (!source.IsValid()) return Failed(kAlbumPackageOpenFailed, entry.path);
    // The output's current end becomes the entry's absolute offset, e.g. a 300000-byte player with
    // no language block puts entry 0 at 300000.
    const off_t position = lseek(fd, 0, SEEK_CUR);
    // Offsets are 32-bit in the format: a package that would pass 4 GiB cannot be written.
    if (position < 0 || static_cast<uint64_t>(position) + entry.size > UINT32_MAX) {
        m_lastError = "the album is larger than an album program can hold (4 GB)";
        return kAlbumPackageWriteFailed;
    }
    entry.offset = static_cast<uint32_t>(position);

    // The directory promises the size recorded by AddFile; a file that changed since then is
    // an error, never an endless wait for bytes that will not come.
    struct stat info {};
    if (fstat(source.Get(), &info) != 0 || static_cast<uint64_t>(info.st_size) != entry.size) {
        m_lastError = entry.path + ": changed while it was packed";
        return kAlbumPackageWriteFailed;
    }
    std::vector<char> buffer(kCopyChunk);
    uint64_t remaining = entry.size;
    while (remaining > 0) {
        // Reads at most one chunk and never beyond the recorded size, so bytes a file gained later
        // are not copied.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining, buffer.size()));
        const ssize_t got = ReadFully(source.Get(), buffer.data(), want);
        if (got < 0) return Failed(kAlbumPackageWriteFailed, entry.path);
        // Zero from ReadFully means the file ended before the recorded size.
        if (got == 0) {
            m_lastError = entry.path + ": changed while it was packed";
            return kAlbumPackageWriteFailed;
        }
        if (!WriteFully(fd, buffer.data(), static_cast<size_t>(got))) return Failed(kAlbumPackageWriteFailed, "");
        remaining -= static_cast<uint64_t>(got);
    }
    char extra = 0;
    // A byte still readable after the recorded size means the file grew after the fstat check.
    if (ReadFully(source.Get(), &extra, 1) != 0) {
        m_lastError = entry.path + ": changed while it was packed";
        return kAlbumPackageWriteFailed;
    }
    return kAlbumPackageDone;
}

int CAlbumPackage::WriteDirectory(int fd) {
    // Builds the whole trailer in memory and writes it once. Each record is offset, size, name,
    // name length, with the length last so a reader walking back from the count meets it first.
    // Example: one entry "a.jpg" gives 4 + 4 + 5 + 4 = 17 bytes, plus 4 for the count and 10 for
    // the marker, 31 in all.
    std::vector<uint8_t> trailer;
    for (int i = 0; i < m_count; ++i) {
        const AlbumPackageEntry& entry = m_entries[i];
        uint8_t field[4];
        le::Write32(field, entry.offset);
        trailer.insert(trailer.end(), field, field + 4);
        le::Write32(field, entry.size);
        trailer.insert(trailer.end(), field, field + 4);
        trailer.insert(trailer.end(), entry.name.begin(), entry.name.end());
        le::Write32(field, static_cast<uint32_t>(entry.name.size()));
        trailer.insert(trailer.end(), field, field + 4);
    }
    uint8_t count[4];
    le::Write32(count, static_cast<uint32_t>(m_count));
    trailer.insert(trailer.end(), count, count + 4);
    trailer.insert(trailer.end(), kAlbumPackageMarker, kAlbumPackageMarker + kAlbumPackageMarkerLength);
    return WriteFully(fd, trailer.data(), trailer.size()) ? kAlbumPackageDone
                                                          : Failed(kAlbumPackageWriteFailed, "");
}

int CAlbumPackage::AppendFiles(int fd, ProgressCallback progress, void* value) {
    if (m_count < 1) return kAlbumPackageEmpty;
    for (int i = 0; i < m_count; ++i) {
        const int result = AppendEntryData(fd, m_entries[i]);
        if (result != kAlbumPackageDone) return result;
        // The callback runs after each entry's bytes are written, and receives the entry with its
        // offset now filled in.
        if (progress) progress(m_entries[i], value);
    }
    return WriteDirectory(fd);
}
