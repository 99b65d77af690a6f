#pragma once
// Writing side of the suite's ZIP archives. Entries are named by the caller (relative names,
// stored with "/"); an entry added under a name that an entry already has ("/" and "\" alike)
// replaces it. Names are bytes: "Pic.jpg" and "pic.jpg" are two files, so they are two entries. Data is streamed from the files when the
// archive is closed (deflate, level 0 stores), so Close() is where most failures show; the
// archive file is replaced only when Close() succeeds. ZIP64 is used where sizes or the entry
// count need it. Failures are answered as false; LastError() says why.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct zip;

class CZipWriter {
public:
    CZipWriter() = default;
    ~CZipWriter();  // discards what was not closed
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // A new, empty archive at path (an existing file there is replaced on Close).
    bool Create(const std::string& archivePath);
    // The archive at path, or a new one when there is no file there.
    bool Open(const std::string& archivePath);
    // Writes the archive; false when any entry could not be written (the old file then stays).
    bool Close();
    // Drops every change.
    void Discard();
    bool IsOpen() const { return m_archive != nullptr; }

    int64_t EntryCount() const;  // entries the archive will hold
    bool HasEntry(const std::string& entryName) const;
    bool DeleteEntry(const std::string& entryName);

    // Adds the file at filePath as entryName at level 0..9, replacing an entry of that name.
    bool AddFile(const std::string& filePath, const std::string& entryName, int level = 9);
    bool AddBuffer(const std::string& bytes, const std::string& entryName, int level = 9);

    // Encrypts every entry added from now on with the password (WinZip AES-256); an empty
    // password adds them in the clear again. False when this libzip cannot encrypt so.
    bool SetEntryPassword(const std::string& password);
    static bool CanEncryptEntries();

    // Adds every file below baseFolder/relativeFolder under its path relative to baseFolder
    // (relativeFolder "" adds all of baseFolder). A folder's files come before its sub-folders,
    // each sorted by name; linked folders are not entered. beforeFile, when given, is asked
    // with the file's path and entry name and may answer false to leave that file out. Answers
    // false when the folder cannot be read or a file could not be added (the rest still is).
    using FileFilter = std::function<bool(const std::string& filePath, const std::string& entryName)>;
    bool AddTree(const std::string& baseFolder, const std::string& relativeFolder, int level = 9,
                 const FileFilter& beforeFile = {});

    const std::string& LastError() const { return m_lastError; }

private:
    bool Fail(const std::string& text);
    bool OpenWithFlags(const std::string& archivePath, int flags);
    bool AddSource(struct zip_source* source, const std::string& entryName, int level);
    void IndexEntries();

    zip* m_archive = nullptr;
    std::unordered_map<std::string, uint64_t> m_entryByName;
    std::string m_entryPassword;
    std::string m_lastError;
};
