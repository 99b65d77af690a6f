#pragma once
// The skin archive "bkimage2.dat" beside the program: every skin picture, page theme, page-turn
// sound and flip parameter file lives in this one ZIP. It is opened once for the run; an entry is
// extracted on demand into the scratch folder "qivbktmp" of the program folder and used from there.
//
// Entry names are relative paths; callers spell them with "\" or "/" and in any case
// ("BackPg\Snowy Day.jpg" finds "backpg/Snowy Day.jpg"). The UI thread and the output workers
// extract at the same time, so every extraction runs under one lock.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QImage>

struct zip;

class CSkinArchive {
public:
    static constexpr const char* kArchiveName = "bkimage2.dat";
    static constexpr const char* kScratchFolderName = "qivbktmp";

    explicit CSkinArchive(std::filesystem::path programFolder);
    ~CSkinArchive();
    CSkinArchive(const CSkinArchive&) = delete;
    CSkinArchive& operator=(const CSkinArchive&) = delete;

    // Closes any open archive, makes "bkimage2.dat" writable for its owner again and opens it.
    // False when it is missing or not a readable ZIP; the program then runs without skin.
    bool OpenSkinArchive();
    void CloseSkinArchive();
    bool IsOpen() const;

    // Full path of the entry extracted to "<program>/qivbktmp/<name>", or "" when the entry is
    // missing. When writing fails, a copy left there by an earlier extraction is still answered.
    std::string ExtractSkinImage(std::string_view name);

    // The picture of the entry at its natural size (or scaled to cx x cy when both are given);
    // the extracted copy is deleted again. A null image when the entry is missing or unreadable.
    QImage LoadSkinImage(std::string_view name, int cx = 0, int cy = 0);

    // The entry's bytes without touching the scratch folder; false when the entry is missing.
    bool ReadSkinEntry(std::string_view name, std::string& bytes);

    // Deletes the scratch folder with everything in it.
    bool DeleteSkinTemp();

    std::filesystem::path ScratchFolder() const;
    // Stored names of every entry, in archive order.
    std::vector<std::string> EntryNames() const;

    // The form two spellings of one entry share: "/" as separator, lower case.
    static std::string LookupKey(std::string_view name);

private:
    std::string ExtractLocked(std::string_view name);
    bool ReadEntryLocked(std::string_view name, std::string& bytes);
    void CloseLocked();

    std::filesystem::path m_programFolder;
    mutable std::mutex m_lock;
    zip* m_archive = nullptr;
    std::unordered_map<std::string, long long> m_index;  // lookup key -> entry index
    std::vector<std::string> m_names;
};
