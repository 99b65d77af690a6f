#include "create/BackupZip.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/files/FileUtils.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/formats/ZipWriter.h"
#include "create/CreateStrings.h"
#include "create/OutputDestination.h"
#include "platform/CaseFold.h"

namespace fs = std::filesystem;

namespace {

bool IsEjpName(const std::string& name) {
    return name.size() > 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".ejp");
}

}  // namespace

bool MakeZipPath(const std::string& folder, std::string& zipPath, const std::string& name) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // The proposed destination lies on the desktop, a folder a Linux account need not have.
        fs::create_directories(folder, error);
        if (!fs::is_directory(folder, error))
            return false;
    }
    zipPath = folder + "/" + name + ".zip";
    return true;
}

FolderTotals CountFolderTotals(const std::string& folder) {
    FolderTotals totals;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (it->is_symlink(statError) || !it->is_regular_file(statError))
            continue;
        ++totals.files;
        const uintmax_t size = it->file_size(statError);
        if (!statError)
            totals.bytes += size;
    }
    return totals;
}

bool BackupFits(uint64_t freeBytes, uint64_t folderBytes) {
    const uint64_t need = folderBytes + kBackupSpareBytes;
    return need >= folderBytes && freeBytes > need;
}

std::string BackupFailText(const std::string& name) {
    zel::RegisterCreateStrings();
    return FillPlaceholders(LoadResString(zel::IDS_FAIL_TO_COMPRESS), {name});
}

BackupZipResult BackupZipThread(const BackupZipJob& job) {
    BackupZipResult result;
    std::string source = job.source;
    while (source.size() > 1 && source.back() == '/')
        source.pop_back();
    const fs::path sourcePath(source);
    const std::string base = sourcePath.parent_path().string();
    const std::string top = sourcePath.filename().string();
    COutputRunFolder run;  // the enciphered copies live here until the archive is written
    if (job.encipher && !run.IsValid()) {
        result.failed.push_back(top);
        return result;
    }
    CZipWriter archive;
    // Create() writes beside the old archive and renames on Close(): the old one stays until the
    // new one is complete.
    if (!archive.Create(job.zipPath)) {
        result.failed.push_back(top);
        return result;
    }
    const bool treeRead = archive.AddTree(
        base, top, 9, [&](const std::string& filePath, const std::string& entryName) {
            if (job.progressStep)
                job.progressStep(entryName);
            if (!job.encipher || IsEjpName(entryName))
                return true;
            const std::optional<std::string> ejp = run.NewFile("qivbackup", ".ejp");
            if (ejp && job.encipher(filePath, *ejp) && archive.AddFile(*ejp, entryName + ".ejp", 9))
                ++result.enciphered;
            else
                result.failed.push_back(entryName);
            return false;  // never the plain file
        });
    if (!treeRead && result.failed.empty())
        result.failed.push_back(top);
    if (archive.EntryCount() == 0) {
        // Nothing to keep: closing an empty archive would delete the old backup.
        archive.Discard();
        return result;
    }
    // An archive without entries is not written at all; that is no backup either.
    result.written = archive.Close() && FileAttrKind(job.zipPath) == 0;
    return result;
}
