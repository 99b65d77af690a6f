#include "core/formats/SkinArchive.h"

#include <QBuffer>
#include <QImageReader>
#include <QString>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/FolderDelete.h"
#include "core/formats/ZipEntryName.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PictureConversion.h"
#include "platform/FolderPrivacy.h"
#include "platform/Paths.h"
#include "platform/ReplacementFile.h"

namespace fs = std::filesystem;

namespace {

// A BMP without alpha, decoded by our own reader: the skin's pictures are such BMPs, and the
// first QImageReader of a process loads every image format plugin there is, holding the
// loader's lock for tens of milliseconds of a program's start. Null for anything else.
QImage PlainBmpImage(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const PackedDib dib = ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!dib || GetDibBitCount(dib) > 24) return {};
    return DibToImage(dib);
}

QImage ScaledTo(QImage image, int cx, int cy) {
    if (!image.isNull() && cx > 0 && cy > 0 && image.size() != QSize(cx, cy))
        return image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

// Skin entries are small pictures and sounds; anything far larger is not ours.
constexpr uint64_t kLargestEntry = 64u << 20;

// True when `path` is a regular file, not a link, holding exactly `bytes`.
bool FileHolds(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<uint64_t>(info.st_size) == bytes.size();
    std::string held(same ? bytes.size() : 0, '\0');
    for (size_t done = 0; same && done < held.size();) {
        const ssize_t n = read(fd, held.data() + done, held.size() - done);
        if (n <= 0) same = false;
        else done += static_cast<size_t>(n);
    }
    close(fd);
    return same && held == bytes;
}

// The folders an entry's copy lies in below `folder`: as private as the folder they are made in.
bool MakeEntryFolders(const std::string& folder, const std::vector<std::string>& parts) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::string path = folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string parent = path;
        path += "/" + parts[i];
        if (mkdir(path.c_str(), platform::NewModeIn(parent, 0755)) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

CSkinArchive::CSkinArchive(std::string programFolder)
    : m_programFolder(platform::WithTrailingSeparator(std::move(programFolder))) {}

bool CSkinArchive::OpenSkinArchive() {
    std::lock_guard lock(m_lock);
    m_archive.Close();
    m_index.clear();
    if (m_programFolder.empty()) return false;  // no program folder: no skin
    const std::string path = m_programFolder + kArchiveName;
    std::error_code ec;
    // An installation may leave the file read-only; reading it must not depend on that.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (!m_archive.Open(path)) return false;
    for (int64_t i = 0; i < m_archive.EntryCount(); ++i) {
        m_index.emplace(zipname::Fold(m_archive.EntryName(i)), i);  // the first spelling wins
    }
    return true;
}

bool CSkinArchive::TakeOpenArchive(CSkinArchive& other) {
    if (&other == this) return IsOpen();
    std::scoped_lock locks(m_lock, other.m_lock);
    if (!other.m_archive.IsOpen() || other.m_programFolder != m_programFolder) return false;
    m_archive.Close();
    m_archive.Swap(other.m_archive);
    m_index = std::move(other.m_index);
    other.m_index.clear();
    return true;
}

void CSkinArchive::CloseSkinArchive() {
    std::lock_guard lock(m_lock);
    m_archive.Close();
    m_index.clear();
}

bool CSkinArchive::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_archive.IsOpen();
}

std::vector<std::string> CSkinArchive::EntryNames() const {
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    for (int64_t i = 0; i < m_archive.EntryCount(); ++i) names.push_back(m_archive.EntryName(i));
    return names;
}

std::string CSkinArchive::ScratchFolder() const { return m_programFolder + kScratchFolderName; }

int64_t CSkinArchive::FindLocked(std::string_view name) const {
    const auto found = m_index.find(zipname::Fold(std::string(name)));
    return found == m_index.end() ? -1 : found->second;
}

bool CSkinArchive::ReadSkinEntry(std::string_view name, std::string& bytes) {
    if (!ReadStoredEntry(name, bytes)) return false;
    if (m_dresser) m_dresser(name, bytes);
    return true;
}

bool CSkinArchive::ReadStoredEntry(std::string_view name, std::string& bytes) {
    bytes.clear();
    CZipReader::PackedEntry packed;
    bool read = false;
    {
        std::lock_guard lock(m_lock);
        const int64_t index = FindLocked(name);
        if (index < 0) return false;
        // Only the archive read is under the lock: unpacking a large picture there kept the
        // start's other pictures waiting on the worker that composes the frame skin.
        if (!m_archive.ReadPackedEntry(index, packed, kLargestEntry)) {
            if (!m_archive.ReadEntry(index, bytes, kLargestEntry)) return false;
            read = true;
        }
    }
    return read || CZipReader::UnpackEntry(packed, bytes);
}

bool CSkinArchive::ReadSkinDib(std::string_view name, PackedDib& dib) {
    dib.Reset();
    std::string bytes;
    if (!ReadSkinEntry(name, bytes)) return false;
    dib = ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

std::string CSkinArchive::ExtractSkinImage(std::string_view name) {
    std::lock_guard lock(m_lock);
    return ExtractLocked(name);
}

std::string CSkinArchive::ExtractSkinImageInto(std::string_view name, const std::string& folder) {
    std::lock_guard lock(m_lock);
    return folder.empty() ? std::string() : ExtractIntoLocked(name, folder);
}

std::string CSkinArchive::ExtractLocked(std::string_view name) {
    return m_programFolder.empty() ? std::string() : ExtractIntoLocked(name, ScratchFolder());
}

std::string CSkinArchive::ExtractIntoLocked(std::string_view name, const std::string& folder) {
    const int64_t index = FindLocked(name);
    std::vector<std::string> parts;
    // The copy takes the caller's spelling, which must stay inside the folder.
    if (index < 0 || !zipname::SplitSafeEntryName(std::string(name), parts)) {
        return {};
    }
    std::string target = folder;
    for (const std::string& part : parts) target += "/" + part;
    std::string bytes;
    std::error_code ec;
    if (!m_archive.ReadEntry(index, bytes, kLargestEntry)) return fs::is_regular_file(target, ec) ? target : std::string();
    if (m_dresser) m_dresser(name, bytes);
    // A copy that already holds these bytes is used as it is: replacing a file by renaming
    // over it makes the file system write the new one out at once, which a start waits for.
    if (FileHolds(target, bytes)) return target;
    const bool written = MakeEntryFolders(folder, parts) &&
                         platform::ReplaceFileContents(target, bytes, {.mode = 0644, .durable = false});
    if (written || fs::is_regular_file(target, ec)) return target;
    return {};
}

QImage CSkinArchive::LoadSkinImage(std::string_view name, int cx, int cy) {
    // Decoded from the archive in memory: a copy on disk, written and deleted again at once,
    // cost a program's start several file-system round trips for each picture.
    std::string bytes;
    if (!ReadSkinEntry(name, bytes)) return {};
    QImage image = PlainBmpImage(bytes);
    if (!image.isNull()) return ScaledTo(std::move(image), cx, cy);
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The name's suffix is the first guess, as it is for a file; the content decides otherwise.
    const size_t dot = name.find_last_of('.');
    const std::string suffix = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
    image = QImageReader(&buffer, QByteArray::fromStdString(suffix)).read();
    if (image.isNull() && buffer.seek(0)) image = QImageReader(&buffer).read();
    return ScaledTo(std::move(image), cx, cy);
}

PackedDib CSkinArchive::LoadSkinDib(std::string_view name, bool deleteAfter, IMessageSink& sink) {
    std::lock_guard lock(m_lock);
    const std::string path = ExtractLocked(name);
    if (path.empty()) return {};
    PackedDib dib = LoadBmpFile(path, sink);
    if (deleteAfter) unlink(path.c_str());
    return dib;
}

bool CSkinArchive::DeleteSkinTemp() {
    if (m_programFolder.empty()) return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(ScratchFolder(), ec))) return true;
    return DeleteFolderTree(ScratchFolder());
}
