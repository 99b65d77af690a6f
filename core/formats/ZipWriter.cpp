/*
 * CZipWriter keeps a libzip archive open for writing, plus m_entryByName, which maps normalized
 * entry names to libzip indices. IndexEntries builds the map when an archive is opened, and
 * AddSource and DeleteEntry keep it up to date; EntryCount and HasEntry answer from it alone.
 * AddFile, AddBuffer and AddTree all end in AddSource, which checks the name, replaces an entry of
 * the same name, and sets compression and the optional AES-256 encryption. libzip writes the
 * archive only at Close; Discard and the destructor drop every pending change.
 */
#include "core/formats/ZipWriter.h"

#include "core/formats/ZipEntryName.h"
#include "core/formats/ZipLibraryError.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {


// libzip opens the file only when the archive is written; finding an unreadable file now keeps
// one bad file from failing the whole archive at Close.
bool IsReadableFile(const std::string& path) {
    // Opening shows the file can be read; a folder also opens with O_RDONLY, hence the
    // regular-file test after it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string JoinEntryName(const std::string& folder, const std::string& name) {
    // An empty folder gives the name alone; "pics" and "a.jpg" give "pics/a.jpg".
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

CZipWriter::~CZipWriter() { Discard(); }

bool CZipWriter::Fail(const std::string& text) {
    m_lastError = text;
    return false;
}

// Any archive already open is dropped with its unsaved changes.
bool CZipWriter::OpenWithFlags(const std::string& archivePath, int flags) {
    Discard();
    int code = 0;
    m_archive = zip_open(archivePath.c_str(), flags, &code);
    if (!m_archive) return Fail(archivePath + ": " + ZipLibraryErrorText(code));
    IndexEntries();
    return true;
}

bool CZipWriter::Create(const std::string& archivePath) {
    // ZIP_TRUNCATE empties an existing archive; Open below keeps its entries and adds to them.
    return OpenWithFlags(archivePath, ZIP_CREATE | ZIP_TRUNCATE);
}

bool CZipWriter::Open(const std::string& archivePath) {
    return OpenWithFlags(archivePath, ZIP_CREATE);
}

void CZipWriter::IndexEntries() {
    m_entryByName.clear();
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // Keyed on the normalized name, so "a\b" and "a/b" are one key; if both are stored, the
        // later index wins.
        if (name) m_entryByName[zipname::Normalize(name)] = static_cast<uint64_t>(i);
    }
}

bool CZipWriter::Close() {
    if (!m_archive) return Fail("archive not open");
    // When zip_close fails the handle is still open, so its error is read first and the handle is
    // then discarded.
    const bool ok = zip_close(m_archive) == 0;
    if (!ok) {
        m_lastError = zip_strerror(m_archive);
        zip_discard(m_archive);
    }
    m_archive = nullptr;
    m_entryByName.clear();
    return ok;
}

void CZipWriter::Discard() {
    if (m_archive) zip_discard(m_archive);
    m_archive = nullptr;
    m_entryByName.clear();
}

int64_t CZipWriter::EntryCount() const {
    // Counts map keys, not libzip entries, so stored names that normalize alike count once.
    return static_cast<int64_t>(m_entryByName.size());
}

bool CZipWriter::HasEntry(const std::string& entryName) const {
    return m_entryByName.count(zipname::Normalize(entryName)) != 0;
}

bool CZipWriter::DeleteEntry(const std::string& entryName) {
    if (!m_archive) return Fail("archive not open");
    const auto found = m_entryByName.find(zipname::Normalize(entryName));
    if (found == m_entryByName.end()) return Fail(entryName + ": no such entry");
    if (zip_delete(m_archive, found->second) != 0) return Fail(zip_strerror(m_archive));
    m_entryByName.erase(found);
    return true;
}

// Takes ownership of source: until zip_file_add succeeds each failure frees it here, and after
// that the archive owns it, so later failures delete the entry instead.
bool CZipWriter::AddSource(zip_source_t* source, const std::string& entryName, int level) {
    const std::string stored = zipname::Normalize(entryName);
    std::vector<std::string> parts;
    // Readers refuse such names; never write one.
    if (!zipname::SplitSafeEntryName(stored, parts)) {
        zip_source_free(source);
        return Fail(entryName + ": not a relative entry name");
    }
    // An entry of the same name is removed first, so adding acts as replacing.
    if (HasEntry(stored) && !DeleteEntry(stored)) {
        zip_source_free(source);
        return false;
    }
    const zip_int64_t index = zip_file_add(m_archive, stored.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Fail(stored + ": " + zip_strerror(m_archive));
    }
    // Levels outside 0..9 are clamped: -3 stores uncompressed, 12 deflates at level 9.
    const int clamped = std::clamp(level, 0, 9);
    const zip_int32_t method = clamped == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(m_archive, static_cast<zip_uint64_t>(index), method,
                                 static_cast<zip_uint32_t>(clamped)) != 0) {
        zip_delete(m_archive, static_cast<zip_uint64_t>(index));
        return Fail(stored + ": " + zip_strerror(m_archive));
    }
    // Applies to entries added after SetEntryPassword; an empty password adds them unencrypted.
    if (!m_entryPassword.empty() &&
        zip_file_set_encryption(m_archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                m_entryPassword.c_str()) != 0) {
        zip_delete(m_archive, static_cast<zip_uint64_t>(index));
        return Fail(stored + ": " + zip_strerror(m_archive));
    }
    m_entryByName[stored] = static_cast<uint64_t>(index);
    return true;
}

bool CZipWriter::CanEncryptEntries() {
    // The second argument asks about encrypting rather than decrypting.
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}

bool CZipWriter::SetEntryPassword(const std::string& password) {
    // An empty password is always accepted and turns encryption off for the entries added after
    // it.
    if (!password.empty() && !CanEncryptEntries())
        return Fail("this ZIP library cannot encrypt entries with AES-256");
    m_entryPassword = password;
    return true;
}

bool CZipWriter::AddFile(const std::string& filePath, const std::string& entryName, int level) {
    if (!m_archive) return Fail("archive not open");
    if (!IsReadableFile(filePath)) return Fail(filePath + ": cannot be read");
    // Start 0 and length -1 take the whole file, read only when the archive is written.
    zip_source_t* source = zip_source_file(m_archive, filePath.c_str(), 0, -1);
    if (!source) return Fail(filePath + ": " + zip_strerror(m_archive));
    return AddSource(source, entryName, level);
}

bool CZipWriter::AddBuffer(const std::string& bytes, const std::string& entryName, int level) {
    if (!m_archive) return Fail("archive not open");
    // libzip reads the buffer only at Close, so it gets a copy of its own to free.
    void* copy = malloc(bytes.size() ? bytes.size() : 1);
    if (!copy) return Fail("out of memory");
    memcpy(copy, bytes.data(), bytes.size());
    // The last argument has libzip free the copy along with the source; only a failed call leaves
    // it to be freed here.
    zip_source_t* source = zip_source_buffer(m_archive, copy, bytes.size(), 1);
    if (!source) {
        free(copy);
        return Fail(zip_strerror(m_archive));
    }
    return AddSource(source, entryName, level);
}

bool CZipWriter::AddTree(const std::string& baseFolder, const std::string& relativeFolder,
                         int level, const FileFilter& beforeFile) {
    if (!m_archive) return Fail("archive not open");
    const std::string folderName = zipname::Normalize(relativeFolder);
    // An empty relative folder means the base folder itself.
    const fs::path folder = folderName.empty() ? fs::path(baseFolder) : fs::path(baseFolder) / folderName;
    std::error_code error;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // Iteration stops at the first error, which is then reported for the whole folder.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Links to folders are not followed, so a link cannot make the walk loop or leave the
        // tree; links to files are added as their targets.
        if (it->is_symlink(error) && it->is_directory(error)) continue;
        if (it->is_directory(error))
            folders.push_back(name);
        else if (it->is_regular_file(error))
            files.push_back(name);
    }
    if (error) return Fail(folder.string() + ": " + error.message());
    // Sorting makes the entry order independent of the listing order; a folder's files come before
    // its subfolders.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    bool ok = true;
    std::string firstError;
    for (const std::string& name : files) {
        const std::string path = (folder / name).string();
        const std::string entry = JoinEntryName(folderName, name);
        // A file the filter turns down is left out without counting as a failure.
        if (beforeFile && !beforeFile(path, entry)) continue;
        // The walk goes on after a failure; later calls overwrite m_lastError, so the first
        // message is kept apart.
        if (!AddFile(path, entry, level) && ok) {
            ok = false;
            firstError = m_lastError;
        }
    }
    for (const std::string& name : folders) {
        // Recurses with the relative path so entry names stay relative to baseFolder.
        if (!AddTree(baseFolder, JoinEntryName(folderName, name), level, beforeFile) && ok) {
            ok = false;
            firstError = m_lastError;
        }
    }
    // Restores the first failure's message over whatever later calls left.
    if (!ok) m_lastError = firstError;
    return ok;
}
