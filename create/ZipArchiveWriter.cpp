#include "create/ZipArchiveWriter.h"

#include "core/files/MessageFormat.h"
#include "core/formats/ZipEntryName.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelStrings.h"
#include "platform/FolderPrivacy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// File lists end their lines with CR LF and blanks; folder names may end with a separator.
std::string TrimSource(std::string source) {
    while (!source.empty() && std::string("\\/\r\n ").find(source.back()) != std::string::npos)
        source.pop_back();
    return zipname::Normalize(source);
}

// The source as an entry name, when it names something that exists below the base folder.
bool ResolveSource(const std::string& baseFolder, const std::string& source, std::string& relative) {
    relative = TrimSource(source);
    std::vector<std::string> parts;
    std::error_code error;
    return zipname::SplitSafeEntryName(relative, parts) &&
           fs::exists(fs::path(baseFolder) / relative, error);
}

}  // namespace

std::string ZipReplaceQuestion(const std::string& path) {
    return FillPlaceholders(UiString(62332, "%s already exists. \n\nDo you want to replace it? "), {path});
}

std::string ZipReplaceCaption() {
    return UiString(zel::IDS_WARNING_CAPTION, "Warning!");
}

int ZipHasEntry(const std::string& name, const CZipWriter& archive) {
    return archive.HasEntry(name) ? 1 : 0;
}

CZipArchiveWriter::CZipArchiveWriter(ZipArchiveHooks hooks) : m_hooks(std::move(hooks)) {}

void CZipArchiveWriter::Log(const std::string& line) const {
    if (m_hooks.log) m_hooks.log(line);
}

bool CZipArchiveWriter::MayReplace(const std::string& entryName, CZipWriter& archive,
                                   bool askBeforeReplacing) {
    if (!ZipHasEntry(entryName, archive) || !askBeforeReplacing || !m_hooks.askYesNo) return true;
    return m_hooks.askYesNo(ZipReplaceQuestion(entryName), ZipReplaceCaption());
}

namespace {

// An empty file where a new archive goes, made with the mode the archive is to have: the ZIP
// library writes the archive beside it with the mode of the file it replaces, so an archive in
// a private folder is private from its first byte.
void MakePlaceholder(const std::string& archivePath) {
    const mode_t mode = platform::NewModeIn(fs::path(archivePath).parent_path().string(), 0666);
    const int fd = open(archivePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) close(fd);
}

}  // namespace

bool CZipArchiveWriter::OpenArchive(const std::string& archivePath) {
    m_archivePath = archivePath;
    std::error_code error;
    m_createdNew = !fs::is_regular_file(archivePath, error);
    bool opened = false;
    if (m_createdNew) {
        MakePlaceholder(archivePath);
        opened = m_archive.Create(archivePath);
    } else {
        // A read-only archive is made writable first, as the user asked to add to it.
        struct stat info {};
        if (stat(archivePath.c_str(), &info) == 0) chmod(archivePath.c_str(), info.st_mode | S_IWUSR);
        opened = m_archive.Open(archivePath);
    }
    if (!opened) Log("serious error[" + archivePath + "] " + m_archive.LastError());
    return opened;
}

bool CZipArchiveWriter::SetEntryPassword(const std::string& password) {
    if (m_archive.SetEntryPassword(password)) return true;
    Log("ZIP: " + m_archivePath + " Error. " + m_archive.LastError());
    return false;
}

bool CZipArchiveWriter::CloseArchive() {
    if (m_archive.Close()) return true;
    Log("serious error[" + m_archivePath + "] " + m_archive.LastError());
    return false;
}

int CZipArchiveWriter::AddToArchive(const std::string& baseFolder, const std::string& source,
                                    int level, bool askBeforeReplacing) {
    std::string relative;
    if (!ResolveSource(baseFolder, source, relative)) return -1;
    const fs::path path = fs::path(baseFolder) / relative;
    std::error_code error;
    // A new archive has nothing to replace, so it never asks.
    const bool ask = askBeforeReplacing && !m_createdNew;
    if (fs::is_directory(path, error)) {
        ZipAddFolder(baseFolder, relative, m_archive, level, ask);
        return 0;
    }
    return ZipAddFile(baseFolder, relative, m_archive, level, ask) == 1 ? 0 : -1;
}

int CZipArchiveWriter::WriteZipArchive(const std::string& archivePath, const std::string& baseFolder,
                                       const std::string& source, int level, bool askBeforeReplacing) {
    // Checked before the archive is touched: an empty line of a file list must not create or
    // change an archive, and never means "everything under the base folder".
    std::string relative;
    if (!ResolveSource(baseFolder, source, relative)) return -1;
    if (!OpenArchive(archivePath)) return -1;
    const int added = AddToArchive(baseFolder, source, level, askBeforeReplacing);
    const bool written = CloseArchive();
    return added == 0 && written ? 0 : -1;
}

void CZipArchiveWriter::ZipAddFolder(const std::string& baseFolder, const std::string& folder,
                                     CZipWriter& archive, int level, bool askBeforeReplacing) {
    archive.AddTree(baseFolder, TrimSource(folder), level,
                    [&](const std::string&, const std::string& entryName) {
                        if (!MayReplace(entryName, archive, askBeforeReplacing)) return false;
                        if (m_hooks.progressStep) m_hooks.progressStep(entryName);
                        return true;
                    });
}

int CZipArchiveWriter::ZipAddFile(const std::string& baseFolder, const std::string& file,
                                  CZipWriter& archive, int level, bool askBeforeReplacing) {
    const std::string entryName = TrimSource(file);
    const std::string path = (fs::path(baseFolder) / entryName).string();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        Log("ZIP: [" + file + "] status error.");
        return 0;
    }
    if (!MayReplace(entryName, archive, askBeforeReplacing)) return 0;
    if (m_hooks.progressStep) m_hooks.progressStep(entryName);
    if (!archive.AddFile(path, entryName, level)) {
        Log("ZIP: " + file + " Error. " + archive.LastError());
        return 0;
    }
    return 1;
}
