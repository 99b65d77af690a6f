/*
 * Builds and recognises the names of a photo's two forms and of the hidden files a walk leaves
 * beside it. HasEjpExtension decides which form a path is in, and OtherFormName uses it to add or
 * strip ".ejp". WalkHiddenPrefix joins a dot, kWalkMark and WalkNameDigest of the plain name.
 * DigestOfWalkHiddenName checks a name against that layout and returns its digest, so clean-up can
 * match a leftover to its photo. NameCanTakeEjp tests the lengthened name against NAME_MAX.
 */
#include "protector/EjpNames.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/files/PathUtils.h"
#include "platform/CaseFold.h"

bool HasEjpExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".ejp";
    const size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no folder part
    // At least one byte of name must come before ".ejp": for "a/.ejp", nameStart is 2 and the size
    // is 6, so 6 <= 6 gives false.
    if (path.size() <= nameStart + kExtension.size())
        return false;
    return platform::EqualsNoCase(std::string_view(path).substr(path.size() - kExtension.size()), kExtension);
}

std::string EncryptedName(const std::string& path) { return path + ".ejp"; }

std::string DecryptedName(const std::string& ejpPath) {
    return ejpPath.substr(0, ejpPath.size() - GetFileExtension(ejpPath).size());
}

std::string OtherFormName(const std::string& path) {
    // The test ignores case, so "photo.EJP" also counts as the enciphered form and is passed to
    // DecryptedName.
    return HasEjpExtension(path) ? DecryptedName(path) : EncryptedName(path);
}

std::string WalkNameDigest(const std::string& fileName) {
    // FNV-1a: the same digest on every machine and in every version, as leftovers of one
    // version's walk are cleaned up by the next.
    uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char byte : fileName) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    }
    // Holds 16 hex digits and the closing zero; "%016llx" pads with zeros, so every digest is
    // exactly 16 digits long.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string WalkHiddenPrefix(const std::string& fileName) {
    return "." + std::string(kWalkMark) + WalkNameDigest(fileName) + "-";
}

std::string DigestOfWalkHiddenName(const std::string& fileName) {
    constexpr size_t kDigits = 16, kUniqueLetters = 6;
    const std::string start = "." + std::string(kWalkMark);
    const size_t digestAt = start.size();
    // ".ejpwalk-" is 9 bytes, so a current hidden name is 9 + 16 + 1 + 6 = 32 bytes; names in the
    // older ".<name>.ejpwalk-XXXXXX" layout fail here and give empty.
    if (fileName.size() != digestAt + kDigits + 1 + kUniqueLetters ||
        !fileName.starts_with(start) || fileName[digestAt + kDigits] != '-')
        return {};
    const std::string digest = fileName.substr(digestAt, kDigits);
    // Only lowercase letters count, matching the "%016llx" output.
    const auto isHex = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    };
    const auto isUnique = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (!std::all_of(digest.begin(), digest.end(), isHex) ||
        !std::all_of(fileName.end() - kUniqueLetters, fileName.end(), isUnique))
        return {};
    return digest;
}

bool NameCanTakeEjp(const std::string& path) {
    constexpr size_t kMostNameBytes = NAME_MAX;
    // A fixed limit; PlainLeftCause also asks the folder's own file system.
    return GetFileName(path).size() + std::string_view(".ejp").size() <= kMostNameBytes;
}
