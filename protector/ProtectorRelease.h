#pragma once
// Deciphering the whole Photo Protector folder for good, before the program is removed: either
// every enciphered photo comes back or the caller learns which could not, before anything else
// is deleted. It checks first, deciphers after: a file of another account, a damaged file or a
// drive without room for the plain copies stops it before a single file is touched.

#include <cstdint>
#include <string>
#include <vector>

class AccountRecord;
class QObject;

struct ProtectorRelease {
    bool noRoom = false;                // the drive lacks room for the plain copies
    uint64_t bytesNeeded = 0;
    std::vector<std::string> failed;    // files that cannot be (or were not) deciphered
    int deciphered = 0;
    bool Complete() const { return !noRoom && failed.empty(); }
};

// The .ejp files below `folder` (links never followed) with the account's held password; each
// handled file is a step of the progress window (may be null).
ProtectorRelease ReleaseProtectorFolder(const AccountRecord& account, const std::string& folder,
                                        QObject* progressWindow);
