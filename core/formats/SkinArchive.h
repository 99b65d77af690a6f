#pragma once
// The skin archive "bkimage2.dat" beside the program: every skin picture, page theme, page-turn
// sound and flip parameter file lives in this one ZIP. It is opened once for the run; an entry is
// extracted on demand into the scratch folder "qivbktmp" of the program folder and used from there.
//
// Entry names are relative paths; callers spell them with "\" or "/" and in any case
// ("BackPg\Snowy Day.jpg" finds "backpg/Snowy Day.jpg"). The UI thread and the output workers
// extract at the same time, so every extraction runs under one lock.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QImage>

#include "core/formats/ZipReader.h"
#include "core/image/PackedDib.h"

class IMessageSink;

class CSkinArchive {
public:
    static constexpr const char* kArchiveName = "bkimage2.dat";
    static constexpr const char* kScratchFolderName = "qivbktmp";

    // The archive of the given program folder (a trailing '/' is optional).
    explicit CSkinArchive(std::string programFolder);
    CSkinArchive(const CSkinArchive&) = delete;
    CSkinArchive& operator=(const CSkinArchive&) = delete;

    // Closes any open archive, makes "bkimage2.dat" writable for its owner again and opens it.
    // False when it is missing or not a readable ZIP; the program then runs without skin.
    bool OpenSkinArchive();
    void CloseSkinArchive();
    bool IsOpen() const;
    // Takes over the archive `other` has open, when it is this program folder's: opened once
    // for the run, by whichever part of the start needed it first. False when `other` has none
    // open or another folder's; nothing changes then.
    bool TakeOpenArchive(CSkinArchive& other);

    // Full path of the entry extracted to "<program>/qivbktmp/<name>", or "" when the entry is
    // missing. When writing fails, a copy left there by an earlier extraction is still answered.
    std::string ExtractSkinImage(std::string_view name);
    // The same, extracted to "<folder>/<name>" (a job's own folder); "" when the entry is missing
    // or its copy could not be written there.
    std::string ExtractSkinImageInto(std::string_view name, const std::string& folder);

    // The picture of the entry at its natural size (or scaled to cx x cy when both are given);
    // read from the archive in memory. A null image when the entry is missing or unreadable.
    QImage LoadSkinImage(std::string_view name, int cx = 0, int cy = 0);

    // The entry, a BMP, as a packed DIB; the extracted copy is deleted only with deleteAfter.
    // Null when the entry is missing; a picture that is no BMP is reported to the sink.
    PackedDib LoadSkinDib(std::string_view name, bool deleteAfter, IMessageSink& sink);

    // The entry's bytes without touching the scratch folder; false when the entry is missing.
    bool ReadSkinEntry(std::string_view name, std::string& bytes);
    // The same as the archive stores them, without the words a dresser writes (for a caller
    // that writes them on the decoded picture itself).
    bool ReadStoredEntry(std::string_view name, std::string& bytes);
    // The entry, a BMP, as a packed DIB read in memory; false when the entry is missing, a null
    // DIB when it is no BMP we read.
    bool ReadSkinDib(std::string_view name, PackedDib& dib);

    // A program that writes words onto some pictures (the skin's pictures hold none) sees each
    // entry's bytes as they are read, by the name asked for, and may change them; false leaves
    // them as they are. Set before the archive is used.
    using EntryDresser = std::function<bool(std::string_view name, std::string& bytes)>;
    void SetEntryDresser(EntryDresser dresser) { m_dresser = std::move(dresser); }

    // Deletes the scratch folder with everything in it.
    bool DeleteSkinTemp();

    std::string ScratchFolder() const;
    // Stored names of every entry, in archive order.
    std::vector<std::string> EntryNames() const;

private:
    int64_t FindLocked(std::string_view name) const;
    std::string ExtractLocked(std::string_view name);  // into the scratch folder
    std::string ExtractIntoLocked(std::string_view name, const std::string& folder);

    std::string m_programFolder;  // with its trailing '/'
    mutable std::mutex m_lock;
    CZipReader m_archive;
    std::unordered_map<std::string, int64_t> m_index;  // folded name -> entry
    EntryDresser m_dresser;
};
