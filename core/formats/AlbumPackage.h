#pragma once
// The album package: a few files appended to a copy of a player program, followed by their
// directory, the entry count and the end marker "!QUOX_SFX!", so that the player finds its album
// by reading its own file from the end. ZELapp writes it, ZELCab and Pocketreel read it, so the
// layout below is fixed (all integers 32-bit little-endian):
//
//   player program | [language block] | entry 0 bytes | entry 1 bytes | ... |
//   per entry, in order: offset (absolute), size, name bytes (no NUL), name length |
//   count | "!QUOX_SFX!"
//
// The language block (AlbumPackageLanguage.h) is found from the front, where the player program
// ends; a reader of the directory alone never sees it, since every entry keeps its absolute
// offset.
//
// A package comes from outside when an album arrives by mail: the reader checks every count,
// offset and name length against the file, and every name before it becomes a path.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/formats/AlbumPackageLanguage.h"

// Result codes shared by writer and reader.
constexpr int kAlbumPackageNoOwnFile = 1000;    // reader: the file cannot be opened
constexpr int kAlbumPackageNoMarker = 1001;     // reader: no package, or a damaged one
constexpr int kAlbumPackageDone = 1002;
constexpr int kAlbumPackageCopyFailed = 1003;   // writer: the player program was not copied
constexpr int kAlbumPackageEmpty = 1004;        // writer: no entries; reader: count 0
constexpr int kAlbumPackageWriteFailed = 1005;  // writer: output error; reader: entry file not created
constexpr int kAlbumPackageOpenFailed = 1006;   // writer: entry source; reader: own file not reopened

constexpr int kAlbumPackageMaxEntries = 256;
constexpr char kAlbumPackageMarker[] = "!QUOX_SFX!";
constexpr int kAlbumPackageMarkerLength = 10;

struct AlbumPackageEntry {
    std::string name;  // base name, stored in the package
    std::string path;  // full source path, writer side only
    uint32_t size = 0;
    uint32_t offset = 0;  // absolute position in the package file

    std::string GetPath() const { return path; }
    std::string GetName() const { return name; }
};

class CAlbumPackage {
public:
    using ProgressCallback = void (*)(const AlbumPackageEntry& appended, void* value);

    CAlbumPackage();

    // Writer. AddFile records the file's base name and current length; false when the table is
    // full, the file cannot be read, or it is too large for the 32-bit format.
    bool AddFile(const std::string& path);
    // The language the player speaks before it opens the album (AlbumPackageLanguage.h): Build
    // writes it right behind the player program. None by default.
    void SetLanguage(std::optional<AlbumPackageLanguage> language) { m_language = std::move(language); }
    // Writes player program + package to outputPath. The file is built under a temporary name
    // beside it and renamed at the end, so a failure never leaves a half-written program there.
    int Build(const std::string& playerPath, const std::string& outputPath,
              ProgressCallback progress = nullptr, void* value = nullptr);
    // Appends the entries and the directory to fd, which is open for writing at its end.
    int AppendFiles(int fd, ProgressCallback progress = nullptr, void* value = nullptr);
    void Clear();

    // Reader.
    int ReadDirectory(const std::string& path);
    // The same from an open package file (read at explicit offsets; the position is unused).
    int ReadDirectoryFd(int fd);
    // Reads the directory of the open package file and copies entry index into folder.
    int ExtractEntryFromFd(int packageFd, int index, const std::string& folder);
    // Copies entry index of the running program's own file into folder.
    int ExtractEntry(int index, const std::string& folder);
    // The same from another package file (a player reads its own; tests and tools name one).
    int ExtractEntryFrom(const std::string& packagePath, int index, const std::string& folder);
    // Copies entry index of the open package file ownFd into folder, under the entry's name.
    int CopyEntry(int ownFd, int index, const std::string& folder) const;

    // Why the last Build failed, in the system's words ("No space left on device"); empty after
    // a build that succeeded or failed for a reason of its own code.
    const std::string& LastError() const { return m_lastError; }

    int Count() const { return m_count; }
    int TrailerLength() const { return m_trailerLength; }
    const AlbumPackageEntry& Entry(int index) const { return m_entries[index]; }

private:
    int AppendEntryData(int fd, AlbumPackageEntry& entry);
    int WriteDirectory(int fd);
    // Keeps the reason errno gives for a failure (of the file `what`, empty for the output) and
    // answers `code`.
    int Failed(int code, const std::string& what);

    AlbumPackageEntry m_entries[kAlbumPackageMaxEntries];
    std::optional<AlbumPackageLanguage> m_language;
    int32_t m_count = 0;
    int32_t m_trailerLength = 0;
    std::string m_lastError;
};

// Full path of the running program.
std::string GetModulePath();

// A read-only descriptor of the running program's own file (-1 when it cannot be opened); the
// players read their package through it alone.
int OpenOwnProgramFile();

// True for a name a package entry may have: it becomes a file name inside the extraction folder.
bool IsSafePackageEntryName(const std::string& name);
