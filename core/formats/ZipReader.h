#pragma once
// Reading side of the suite's ZIP archives (album archives, skin archive, installation data).
// Archives may come from outside (an album received by mail), so every stored name is checked
// before it becomes a path, and extraction never writes outside the folder it was given.
// Failures are answered as false / -1; LastError() says why, for the log.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zip;

class CZipReader {
public:
    CZipReader() = default;
    ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    bool Open(const std::string& archivePath);
    void Close();
    bool IsOpen() const { return m_archive != nullptr; }
    // Exchanges the archives the two readers have open.
    void Swap(CZipReader& other) noexcept;
    // The password of encrypted entries (a protected album's archive); set after Open.
    bool SetPassword(const std::string& password);
    // Whether the entry's data is encrypted.
    bool IsEncryptedEntry(int64_t index) const;

    int64_t EntryCount() const;
    // The name as stored (UTF-8); empty for a bad index.
    std::string EntryName(int64_t index) const;
    // Uncompressed size; -1 for a bad index.
    int64_t EntrySize(int64_t index) const;
    bool IsFolderEntry(int64_t index) const;
    bool IsSymlinkEntry(int64_t index) const;

    // Index of the entry named exactly so ("/" and "\" alike); when there is none, of one whose
    // name differs only in case (archives made on Windows); -1 when there is neither.
    int64_t FindEntry(const std::string& name) const;

    // The entry's bytes; refuses entries larger than maxBytes before allocating anything.
    bool ReadEntry(int64_t index, std::string& bytes, uint64_t maxBytes = 256u << 20) const;

    // An entry's data as the archive stores it, with what unpacking it needs. Readers shared
    // between threads hold their lock only while this is read, and unpack it outside that lock.
    struct PackedEntry {
        std::string data;      // compressed (deflate) or stored bytes
        bool deflated = false;
        uint64_t size = 0;     // unpacked size the archive declares
        uint32_t crc = 0;
    };
    // False for a missing, encrypted, too large or otherwise packed entry (ReadEntry reads those).
    bool ReadPackedEntry(int64_t index, PackedEntry& entry, uint64_t maxBytes = 256u << 20) const;
    // The entry's bytes; false when the data does not unpack to exactly the declared size and CRC.
    static bool UnpackEntry(const PackedEntry& entry, std::string& bytes);

    // What an entry does when its name below the folder is taken already.
    enum class TakenName {
        Replace,  // a file there is written over: the folder is the caller's own
        Keep,     // whatever is there stays as it was, and the entry is skipped and named
    };

    // Writes the entry below folder under its stored relative name, creating the folders along
    // it. Refuses unsafe names, names too long for a path and symbolic links, and data beyond
    // the size the entry declares. A refused or failed entry leaves neither a partial file nor
    // a folder it made.
    bool ExtractEntry(int64_t index, const std::string& folder,
                      TakenName taken = TakenName::Replace) const;

    // Extracts every entry in order. Nothing is written when any name is unsafe or too long for
    // a path below folder, or when the entries together would take more than the folder's free
    // space or expand the archive past kMaxExpansionRatio times its size (beyond
    // kExpansionAllowance). onEntry, when given, is told each entry before it is written and may
    // answer false to stop.
    using EntryCallback = std::function<bool(int64_t index, const std::string& name)>;
    bool ExtractAll(const std::string& folder, const EntryCallback& onEntry = {},
                    TakenName taken = TakenName::Replace) const;
    // The entries skipped since the last ExtractAll began because their names were taken.
    const std::vector<std::string>& SkippedNames() const { return m_skippedNames; }

    const std::string& LastError() const { return m_lastError; }

    // What a small archive may always expand to, and how many times its own size a larger
    // expansion may reach. Photos hardly compress; text and flat pictures stay far below this.
    static constexpr uint64_t kExpansionAllowance = uint64_t{64} << 20;
    static constexpr uint64_t kMaxExpansionRatio = 200;

private:
    bool Fail(const std::string& text) const;
    // Checks the entry's whole name, then makes its folders below `folder` (listed in
    // madeFolders) and answers the path it is written to.
    // nameTaken tells a name (or a folder along it) that exists as something else.
    bool CheckExtractable(int64_t index, const std::string& folder, std::string& target,
                          std::vector<std::string>& madeFolders, bool& nameTaken) const;
    bool CopyEntryToFile(int64_t index, const std::string& target, TakenName taken,
                         bool& nameTaken) const;
    bool Skip(int64_t index) const;
    // False (with the reason) when `total` bytes may not be written below `folder`.
    bool CheckExpansion(uint64_t total, const std::string& folder) const;

    zip* m_archive = nullptr;
    uint64_t m_archiveSize = 0;
    mutable std::string m_lastError;
    mutable std::vector<std::string> m_skippedNames;
};
