/*
 * Keeps one process-wide log pointer that every note consults, and builds hidden names from a
 * prefix and six letters, random or derived from a key. Each maker goes through UnderFreshName,
 * which notes a candidate before making it, notes it gone when making fails, and tries the next
 * only when the name was taken. Create, link and rename differ only in the call that makes the
 * name; with no log set, notes answer 0 and making goes ahead.
 */
#include "platform/MarkedNameLog.h"
#include "platform/RenameWithoutReplacing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

namespace platform {
namespace {

// Atomic, so a note on one thread sees either no log or a whole pointer stored on another.
std::atomic<IMarkedNameLog*> g_log{nullptr};

// Only the last component is tested, so a marked folder higher up does not count.
bool Marked(const std::string& path) {
    return HasReplacementMark(std::filesystem::path(path).filename().string());
}

// sizeof kLetters - 1 leaves out the NUL: 62 symbols.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kUniqueLetters = 6;

// splitmix64: each bit of the outcome hangs on every bit of the input.
uint64_t Mix(uint64_t value) {
    value += 0x9e3779b97f4a7c15u;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9u;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebu;
    return value ^ (value >> 31);
}

std::string CandidateName(const std::string& folder, const std::string& prefix, uint64_t key, int attempt) {
    // One generator per thread, seeded once, so threads share no state.
    static thread_local std::mt19937 random{std::random_device{}()};
    std::string name = prefix;
    // Key 0 stands for no key, which is why NewNameKey never answers it.
    if (key != 0) {
        name += KeyedLetters(key, prefix, attempt);
    } else {
        for (size_t i = 0; i < kUniqueLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    }
    if (folder.empty()) return name;
    // Both "a" and "a/" as folder give "a/<name>".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Tries fresh names until `make` takes one or fails for another reason than a taken name. A name
// found taken is noted gone at once: the file under it is not ours.
template <typename Make>
int UnderFreshName(const std::string& folder, const std::string& prefix, std::string& path, uint64_t key,
                   Make make) {
    // With a key, the attempt number changes the letters, so each retry is a different name.
    for (int attempt = 0; attempt < kMarkedNameAttempts; ++attempt) {
        const std::string candidate = CandidateName(folder, prefix, key, attempt);
        // A name whose note did not reach the disk is never made: a power cut would leave it
        // beside the photo with nothing to tell it from the user's.
        if (const int error = NoteMarkedName(candidate); error != 0) {
            // Nothing was made; the caller sees the note's errno.
            errno = error;
            return -1;
        }
        const int result = make(candidate);
        if (result >= 0) {
            path = candidate;
            return result;
        }
        // Saved first, as NoteMarkedNameGone may overwrite errno.
        const int error = errno;
        // Noted gone on every failure, since the note was taken before making.
        NoteMarkedNameGone(candidate);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    // All kMarkedNameAttempts candidates were taken.
    errno = EEXIST;
    return -1;
}

}  // namespace

bool HasReplacementMark(const std::string& fileName) {
    for (const std::string_view prefix : {kTurnHiddenPrefix, kCopyHiddenPrefix, kSaveHiddenPrefix}) {
        // For example ".mnemora-copy-" is 14 characters, so only 20-character names can match.
        if (fileName.size() != prefix.size() + 6 || !fileName.starts_with(prefix))
            continue;
        return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(prefix.size()), fileName.end(),
                           [](unsigned char c) { return std::isalnum(c) != 0; });
    }
    return false;
}

uint64_t NewNameKey() {
    std::random_device random;
    uint64_t key = 0;
    while (key == 0) key = (static_cast<uint64_t>(random()) << 32) ^ random();
    return key;
}

int NoteNameKey(uint64_t key) {
    IMarkedNameLog* log = g_log.load();
    // Without a log, 0 lets the writer go ahead.
    return log ? log->NotingKey(key) : 0;
}

void NoteNameKeyGone(uint64_t key) {
    if (IMarkedNameLog* log = g_log.load())
        log->KeyGone(key);
}

std::string KeyedLetters(uint64_t key, const std::string& prefix, int attempt) {
    // Mixing the attempt before the key and folding in each prefix byte gives other letters for
    // each attempt and prefix under one key.
    uint64_t value = Mix(key ^ Mix(static_cast<uint64_t>(attempt)));
    for (const unsigned char byte : prefix) value = Mix(value ^ byte);
    std::string letters;
    // Six base-62 digits of the mixed value, lowest first.
    for (size_t i = 0; i < kUniqueLetters; ++i, value /= sizeof kLetters - 1)
        letters += kLetters[value % (sizeof kLetters - 1)];
    return letters;
}

bool IsKeyedName(const std::string& fileName, uint64_t key) {
    if (fileName.size() <= kUniqueLetters)
        return false;
    // ".mnemora-turn-Ab12Cd" splits into ".mnemora-turn-" and "Ab12Cd"; every attempt's letters
    // are compared.
    const std::string prefix = fileName.substr(0, fileName.size() - kUniqueLetters);
    const std::string letters = fileName.substr(prefix.size());
    for (int attempt = 0; attempt < kMarkedNameAttempts; ++attempt)
        if (KeyedLetters(key, prefix, attempt) == letters)
            return true;
    return false;
}

void SetMarkedNameLog(IMarkedNameLog* log) { g_log.store(log); }

int NoteMarkedName(const std::string& path) {
    // Unmarked names are not noted and answer 0.
    if (IMarkedNameLog* log = g_log.load(); log && Marked(path))
        return log->Noting(path);
    return 0;
}

void NoteMarkedNameGone(const std::string& path) {
    if (IMarkedNameLog* log = g_log.load(); log && Marked(path))
        log->Gone(path);
}

int CreateMarkedFile(const std::string& folder, const std::string& prefix, std::string& path, uint64_t key) {
    return UnderFreshName(folder, prefix, path, key, [](const std::string& candidate) {
        // O_EXCL makes a taken name fail with EEXIST, which moves on to the next candidate.
        return ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
}

int LinkUnderMarkedName(int fd, const std::string& folder, const std::string& prefix, std::string& path,
                        uint64_t key) {
    // Linking this path with AT_SYMLINK_FOLLOW links the open file itself rather than the fd
    // entry.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int linked = UnderFreshName(folder, prefix, path, key, [&](const std::string& candidate) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    });
    return linked == 0 ? 0 : errno;
}

int RenameUnderMarkedName(const std::string& from, const std::string& folder, const std::string& prefix,
                          std::string& path, uint64_t key) {
    const int renamed = UnderFreshName(folder, prefix, path, key, [&](const std::string& candidate) {
        // The errno is set so UnderFreshName's EEXIST test applies to the rename too.
        const int error = RenameWithoutReplacing(from, candidate);
        errno = error;
        return error == 0 ? 0 : -1;
    });
    return renamed == 0 ? 0 : errno;
}

}  // namespace platform
