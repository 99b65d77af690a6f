#include "create/PackageBuildWorker.h"

#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/TempFolder.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/PageList.h"
#include "core/formats/PlayerAlbumFiles.h"
#include "core/formats/PlayerSettingsFile.h"
#include "core/formats/SkinArchive.h"
#include "core/image/PictureConversion.h"
#include "core/image/TiffFile.h"
#include "core/ui/LongJob.h"
#include "create/CreateStrings.h"
#include "create/DestinationSpace.h"
#include "create/OutputJob.h"
#include "create/ZipArchiveWriter.h"
#include "platform/CaseFold.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ProgramNames.h"
#include "platform/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 9;
constexpr int kFixedFileCount = 5;
// The album program and the autorun CD show photos without page files at this size.
constexpr int kPlayerPhotoWidth = 728, kPlayerPhotoHeight = 546;
constexpr int kTiffInterimQuality = 70;
constexpr char kBodyEntry[] = "bkimage/bkbody1.bmp";
// The package's directory and the file system's own rounding.
constexpr uint64_t kPackageSpareBytes = 64 * 1024;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string NameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// The run's copies of skin entries, in a folder of their own inside the run's folder, gone with
// the object: the skin's scratch folder lies in the program folder, which a run leaves alone.
class CSkinCopies {
public:
    CSkinCopies(CSkinArchive& skin, const std::string& runFolder) : m_skin(skin) {
        if (std::optional<std::string> folder = platform::MakeUniqueTempFolder(runFolder, "zelskin"))
            m_folder = *folder;
    }
    ~CSkinCopies() {
        if (!m_folder.empty()) DeleteFolderTree(m_folder);
    }
    CSkinCopies(const CSkinCopies&) = delete;
    CSkinCopies& operator=(const CSkinCopies&) = delete;

    const std::string& Folder() const { return m_folder; }

    // The entry copied to "<folder>/<name>" under the caller's spelling; empty when it is missing
    // or cannot be written.
    std::string Copy(const std::string& name) { return m_skin.ExtractSkinImageInto(name, m_folder); }

private:
    CSkinArchive& m_skin;
    std::string m_folder;
};

// Archive, page list and the output's warnings for one run.
class CPackageRun {
public:
    CPackageRun(const zel::OutputJob& job, CSkinArchive& skin, IMessageSink& warnings,
                const PackageBuildHooks& hooks)
        : m_job(job), m_skin(skin, FolderOf(job.archivePath)), m_warnings(warnings),
          m_zip(ZipArchiveHooks{hooks.progressStep, hooks.askYesNo, hooks.log}) {}

    // Adds a list line or skin entry; a failure shows the warning.
    void AddListed(const std::string& line, bool askBeforeReplacing) {
        const bool added = IsSkinListLine(line) ? AddSkinEntry(line, askBeforeReplacing)
                                                : m_zip.AddToArchive(ListedFileFolder(line), line, kLevel,
                                                                     askBeforeReplacing) == 0;
        if (!added) m_warnings.Report(FailToCompressText(line));
    }

    bool AddSkinEntry(const std::string& name, bool askBeforeReplacing) {
        if (m_skin.Copy(name).empty()) return false;
        return m_zip.AddToArchive(m_skin.Folder(), name, kLevel, askBeforeReplacing) == 0;
    }

    // The e-mail album's body picture, scaled to its photo size, replacing the listed one.
    void AddResizedBody() {
        const EmailPackageSizes sizes = EmailPackageSizesFor(m_job.photoWidth, m_job.photoHeight);
        const std::string copied = m_skin.Copy(kBodyEntry);
        bool added = false;
        if (!copied.empty()) {
            const std::string original = copied + "1";
            std::error_code error;
            fs::rename(copied, original, error);
            CSilentSink quiet;
            if (!error && ResizeBmpFile(original, copied, sizes.bodyWidth, sizes.bodyHeight, FALSE, quiet))
                added = m_zip.AddToArchive(m_skin.Folder(), kBodyEntry, kLevel, false) == 0;
            RemoveFileNormal(original);
        }
        if (!added) m_warnings.Report(FailToCompressText(kBodyEntry));
    }

    // The folder job file `index` is added from: its own, or the one it was converted into;
    // nothing when it cannot be converted. Several threads call it at once, each for other files.
    std::optional<std::string> PrepareJobFile(size_t index, const std::string& path,
                                              const std::string& buildFolder) const {
        const std::string name = NameOf(path);
        if (name.empty()) return std::nullopt;
        if (index < kFixedFileCount || !NeedsConversion(path)) return FolderOf(path);
        // Each page converts in a folder of its own: two photos of one name from different folders
        // must not meet there before the archive has read them.
        const std::string folder = buildFolder + "/" + std::to_string(index);
        if (mkdir(folder.c_str(), 0700) != 0 || !Convert(path, folder + "/" + name)) return std::nullopt;
        return folder;
    }

    // Adds a prepared job file; answers the entry name when it reached the archive.
    std::optional<std::string> AddJobFile(const std::string& path, const std::optional<std::string>& folder) {
        if (!folder) return std::nullopt;
        return Add(*folder, NameOf(path));
    }

    CZipArchiveWriter& Zip() { return m_zip; }

private:
    bool IsEmail() const { return m_job.outputType == zel::OutputJob::kEmailAlbum; }

    // The run's own settings file when the line names it, else the program folder's file.
    std::string ListedFileFolder(const std::string& line) const {
        if (!m_job.settingsFile.empty() && platform::EqualsNoCase(line, NameOf(m_job.settingsFile)))
            return FolderOf(m_job.settingsFile);
        return platform::ProgramFolder();
    }

    // Pages of the album program and the CD, and their TIFF photos, go in as they are.
    bool NeedsConversion(const std::string& path) const {
        if (IsPageFile(path) || IsTiffPath(path)) return IsEmail();
        return true;
    }

    bool Convert(const std::string& source, const std::string& copy) const {
        CSilentSink quiet;  // a page that cannot be converted is simply left out
        if (IsPageFile(source)) {
            const EmailPackageSizes sizes = EmailPackageSizesFor(m_job.photoWidth, m_job.photoHeight);
            return ConvertToJpeg(source, copy, sizes.pageWidth, sizes.pageHeight, TRUE, m_job.quality, quiet);
        }
        if (!IsEmail())
            return ConvertToJpeg(source, copy, kPlayerPhotoWidth, kPlayerPhotoHeight, TRUE, 100, quiet);
        if (!IsTiffPath(source))
            return ConvertToJpeg(source, copy, m_job.photoWidth, m_job.photoHeight, TRUE, m_job.quality, quiet);
        const std::string interim = copy + ".jpg";
        if (!ConvertTiffToJpeg(source, interim, quiet)) return false;
        const bool converted =
            ConvertToJpeg(interim, copy, m_job.photoWidth, m_job.photoHeight, TRUE, m_job.quality, quiet);
        RemoveFileNormal(interim);
        return converted;
    }

    std::optional<std::string> Add(const std::string& folder, const std::string& name) {
        if (m_zip.AddToArchive(folder, name, kLevel, false) != 0) return std::nullopt;
        return name;
    }

    const zel::OutputJob& m_job;
    CSkinCopies m_skin;
    IMessageSink& m_warnings;
    CZipArchiveWriter m_zip;
};

// Converting is the slow part of a build (each camera photo is decoded whole and scaled down), so
// the job files are prepared on several threads ahead of the loop that adds them in album order.
class CJobFilePreparer {
public:
    CJobFilePreparer(const CPackageRun& run, const std::vector<std::string>& files, const std::string& buildFolder)
        : m_prepared(files.size()) {
        for (auto& promise : m_prepared) m_ready.push_back(promise.get_future());
        // Each thread holds one decoded photo at a time.
        const size_t threads = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), files.size());
        for (size_t t = 0; t < threads; ++t)
            m_threads.emplace_back([this, &run, &files, buildFolder] {
                for (size_t i = m_next++; i < files.size(); i = m_next++) {
                    std::optional<std::string> folder;
                    try {
                        folder = run.PrepareJobFile(i, files[i], buildFolder);
                    } catch (...) {
                        folder.reset();  // out of memory for one photo: that page is left out
                    }
                    m_prepared[i].set_value(std::move(folder));
                }
            });
    }
    ~CJobFilePreparer() {
        for (std::thread& thread : m_threads) thread.join();
    }
    CJobFilePreparer(const CJobFilePreparer&) = delete;
    CJobFilePreparer& operator=(const CJobFilePreparer&) = delete;

    // Waits until file `index` is prepared.
    std::optional<std::string> Take(size_t index) { return m_ready[index].get(); }

private:
    std::vector<std::promise<std::optional<std::string>>> m_prepared;
    std::vector<std::future<std::optional<std::string>>> m_ready;
    std::atomic<size_t> m_next{0};
    std::vector<std::thread> m_threads;
};

// The player's language and its langid, read from the very files the archive carries, so that
// the words before the album opens are the ones after.
std::optional<AlbumPackageLanguage> LanguageOutsideTheArchive(const zel::OutputJob& job) {
    if (job.languageFile.empty()) return std::nullopt;
    const std::optional<std::string> text = platform::ReadTextFile(job.languageFile);
    if (!text) return std::nullopt;
    const PlayerKind kind = job.outputType == zel::OutputJob::kEmailAlbum ? PlayerKind::Pocketreel : PlayerKind::Zelcab;
    const std::string settings =
        job.settingsFile.empty() ? platform::ProgramFolder() + PlayerSettingsFileName(kind) : job.settingsFile;
    return AlbumPackageLanguage{platform::GetPrivateProfileString("attrib", "langid", "", settings), *text};
}

bool ContainsBuildFolderMark(const std::string& path) {
    return Lower(path).find("zeltmp0") != std::string::npos;
}

}  // namespace

std::string FailToCompressText(const std::string& name) {
    zel::RegisterCreateStrings();
    return FillPlaceholders(LoadResString(zel::IDS_FAIL_TO_COMPRESS), {name});
}

const char* PackageListName(int outputType) {
    return outputType == zel::OutputJob::kEmailAlbum ? "minidata.dat" : "qivdata.dat";
}

std::optional<std::string> PlayerProgramName(int outputType) {
    switch (outputType) {
        case zel::OutputJob::kAutorunCd: return std::string("zelcdrom.exe");
        case zel::OutputJob::kAlbumExe: return std::string("ZELCab.exe");
        case zel::OutputJob::kEmailAlbum: return std::string("Pocketreel.exe");
        default: return std::nullopt;
    }
}

std::string TrimPackageListLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                             line.back() == '\t'))
        line.pop_back();
    return line;
}

bool IsSkinListLine(const std::string& line) {
    const std::string lower = Lower(line);
    for (const char* prefix : {"bkimage", "flip"}) {
        if (lower.rfind(prefix, 0) == 0) return true;
    }
    return lower.rfind("pocketreel/", 0) == 0 || lower.rfind("pocketreel\\", 0) == 0;
}

EmailPackageSizes EmailPackageSizesFor(int photoWidth, int photoHeight) {
    EmailPackageSizes sizes{};
    sizes.bodyWidth = photoWidth * 994 / 726;
    sizes.bodyHeight = photoHeight * 994 / 726;
    sizes.pageWidth = photoWidth * 979 / 728;
    sizes.pageHeight = photoHeight * 624 / 546;
    if (sizes.pageHeight % 2 != 0) ++sizes.pageHeight;
    return sizes;
}

std::string FlipParameterEntry(int effect, int speed, int last) {
    return "flip/qiv" + std::to_string(effect) + std::to_string(speed) + std::to_string(last) + ".ini";
}

uint64_t AlbumProgramLeastBytes(int outputType, const std::vector<std::string>& jobFiles) {
    uint64_t bytes = kPackageSpareBytes;
    std::error_code error;
    const std::optional<std::string> playerName = PlayerProgramName(outputType);
    if (const std::optional<std::string> player = playerName ? platform::OwnFilePath(*playerName) : std::nullopt) {
        const uintmax_t size = fs::file_size(*player, error);
        if (!error) bytes += size;
    }
    if (outputType == zel::OutputJob::kEmailAlbum) return bytes;  // its pages are made smaller too
    for (size_t i = kFixedFileCount; i < jobFiles.size(); ++i) {
        if (!IsPageFile(jobFiles[i])) continue;
        const uintmax_t size = fs::file_size(jobFiles[i], error);
        if (!error) bytes += size / 2;
    }
    return bytes;
}

PackageBuildResult AlbumPackageBuildThread(const zel::OutputJob& job, CSkinArchive& skin,
                                           IMessageSink& warnings, const PackageBuildHooks& hooks) {
    PackageBuildResult result;
    const std::string programFolder = platform::ProgramFolder();
    RemoveFileNormal(job.archivePath);

    std::ifstream list(programFolder + PackageListName(job.outputType));
    if (!list) return result;

    CPackageRun run(job, skin, warnings, hooks);
    if (!run.Zip().OpenArchive(job.archivePath)) {
        result.outcome = PackageBuildOutcome::NoArchive;
        return result;
    }
    // A protected album is encrypted whole or not built: photos in the clear behind a password
    // question would protect nothing.
    if (!job.archivePassword.empty() && !run.Zip().SetEntryPassword(job.archivePassword)) {
        run.Zip().CloseArchive();
        RemoveFileNormal(job.archivePath);
        result.outcome = PackageBuildOutcome::NoEncryption;
        return result;
    }
    for (std::string line; std::getline(list, line);) {
        line = TrimPackageListLine(line);
        if (!line.empty()) run.AddListed(line, false);  // an empty line never means "everything"
    }
    list.close();
    if (!job.languageFile.empty() &&
        run.Zip().AddToArchive(FolderOf(job.languageFile), NameOf(job.languageFile), kLevel, false) != 0)
        warnings.Report(FailToCompressText(NameOf(job.languageFile)));
    if (job.outputType == zel::OutputJob::kEmailAlbum) {
        run.AddResizedBody();
        run.AddListed(FlipParameterEntry(job.effect, job.speed, 1), false);
        run.AddListed(FlipParameterEntry(job.effect, job.speed, 2), true);
    }

    // The page list and the converted copies live in the run's folder beside the archive.
    const std::string runFolder = FolderOf(job.archivePath);
    const std::string pageListPath = PathInFolder(runFolder, kPageListFile);
    CPageListWriter pageList(pageListPath);
    std::string buildFolder;
    if (!pageList.Open()) {
        run.Zip().CloseArchive();
        RemoveFileNormal(job.archivePath);
        result.outcome = PackageBuildOutcome::NoPageList;
        return result;
    }
    buildFolder = runFolder + "/zeltmp00";
    if (mkdir(buildFolder.c_str(), 0700) != 0) {
        run.Zip().CloseArchive();
        RemoveFileNormal(job.archivePath);
        result.outcome = PackageBuildOutcome::NoBuildFolder;
        return result;
    }

    {
        CJobFilePreparer prepared(run, job.files, buildFolder);
        for (size_t i = 0; i < job.files.size(); ++i) {
            const std::optional<std::string> entry = run.AddJobFile(job.files[i], prepared.Take(i));
            if (entry && i >= kFixedFileCount && pageList.AddPage(*entry)) ++result.pagesPacked;
        }
    }
    if (!pageList.Commit() || run.Zip().AddToArchive(runFolder, kPageListFile, kLevel, false) != 0)
        warnings.Report(FailToCompressText(kPageListFile));

    // The archive reads its sources only now, so the converted copies live until it is written.
    const bool archiveWritten = run.Zip().CloseArchive();
    if (ContainsBuildFolderMark(buildFolder)) DeleteFolderTree(buildFolder);
    RemoveFileNormal(pageListPath);
    if (!archiveWritten) {
        RemoveFileNormal(job.archivePath);
        result.outcome = PackageBuildOutcome::NoArchive;
        return result;
    }

    const std::optional<std::string> playerName = PlayerProgramName(job.outputType);
    const std::optional<std::string> player = playerName ? platform::OwnFilePath(*playerName) : std::nullopt;
    if (!player) {
        result.outcome = PackageBuildOutcome::NoPlayer;
        return result;
    }
    // The program is the player and the package together; a disk without room for it is said
    // now, by its name, and the old program stays.
    std::error_code sizeError;
    uint64_t need = kPackageSpareBytes + fs::file_size(*player, sizeError) + fs::file_size(job.archivePath, sizeError);
    if (!job.passwordFilePath.empty()) need += fs::file_size(job.passwordFilePath, sizeError);
    if (!job.languageFile.empty()) need += fs::file_size(job.languageFile, sizeError);
    const uint64_t freeBytes =
        hooks.freeBytes ? hooks.freeBytes(job.outputPath) : FreeBytesAtDestination(job.outputPath);
    if (freeBytes <= need) {
        result.outcome = PackageBuildOutcome::NoRoom;
        result.reason = NotEnoughSpaceText(job.outputPath);
        return result;
    }
    CAlbumPackage package;
    // The password file goes first: the player checks it before it unpacks anything else.
    if (!job.passwordFilePath.empty() && !package.AddFile(job.passwordFilePath)) {
        result.outcome = PackageBuildOutcome::NoArchive;
        return result;
    }
    if (!package.AddFile(job.archivePath)) {
        result.outcome = PackageBuildOutcome::NoArchive;
        return result;
    }
    package.SetLanguage(LanguageOutsideTheArchive(job));
    result.outcome = PackageBuildOutcome::Built;
    result.buildCode = package.Build(*player, job.outputPath);
    result.reason = package.LastError();
    package.Clear();
    return result;
}

std::function<void(const CProgressReporter&)> AlbumPackageBuildWork(const zel::OutputJob& job, CSkinArchive& skin,
                                                                    IMessageSink& warnings,
                                                                    PackageBuildResult* result,
                                                                    std::function<void(const std::string&)> log) {
    return [&job, &skin, &warnings, result, log](const CProgressReporter& reporter) {
        PackageBuildHooks hooks;
        hooks.progressStep = [&reporter](const std::string& path) { reporter.Step(path); };
        hooks.log = log;
        const PackageBuildResult outcome = AlbumPackageBuildThread(job, skin, warnings, hooks);
        if (result) *result = outcome;
    };
}
