/*
 * CZipReader keeps one libzip handle, opened read-only over a regular file's descriptor, plus that
 * file's size for the expansion limit. Entries are read whole into memory (ReadEntry), or as raw
 * packed bytes that the static UnpackEntry turns into data later without the handle. Extraction
 * runs from ExtractAll to ExtractEntry for each entry, and each entry goes through
 * CheckExtractable (name, length, folders) and then CopyEntryToFile. Every failure goes through
 * Fail into the mutable m_lastError, and entries skipped under TakenName::Keep are named in
 * m_skippedNames, so the const methods can still report. Open must succeed before anything else
 * answers more than false, -1 or empty.
 */
#include "core/formats/ZipReader.h"

#include <algorithm>

#include "core/files/DescriptorIo.h"
#include "core/formats/ZipEntryName.h"
#include "core/formats/ZipLibraryError.h"
#include "platform/FolderPrivacy.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// One copy step: ReadPackedEntry's growth step, CopyEntryToFile's buffer, and sixteen times this
// (1048560 bytes) for UnpackEntry's output.
constexpr size_t kZipCopyChunk = 65535;


// A name for the log: a hostile one can be thousands of bytes long.
std::string ShownName(const std::string& name) {
    // A 300-byte name is logged as its first 200 bytes followed by "...".
    constexpr size_t kShown = 200;
    return name.size() > kShown ? name.substr(0, kShown) + "..." : name;
}

// The extraction folder as the start of every path below it.
std::string ExtractionRoot(const std::string& folder) {
    // Trailing slashes go, so "/tmp/out//" becomes "/tmp/out"; the size > 1 test keeps "/" itself
    // as a root.
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// Whether the whole name can become a path below root: no part longer than the file system
// takes for a name, the whole path within the longest path a call takes. Checked before the
// first folder is made, so that a name too long is refused without leaving a folder of it.
bool FitsBelow(const std::string& root, const std::vector<std::string>& parts) {
    // pathconf answers -1 when the folder has no limit or cannot be asked, and NAME_MAX is used
    // then.
    const long nameLimit = pathconf(root.c_str(), _PC_NAME_MAX);
    const size_t longestName = nameLimit > 0 ? static_cast<size_t>(nameLimit) : NAME_MAX;
    // Counts one separator per part: root "/tmp/out" (8 bytes) with parts "a" and "bc" gives 8 + 2
    // + 3 = 13.
    size_t length = root.size();
    for (const std::string& part : parts) {
        if (part.size() > longestName) return false;
        length += 1 + part.size();
    }
    return length < PATH_MAX;  // PATH_MAX counts the terminating NUL
}

// Removes the folders an entry made, deepest first; a folder that holds anything stays.
void RemoveMadeFolders(const std::vector<std::string>& made) {
    // made lists folders shallowest first, so it is walked backwards; rmdir fails on any folder
    // that is not empty, which is what leaves such folders in place.
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

// Creates each folder along parts[0 .. count-1] below root, listing those it made in `made`.
// A part that exists as anything but a real folder (a symbolic link planted in the extraction
// folder, a file) is refused, and told in `taken`. A failure removes what this call made.
bool MakeFolders(const std::string& root, const std::vector<std::string>& parts, size_t count,
                 std::string& path, std::vector<std::string>& made, bool& taken) {
    // path always ends as root followed by every part up to count, which is what CheckExtractable
    // extends with the file name.
    path = root;
    made.clear();
    for (size_t i = 0; i < count; ++i) {
        const std::string parent = path;
        path += "/" + parts[i];
        struct stat info {};
        bool fine = true;
        // lstat does not follow a link, so a link to a folder counts as taken instead of being
        // entered.
        if (lstat(path.c_str(), &info) == 0) {
            fine = S_ISDIR(info.st_mode);
            taken = !fine;
        } else if (mkdir(path.c_str(), platform::NewModeIn(parent, 0777)) == 0) {
            made.push_back(path);
        } else {
            // An EEXIST here means the name appeared between the lstat and the mkdir, and the walk
            // goes on.
            fine = errno == EEXIST;
        }
        if (!fine) {
            RemoveMadeFolders(made);
            made.clear();
            return false;
        }
    }
    return true;
}

}  // namespace

CZipReader::~CZipReader() { Close(); }

// Always answers false, so callers can write return Fail(...); it is const because m_lastError is
// mutable.
bool CZipReader::Fail(const std::string& text) const {
    m_lastError = text;
    return false;
}

bool CZipReader::Open(const std::string& archivePath) {
    // Drops any archive this reader already holds, including when the new open then fails.
    Close();
    // A regular file only: a pipe under an archive's name would block the open for ever.
    const int fd = platform::OpenRegularFile(archivePath);
    if (fd < 0) return Fail(archivePath + ": " + std::strerror(errno));
    struct stat info {};
    // The size stays 0 when fstat fails, and CheckExpansion then refuses any total above
    // kExpansionAllowance, since total / 200 is above 0 from 200 bytes on.
    m_archiveSize = fstat(fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    int code = 0;
    // On success the archive holds the descriptor and Close releases it through zip_discard.
    m_archive = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (!m_archive) {
        // A failed zip_fdopen leaves the descriptor with the caller, so it is closed here.
        close(fd);
        return Fail(archivePath + ": " + ZipLibraryErrorText(code));
    }
    return true;
}

bool CZipReader::SetPassword(const std::string& password) {
    if (!m_archive) return Fail("archive not open");
    // An empty password is passed as nullptr, which clears the default password.
    if (zip_set_default_password(m_archive, password.empty() ? nullptr : password.c_str()) != 0)
        return Fail(zip_strerror(m_archive));
    return true;
}

bool CZipReader::IsEncryptedEntry(int64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A closed reader, a negative index or an entry libzip cannot stat all answer "not encrypted".
    if (!m_archive || index < 0 ||
        zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return false;
    return (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

void CZipReader::Swap(CZipReader& other) noexcept {
    std::swap(m_archive, other.m_archive);
    std::swap(m_archiveSize, other.m_archiveSize);
    m_lastError.swap(other.m_lastError);
}

void CZipReader::Close() {
    // zip_discard, not zip_close: a read-only archive has no changes to write.
    if (m_archive) zip_discard(m_archive);
    m_archive = nullptr;
}

int64_t CZipReader::EntryCount() const {
    return m_archive ? zip_get_num_entries(m_archive, 0) : 0;
}

std::string CZipReader::EntryName(int64_t index) const {
    if (!m_archive || index < 0 || index >= EntryCount()) return {};
    // ZIP_FL_ENC_GUESS has libzip give the name as UTF-8 whatever encoding it guesses was stored.
    const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    return name ? name : "";
}

int64_t CZipReader::EntrySize(int64_t index) const {
    if (!m_archive || index < 0 || index >= EntryCount()) return -1;
    zip_stat_t info;
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE))
        return -1;
    return static_cast<int64_t>(info.size);
}

bool CZipReader::IsFolderEntry(int64_t index) const {
    const std::string name = EntryName(index);
    // Decided by the stored name alone: a trailing "/" or "\" makes a folder entry whatever its
    // attributes say.
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

bool CZipReader::IsSymlinkEntry(int64_t index) const {
    if (!m_archive || index < 0 || index >= EntryCount()) return false;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_archive, static_cast<zip_uint64_t>(index), 0, &system,
                                         &attributes) != 0)
        return false;
    // Unix archives keep st_mode in the top 16 bits: attributes 0xA1FF0000 shift to 0xA1FF, masked
    // by S_IFMT to 0xA000, which is S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

int64_t CZipReader::FindEntry(const std::string& name) const {
    // The exact name first: "Pic.jpg" and "pic.jpg" may both be there and are two photos.
    const std::string exact = zipname::Normalize(name);
    const std::string folded = zipname::Fold(name);
    const int64_t count = EntryCount();
    // Holds only the first case-only match, and is answered only when no exact match turns up in
    // the whole pass.
    int64_t sameButCase = -1;
    for (int64_t i = 0; i < count; ++i) {
        const std::string stored = zipname::Normalize(EntryName(i));
        if (stored == exact) return i;
        if (sameButCase < 0 && zipname::Fold(stored) == folded) sameButCase = i;
    }
    // Looking up "PIC.JPG" among "Pic.jpg" (0) and "pic.jpg" (1) answers 0; looking up "pic.jpg"
    // answers 1 though 0 matched by case first.
    return sameButCase;
}

bool CZipReader::ReadEntry(int64_t index, std::string& bytes, uint64_t maxBytes) const {
    bytes.clear();
    const int64_t size = EntrySize(index);
    // EntrySize already answers -1 for a closed reader or a bad index, so this one test covers
    // them.
    if (size < 0) return Fail("no such entry");
    // Compares the declared size, before any byte is read or allocated.
    if (static_cast<uint64_t>(size) > maxBytes) return Fail(EntryName(index) + ": entry too large");
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return Fail(EntryName(index) + ": " + zip_strerror(m_archive));
    // The buffer grows with the bytes that arrive, never to the size the header claims first:
    // a damaged archive can claim far more than it holds.
    constexpr size_t kChunk = 64 * 1024;
    // For a declared 150 KiB the buffer grows to 64, 128 and then 150 KiB, each step only after
    // the previous one was filled.
    const size_t claimed = static_cast<size_t>(size);
    size_t done = 0;
    bool ok = true;
    while (done < claimed) {
        bytes.resize(done + std::min(kChunk, claimed - done));
        const zip_int64_t got = zip_fread(file, bytes.data() + done, bytes.size() - done);
        // A zero read before the declared size means the data is shorter than the header claims,
        // and counts as a failure.
        if (got <= 0) {
            ok = Fail(EntryName(index) + ": " + zip_file_strerror(file));
            break;
        }
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    // One more read lets libzip see the end of the data and check its CRC.
    char probe = 0;
    // The probe must read nothing: an extra byte, or a CRC mismatch reported as an error, both
    // fail the entry.
    if (ok && zip_fread(file, &probe, 1) != 0) ok = Fail(EntryName(index) + ": damaged entry");
    zip_fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

// Nothing is unpacked or CRC-checked here: this reads only the stored bytes, and UnpackEntry does
// the rest.
bool CZipReader::ReadPackedEntry(int64_t index, PackedEntry& entry, uint64_t maxBytes) const {
    entry = {};
    zip_stat_t info;
    zip_stat_init(&info);
    // zip_stat_init is called first because on a closed reader or bad index the stat is never
    // filled.
    if (!m_archive || index < 0 || zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &info) != 0)
        return Fail("no such entry");
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((info.valid & kNeeded) != kNeeded) return Fail("entry without sizes");
    // Entries are read with ZIP_FL_COMPRESSED, which gives the stored bytes without decrypting
    // them, so an encrypted entry would yield ciphertext.
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        return Fail("encrypted entry");
    // These are the only two methods UnpackEntry handles.
    if (info.comp_method != ZIP_CM_STORE && info.comp_method != ZIP_CM_DEFLATE) return Fail("packing method");
    if (info.size > maxBytes || info.comp_size > maxBytes) return Fail("entry too large");
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED);
    if (!file) return Fail(zip_strerror(m_archive));
    // Grown with the bytes that arrive, as ReadEntry does: a damaged header can claim anything.
    const size_t claimed = static_cast<size_t>(info.comp_size);
    size_t done = 0;
    while (done < claimed) {
        entry.data.resize(done + std::min(kZipCopyChunk, claimed - done));
        const zip_int64_t got = zip_fread(file, entry.data.data() + done, entry.data.size() - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    zip_fclose(file);
    // A short read is caught only by comparing with the declared packed size, as the loop stops on
    // the first zero or negative read.
    if (done != claimed) {
        entry = {};
        return Fail("damaged entry");
    }
    entry.deflated = info.comp_method == ZIP_CM_DEFLATE;
    entry.size = info.size;
    entry.crc = info.crc;
    return true;
}

// Static and free of the archive handle, so it can run after the reader's lock is released.
bool CZipReader::UnpackEntry(const PackedEntry& entry, std::string& bytes) {
    bytes.clear();
    if (!entry.deflated) {
        // Stored data is taken as it is and still has to pass the size and CRC check below.
        bytes = entry.data;
    } else {
        z_stream stream{};
        // A negative window size selects raw deflate with no zlib header, which is how ZIP stores
        // deflated data.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.data.data()));
        stream.avail_in = static_cast<uInt>(entry.data.size());
        // The output grows with what the data unpacks to, never past the declared size.
        int status = Z_OK;
        size_t done = 0;
        // If the stream ends before the declared size, status becomes Z_STREAM_END with done
        // short, and the size check below refuses it.
        while (status == Z_OK && done < entry.size) {
            bytes.resize(done + std::min<uint64_t>(kZipCopyChunk * 16, entry.size - done));
            stream.next_out = reinterpret_cast<Bytef*>(bytes.data() + done);
            stream.avail_out = static_cast<uInt>(bytes.size() - done);
            status = inflate(&stream, Z_NO_FLUSH);
            // done counts what inflate actually wrote, since it may fill less than the space
            // offered.
            done = bytes.size() - stream.avail_out;
        }
        // Nothing may follow the declared size.
        if (status == Z_OK && done == entry.size) {
            // Reached only when the declared size is filled and the stream has not ended; one more
            // byte decides which case it is.
            char probe = 0;
            stream.next_out = reinterpret_cast<Bytef*>(&probe);
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            // If inflate fills the probe byte, the data is longer than declared; otherwise it
            // should answer Z_STREAM_END.
            if (stream.avail_out == 0) status = Z_DATA_ERROR;
        }
        inflateEnd(&stream);
        bytes.resize(done);
        // Any other status, even Z_OK with the exact size, means the stream did not end where the
        // size says.
        if (status != Z_STREAM_END) {
            bytes.clear();
            return false;
        }
    }
    // The CRC covers the unpacked bytes, for stored and deflated entries alike.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    if (bytes.size() != entry.size || crc != entry.crc) {
        bytes.clear();
        return false;
    }
    return true;
}

// Order matters: name and length are checked before MakeFolders, so a refused name leaves no
// folder behind.
bool CZipReader::CheckExtractable(int64_t index, const std::string& folder, std::string& target,
                                  std::vector<std::string>& madeFolders, bool& nameTaken) const {
    const std::string name = EntryName(index);
    std::vector<std::string> parts;
    if (!zipname::SplitSafeEntryName(name, parts)) return Fail(name + ": unsafe entry name");
    if (IsSymlinkEntry(index)) return Fail(name + ": symbolic link entry refused");
    const std::string root = ExtractionRoot(folder);
    if (!FitsBelow(root, parts)) return Fail(ShownName(name) + ": entry name too long for a path");
    // For "a/b/c.jpg" the folders "a" and "a/b" are made and the last part is the file; for "a/b/"
    // every part is a folder.
    const size_t folderParts = IsFolderEntry(index) ? parts.size() : parts.size() - 1;
    if (!MakeFolders(root, parts, folderParts, target, madeFolders, nameTaken))
        return Fail(name + ": cannot create folder");
    // target then reads root/a/b/c.jpg; for a folder entry it stays the folder's own path.
    if (!IsFolderEntry(index)) target += "/" + parts.back();
    return true;
}

bool CZipReader::CopyEntryToFile(int64_t index, const std::string& target, TakenName taken,
                                 bool& nameTaken) const {
    zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return Fail(target + ": " + zip_strerror(m_archive));
    // O_NOFOLLOW: an existing link at the target must not redirect the write elsewhere. O_EXCL
    // makes the file ours alone, so that a failure below removes only what we wrote.
    const int onTaken = taken == TakenName::Keep ? O_EXCL : O_TRUNC;
    // The new file's mode is asked for its parent folder.
    const mode_t mode = platform::NewModeIn(std::filesystem::path(target).parent_path().string(), 0666);
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | onTaken | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        // Only EEXIST marks the name as taken, which under Keep turns the failure into a skip.
        nameTaken = errno == EEXIST;
        zip_fclose(file);
        return Fail(target + ": " + std::strerror(errno));
    }
    // The size the archive declares is all the entry may write, whatever its data expands to.
    const int64_t declared = EntrySize(index);
    // written counts bytes libzip handed out, checked before each chunk is written.
    uint64_t written = 0;
    std::vector<char> buffer(kZipCopyChunk);
    // Fail answers false, so ok starts false, with the reason stored, when the size is unknown.
    bool ok = declared >= 0 || Fail(target + ": no size");
    while (ok) {
        const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got < 0) {
            ok = Fail(target + ": " + zip_file_strerror(file));
            break;
        }
        written += static_cast<uint64_t>(got);
        // With 100000 declared and 65535-byte reads, the second read brings 131070 and is refused
        // before any of it is written.
        if (written > static_cast<uint64_t>(declared)) {
            ok = Fail(target + ": entry larger than it declares");
            break;
        }
        if (!WriteFully(fd, buffer.data(), static_cast<size_t>(got))) {
            ok = Fail(target + ": " + std::strerror(errno));
            break;
        }
    }
    zip_fclose(file);
    // A close error is reported only when nothing failed earlier, so the first reason is kept.
    if (close(fd) != 0 && ok) ok = Fail(target + ": " + std::strerror(errno));
    // Removes the partial file so a failed entry leaves nothing under its name.
    if (!ok) unlink(target.c_str());
    return ok;
}

bool CZipReader::CheckExpansion(uint64_t total, const std::string& folder) const {
    // Dividing the total avoids a product that could overflow: for a 1 MiB archive, 300 MiB (1.5
    // MiB after dividing by 200) is refused and 150 MiB (0.75 MiB) passes.
    if (total > kExpansionAllowance && total / kMaxExpansionRatio > m_archiveSize)
        return Fail("archive expands to " + std::to_string(total) + " bytes, too much for its size");
    // When statvfs fails the free-space test is left out; f_bavail counts the blocks an
    // unprivileged process may use.
    struct statvfs space {};
    if (statvfs(folder.c_str(), &space) == 0 &&
        total > static_cast<uint64_t>(space.f_bavail) * space.f_frsize)
        return Fail("archive expands to " + std::to_string(total) + " bytes, more than the free space");
    return true;
}

// Answers true, so ExtractEntry reports a skipped entry as done and ExtractAll goes on.
bool CZipReader::Skip(int64_t index) const {
    m_skippedNames.push_back(EntryName(index));
    return true;
}

bool CZipReader::ExtractEntry(int64_t index, const std::string& folder, TakenName taken) const {
    if (!m_archive || index < 0 || index >= EntryCount()) return Fail("no such entry");
    const int64_t size = EntrySize(index);
    if (size < 0) return Fail("no such entry");
    // Checks this entry's size alone, which also covers calls made outside ExtractAll.
    if (!CheckExpansion(static_cast<uint64_t>(size), folder)) return false;
    std::string target;
    std::vector<std::string> madeFolders;
    bool nameTaken = false;
    const bool keep = taken == TakenName::Keep;
    if (!CheckExtractable(index, folder, target, madeFolders, nameTaken))
        return keep && nameTaken ? Skip(index) : false;
    // A folder entry is complete once its folders exist.
    if (IsFolderEntry(index)) return true;
    if (CopyEntryToFile(index, target, taken, nameTaken)) return true;
    // Only folders this entry made and that are still empty go.
    RemoveMadeFolders(madeFolders);
    return keep && nameTaken ? Skip(index) : false;
}

// Two passes: the first checks every name, length and size and adds up the sizes before anything
// is written, the second extracts.
bool CZipReader::ExtractAll(const std::string& folder, const EntryCallback& onEntry,
                            TakenName taken) const {
    // Cleared even when no archive is open, so a failed call never shows an earlier run's skips.
    m_skippedNames.clear();
    if (!m_archive) return Fail("archive not open");
    const int64_t count = EntryCount();
    const std::string root = ExtractionRoot(folder);
    std::vector<std::string> parts;
    uint64_t total = 0;
    // Every entry is checked, and one bad name refuses the whole archive before a single file is
    // written.
    for (int64_t i = 0; i < count; ++i) {
        if (!zipname::SplitSafeEntryName(EntryName(i), parts) || IsSymlinkEntry(i))
            return Fail(EntryName(i) + ": unsafe entry, archive refused");
        if (!FitsBelow(root, parts))
            return Fail(ShownName(EntryName(i)) + ": entry name too long for a path, archive refused");
        const int64_t size = EntrySize(i);
        if (size < 0) return Fail(EntryName(i) + ": no size, archive refused");
        total += static_cast<uint64_t>(size);
        // An unsigned sum that wraps ends below its addend: (2^64 - 10) + 20 gives 10, which is
        // less than 20.
        if (total < static_cast<uint64_t>(size)) return Fail("archive expands past any size");
    }
    // The free-space and expansion tests see the sum of every entry.
    if (!CheckExpansion(total, folder)) return false;
    for (int64_t i = 0; i < count; ++i) {
        // Stopping by callback or failing on an entry leaves the entries before it extracted.
        if (onEntry && !onEntry(i, EntryName(i))) return Fail("extraction stopped");
        if (!ExtractEntry(i, folder, taken)) return false;
    }
    return true;
}
