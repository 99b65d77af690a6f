#pragma once
// The album backup: one folder of the Folder-Album, with everything below it, packed into one
// ZIP under the folder's own name. The Folder-Album backup runs it once for each working folder.
// The new archive is written beside the old one and takes its name only when complete, so a
// failed or interrupted backup never costs the user the previous one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// "<folder>/<name>.zip"; the folder is created, with its missing parents, when missing. False
// when there is no such folder afterwards.
bool MakeZipPath(const std::string& folder, std::string& zipPath, const std::string& name);

// The number of files below the folder (links not followed) and their summed size, in 64 bits.
struct FolderTotals {
    uint64_t files = 0;
    uint64_t bytes = 0;
};
FolderTotals CountFolderTotals(const std::string& folder);

// A backup needs the folder's bytes and some room for the archive's directory.
constexpr uint64_t kBackupSpareBytes = 200000;
// Free bytes must be greater than the need, never just as many.
bool BackupFits(uint64_t freeBytes, uint64_t folderBytes);


// One backup archive to make.
struct BackupZipJob {
    std::string source;   // the folder to pack
    std::string zipPath;  // the archive to write
    // When set, every file is packed enciphered as "<name>.ejp" through this call (plain file,
    // target .ejp); files already enciphered go in as they are. The logged-in Photo Protector
    // folder is never packed in the clear.
    std::function<bool(const std::string& plain, const std::string& ejp)> encipher;
    // Told each file before it is packed.
    std::function<void(const std::string& entryName)> progressStep;
};

struct BackupZipResult {
    bool written = false;                // the archive is complete under its name
    std::vector<std::string> failed;     // entries that could not be packed
    int enciphered = 0;                  // files packed as .ejp
};

// The worker's whole run. The old archive at zipPath is replaced only when `written`.
BackupZipResult BackupZipThread(const BackupZipJob& job);

// The warning for a file or folder that could not be packed.
std::string BackupFailText(const std::string& name);
