#include "core/SkinArchive.h"

#include <zip.h>

#include <QImageReader>
#include <QString>
#include <cstdio>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string WithSlashes(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// A name that stays inside the scratch folder: relative, no empty, "." or ".." parts.
bool IsPlainRelativePath(const std::string& slashed) {
    if (slashed.empty() || slashed.front() == '/') return false;
    size_t start = 0;
    while (start <= slashed.size()) {
        size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        const std::string_view part(slashed.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Writes beside the target and renames over it, so a reader that still has the previous copy
// open keeps reading whole bytes and a failed write leaves no cut-short file.
bool WriteFileReplacing(const fs::path& target, const std::string& bytes) {
    std::string pattern = target.string() + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool complete = written == bytes.size() && fchmod(fd, 0644) == 0;
    if (close(fd) != 0 || !complete || std::rename(pattern.c_str(), target.c_str()) != 0) {
        std::remove(pattern.c_str());
        return false;
    }
    return true;
}

}  // namespace

CSkinArchive::CSkinArchive(fs::path programFolder) : m_programFolder(std::move(programFolder)) {}

CSkinArchive::~CSkinArchive() { CloseSkinArchive(); }

std::string CSkinArchive::LookupKey(std::string_view name) {
    const std::string slashed = WithSlashes(name);
    return QString::fromUtf8(slashed.data(), static_cast<qsizetype>(slashed.size()))
        .toLower()
        .toStdString();
}

bool CSkinArchive::OpenSkinArchive() {
    std::lock_guard lock(m_lock);
    CloseLocked();
    const fs::path path = m_programFolder / kArchiveName;
    std::error_code ec;
    // An installation may leave the file read-only; reading it must not depend on that.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!stored) continue;
        m_names.emplace_back(stored);
        m_index.emplace(LookupKey(stored), i);  // the first of two equal spellings wins
    }
    m_archive = archive;
    return true;
}

void CSkinArchive::CloseSkinArchive() {
    std::lock_guard lock(m_lock);
    CloseLocked();
}

void CSkinArchive::CloseLocked() {
    if (m_archive) zip_discard(m_archive);
    m_archive = nullptr;
    m_index.clear();
    m_names.clear();
}

bool CSkinArchive::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_archive != nullptr;
}

std::vector<std::string> CSkinArchive::EntryNames() const {
    std::lock_guard lock(m_lock);
    return m_names;
}

fs::path CSkinArchive::ScratchFolder() const { return m_programFolder / kScratchFolderName; }

bool CSkinArchive::ReadSkinEntry(std::string_view name, std::string& bytes) {
    std::lock_guard lock(m_lock);
    return ReadEntryLocked(name, bytes);
}

bool CSkinArchive::ReadEntryLocked(std::string_view name, std::string& bytes) {
    bytes.clear();
    if (!m_archive) return false;
    const auto found = m_index.find(LookupKey(name));
    if (found == m_index.end()) return false;
    const auto index = static_cast<zip_uint64_t>(found->second);
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(m_archive, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
        return false;
    }
    zip_file_t* file = zip_fopen_index(m_archive, index, 0);
    if (!file) return false;
    // Grown as data arrives: the size in the directory is not trusted for the allocation.
    char buffer[65535];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > info.size) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    if (!ok || bytes.size() != info.size) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string CSkinArchive::ExtractSkinImage(std::string_view name) {
    std::lock_guard lock(m_lock);
    return ExtractLocked(name);
}

std::string CSkinArchive::ExtractLocked(std::string_view name) {
    const std::string relative = WithSlashes(name);
    if (!IsPlainRelativePath(relative)) return {};
    std::string bytes;
    if (!m_archive || m_index.find(LookupKey(name)) == m_index.end()) return {};
    const fs::path target = ScratchFolder() / relative;
    std::error_code ec;
    const bool written = ReadEntryLocked(name, bytes) &&
                         (fs::create_directories(target.parent_path(), ec), !ec) &&
                         WriteFileReplacing(target, bytes);
    if (written || fs::is_regular_file(target, ec)) return target.string();
    return {};
}

QImage CSkinArchive::LoadSkinImage(std::string_view name, int cx, int cy) {
    std::lock_guard lock(m_lock);
    // Extract, load and delete under the lock, so another thread's extraction of the same entry
    // cannot lose its file to this deletion.
    const std::string path = ExtractLocked(name);
    if (path.empty()) return {};
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    std::error_code ec;
    fs::remove(path, ec);
    if (!image.isNull() && cx > 0 && cy > 0 && image.size() != QSize(cx, cy)) {
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return image;
}

bool CSkinArchive::DeleteSkinTemp() {
    const fs::path scratch = ScratchFolder();
    // Built from the program folder, but checked anyway: this deletes a whole tree.
    if (scratch.filename() != kScratchFolderName) return false;
    std::error_code ec;
    fs::remove_all(scratch, ec);  // removes a link itself, never what it points to
    return !ec;
}
