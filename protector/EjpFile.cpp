#include "protector/EjpFile.h"
#include "platform/RegularFile.h"
#include "protector/EjpNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

#include "core/account/KeyMaterial.h"
#include "platform/CaseFold.h"
#include "platform/ReplacementFile.h"
#include "platform/ShellFileOperation.h"
#include "platform/WriteBack.h"
#include "platform/ExtendedAttributes.h"
#include "protector/SpentForms.h"
#include "protector/WalkFlush.h"

namespace {

thread_local int t_failedErrno = 0;

// A failed call's code, its errno kept for LastEjpErrno: the clean-up on the way out (closing,
// removing the hidden file) may set errno again.
int Failed(int code) {
    t_failedErrno = errno;
    return code;
}

// A refusal by the file's contents: no call failed.
int Refused(int code) {
    t_failedErrno = 0;
    return code;
}

// Big blocks keep the system calls few; the stream is the same for any block size.
constexpr size_t kBlockSize = size_t{1} << 20;

// The block a file is read and enciphered through: the file's size, at least a header, at most
// kBlockSize, so a small file reads no further than it needs. Each thread keeps one block for
// all its files: made anew for every file, a megabyte was cleared and its pages found again
// each time, a good part of a walk's work.
std::span<uint8_t> CipherBlock(off_t fileSize) {
    thread_local const std::unique_ptr<uint8_t[]> block = std::make_unique_for_overwrite<uint8_t[]>(kBlockSize);
    return {block.get(), std::clamp(static_cast<size_t>(fileSize), EjpHeader::kSize, kBlockSize)};
}

// Closes the descriptor when the routine leaves.
class SourceFile {
public:
    explicit SourceFile(const std::string& path)
        : m_fd(platform::OpenRegularFile(path)) {
        // Looking at a file (is it an .ejp file?) and reading it to write its other form are no
        // use of the photo: its access time, which the other form takes over, stays the
        // user's. Only the owner may ask this; anyone else's reads count as the system likes.
        if (m_fd >= 0)
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NOATIME);
    }
    ~SourceFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // Reads until `length` bytes or the end of the file; -1 on a read error.
    ssize_t ReadFully(uint8_t* buffer, size_t length) {
        size_t total = 0;
        while (total < length) {
            const ssize_t got = ::read(m_fd, buffer + total, length - total);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (got == 0) break;
            total += static_cast<size_t>(got);
        }
        return static_cast<ssize_t>(total);
    }

    // Size, permission bits and times at the time of the call; false for anything but a
    // regular file. Taken before the first read, so the access time is the one the user had.
    bool Stat(off_t& size, unsigned& mode) {
        struct stat st;
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        size = st.st_size;
        mode = st.st_mode & 0777;
        m_times[0] = st.st_atim;
        m_times[1] = st.st_mtim;
        return true;
    }

    // Gives the file written from this one the access and modification times Stat found. A
    // file system that keeps no such times leaves the target's own: the bytes are what count.
    void CopyTimesTo(int targetFd) const { ::futimens(targetFd, m_times); }

    int Descriptor() const { return m_fd; }

private:
    int m_fd;
    struct timespec m_times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
};

// Enciphers the rest of the source into the target, starting with `pending` bytes already read.
// Answers the result code and adds the bytes read to `total`.
int CipherRest(SourceFile& source, platform::ReplacementFile& target, Rc4State& state,
               std::span<uint8_t> block, size_t pending, uint64_t& total) {
    for (;;) {
        Rc4Crypt(block.data(), pending, state);
        if (!target.Write(block.data(), pending)) return Failed(kEjpCannotWrite);
        // Every target is flushed before it counts: its blocks start for the disk now, while
        // the next ones are enciphered, and the flush waits for the last ones only.
        platform::StartWriteBack(target.Descriptor());
        const ssize_t got = source.ReadFully(block.data(), block.size());
        if (got < 0) return Failed(kEjpCannotRead);
        if (got == 0) return kEjpDone;
        pending = static_cast<size_t>(got);
        total += pending;
    }
}

// While it is written the target is its owner's alone and writable: a user may set attributes
// only on a file it may write, and a half-written photo is nobody else's to read.
constexpr int kWritingMode = 0600;

// A target is written under a hidden name of the walk's (EjpNames.h): short, so that a photo
// whose other name just fits can be written, and marked, so that the start knows it for the
// walk's own.
platform::ReplacementOptions HiddenTargetOptions(const std::string& target, const CSpentForms* spent) {
    return {.mode = kWritingMode,
            .durable = false,
            .hiddenPrefix = WalkHiddenPrefix(std::filesystem::path(target).filename().string()),
            .nameKey = spent ? spent->NameKey() : 0};
}

// Hands over a target whose bytes are all written, with the source's extended attributes, then
// its mode and times; an attribute of the user's that cannot be carried fails the file, so the
// photo stays as it was rather than losing it.
int Complete(const SourceFile& in, unsigned mode, std::unique_ptr<platform::ReplacementFile> target,
             PendingTarget& pending) {
    const int fd = target->Descriptor();
    if (!CopyExtendedAttributes(in.Descriptor(), fd) || ::fchmod(fd, mode) != 0) return Failed(kEjpCannotKeep);
    in.CopyTimesTo(fd);
    pending = std::move(target);
    return kEjpDone;
}

// Creates the target's hidden file, over a kept old form when `spent` has one.
bool CreateTarget(platform::ReplacementFile& out, CSpentForms* spent, off_t size) {
    if (!out.Create()) return false;
    return !spent || spent->Reuse(out, static_cast<uint64_t>(size), kWritingMode) != CSpentForms::Reused::Failed;
}

// Writes the target whole under its hidden name into `pending`, not yet flushed.
int Encrypt(const std::string& source, const std::string& target, const Rc4Key& key,
            const EjpHeader& header, PendingTarget& pending, CSpentForms* spent) {
    SourceFile in(source);
    off_t size = 0;
    unsigned mode = 0;
    if (!in.IsOpen() || !in.Stat(size, mode)) return Failed(kEjpCannotRead);

    const std::span<uint8_t> block = CipherBlock(size);
    const ssize_t first = in.ReadFully(block.data(), EjpHeader::kSize);
    if (first < 0) return Failed(kEjpCannotRead);
    if (static_cast<size_t>(first) == EjpHeader::kSize &&
        std::equal(header.magic.begin(), header.magic.end(), block.begin()))
        return Refused(kEjpMagicMismatch);

    auto made = std::make_unique<platform::ReplacementFile>(target, HiddenTargetOptions(target, spent));
    platform::ReplacementFile& out = *made;
    if (!CreateTarget(out, spent, size + static_cast<off_t>(EjpHeader::kSize))) return Failed(kEjpCannotWrite);
    // Even an empty source gets its header, so every .ejp written here can be checked and
    // decrypted again.
    const EjpHeader::Bytes headerBytes = header.ToBytes();
    if (!out.Write(headerBytes.data(), headerBytes.size())) return Failed(kEjpCannotWrite);

    Rc4State state;
    Rc4Init(key.data(), key.size(), state);
    uint64_t total = static_cast<uint64_t>(first);
    const int result = CipherRest(in, out, state, block, static_cast<size_t>(first), total);
    if (result != kEjpDone) return result;
    // A source that changed its length while it was read would give a file that is not it.
    if (total != static_cast<uint64_t>(size)) return Refused(kEjpCannotRead);
    return Complete(in, mode, std::move(made), pending);
}

int Decrypt(const std::string& source, const std::string& target, const Rc4Key& key,
            const EjpHeader& expected, bool check, PendingTarget& pending, CSpentForms* spent) {
    SourceFile in(source);
    off_t size = 0;
    unsigned mode = 0;
    if (!in.IsOpen() || !in.Stat(size, mode)) return Failed(kEjpCannotRead);

    EjpHeader::Bytes headerBytes{};
    const ssize_t got = in.ReadFully(headerBytes.data(), headerBytes.size());
    if (got < 0) return Failed(kEjpCannotRead);
    // A file too short for its header is no .ejp file: it never decrypts to an empty success.
    if (static_cast<size_t>(got) < EjpHeader::kSize) return Refused(kEjpMagicMismatch);
    const EjpHeader header = EjpHeader::FromBytes(headerBytes);
    if (header.magic != expected.magic) return Refused(kEjpMagicMismatch);
    if (check && header.version != expected.version) return Refused(kEjpVersionMismatch);
    if (check && header.check != expected.check) return Refused(kEjpCheckMismatch);

    auto made = std::make_unique<platform::ReplacementFile>(target, HiddenTargetOptions(target, spent));
    platform::ReplacementFile& out = *made;
    if (!CreateTarget(out, spent, size - static_cast<off_t>(EjpHeader::kSize))) return Failed(kEjpCannotWrite);
    Rc4State state;
    Rc4Init(key.data(), key.size(), state);
    const std::span<uint8_t> block = CipherBlock(size);
    uint64_t total = EjpHeader::kSize;
    const int result = CipherRest(in, out, state, block, 0, total);
    if (result != kEjpDone) return result;
    if (total != static_cast<uint64_t>(size)) return Refused(kEjpCannotRead);
    return Complete(in, mode, std::move(made), pending);
}

// Puts a complete target on the disk, then gives it its name: a caller that removes the source
// next never leaves a name whose bytes never arrived.
int FlushAndCommit(platform::ReplacementFile& target) {
    if (!FlushWalkFiles({target.Descriptor()})) return Failed(kEjpCannotWrite);
    return target.Commit() ? kEjpDone : Failed(kEjpCannotWrite);
}

}  // namespace

int LastEjpErrno() { return t_failedErrno; }

Rc4Key MakeFileKey(std::string_view userName, std::string_view password) {
    const FileKeyBuffer text = BuildFileKey(userName, password);
    // The key is the text up to its NUL, zeros after it.
    Rc4Key key{};
    const auto end = std::find(text.begin(), text.begin() + key.size(), 0);
    std::copy(text.begin(), end, key.begin());
    return key;
}

int EncryptFileToPending(const std::string& source, const std::string& target, const Rc4Key& key,
                         const EjpHeader& header, PendingTarget& pending, CSpentForms* spent) {
    return Encrypt(source, target, key, header, pending, spent);
}

int DecryptFileToPending(const std::string& source, const std::string& target, const Rc4Key& key,
                         const EjpHeader& expected, bool check, PendingTarget& pending,
                         CSpentForms* spent) {
    return Decrypt(source, target, key, expected, check, pending, spent);
}

int EncryptFileWithHeader(const std::string& source, const std::string& target, const Rc4Key& key,
                          const EjpHeader& header) {
    PendingTarget pending;
    const int result = Encrypt(source, target, key, header, pending, nullptr);
    return result == kEjpDone ? FlushAndCommit(*pending) : result;
}

int DecryptFileWithHeader(const std::string& source, const std::string& target, const Rc4Key& key,
                          const EjpHeader& expected, bool check) {
    PendingTarget pending;
    const int result = Decrypt(source, target, key, expected, check, pending, nullptr);
    return result == kEjpDone ? FlushAndCommit(*pending) : result;
}

std::string CommitUnderFreeName(platform::ReplacementFile& target, const std::string& name, int* error) {
    const std::filesystem::path path(name);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    std::string candidate = name;
    // Another file may take a free name between the look and the rename: then look again.
    constexpr int kLooks = 8;
    for (int look = 0; look < kLooks; ++look) {
        const int failed = target.CommitWithoutReplacing(candidate);
        if (failed == 0) return candidate;
        if (failed != EEXIST) {
            if (error) *error = failed;
            return {};
        }
        candidate = (path.parent_path() / platform::CollisionFreeName(folder, path.filename().string())).string();
    }
    target.Discard();
    if (error) *error = EEXIST;
    return {};
}

bool IsProtectedFile(const std::string& path) {
    constexpr std::string_view kExtension = ".ejp";
    if (path.size() < kExtension.size() ||
        !platform::EqualsNoCase(std::string_view(path).substr(path.size() - kExtension.size()),
                                kExtension))
        return false;
    SourceFile in(path);
    if (!in.IsOpen()) return false;
    char head[EjpHeader::kSize + 1] = {};
    if (in.ReadFully(reinterpret_cast<uint8_t*>(head), EjpHeader::kSize) < 0) return false;
    return platform::EqualsNoCase(std::string_view(head, strnlen(head, EjpHeader::kSize)), "EPG");
}
