#include "core/image/PhotoDescription.h"
#include "platform/RegularFile.h"

#include "core/files/LogFile.h"
#include "core/files/ReadOnlyTargets.h"
#include "platform/ByteOrder.h"
#include "platform/FixedText.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kMarkerSize = 8;

bool EndsInMarker(QFile& file) {
    char tail[kMarkerSize];
    return file.seek(file.size() - kMarkerSize) && file.read(tail, kMarkerSize) == kMarkerSize &&
           std::memcmp(tail, kDescriptionMarker, kMarkerSize) == 0;
}

// Descriptions written on Windows hold the ANSI code page's bytes; ours hold UTF-8. Text that is
// no valid UTF-8 is taken as Windows-1252 so accented letters survive the move.
std::string ToUtf8(const std::string& stored) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(stored.data(), static_cast<qsizetype>(stored.size())));
    if (!utf8.hasError()) return stored;
    QStringDecoder ansi("windows-1252");
    text = ansi.isValid() ? ansi(QByteArrayView(stored.data(), static_cast<qsizetype>(stored.size())))
                          : QString::fromLatin1(stored.data(), static_cast<qsizetype>(stored.size()));
    return text.toStdString();
}

}  // namespace

BOOL ReadPhotoDescription(const std::string& path, std::string& text) {
    // The whole trailer in one read: a search reads the descriptions of a whole Folder-Album.
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) return FALSE;
    uint8_t trailer[kDescriptionTrailerSize];
    struct stat status {};
    const bool whole = fstat(fd, &status) == 0 && status.st_size >= kDescriptionTrailerSize &&
                       pread(fd, trailer, sizeof trailer, status.st_size - kDescriptionTrailerSize) ==
                           static_cast<ssize_t>(sizeof trailer);
    ::close(fd);
    if (!whole ||
        std::memcmp(trailer + kDescriptionTextSize + 4, kDescriptionMarker, kMarkerSize) != 0)
        return FALSE;
    const int32_t length = le::ReadS32(trailer + kDescriptionTextSize);
    if (length < 1 || length > kDescriptionTextSize) return FALSE;
    text = ToUtf8(fixedtext::Load(trailer, kDescriptionTextSize));
    return TRUE;
}

std::string PhotoDescriptionTrailer(const std::string& text) {
    uint8_t trailer[kDescriptionTrailerSize] = {};
    std::string_view fitted = fixedtext::FitUtf8(text, kDescriptionTextSize + 1);
    fitted = fitted.substr(0, fitted.find('\0'));  // the length counts up to the first zero
    std::memcpy(trailer, fitted.data(), fitted.size());
    le::WriteS32(trailer + kDescriptionTextSize, static_cast<int32_t>(fitted.size()));
    std::memcpy(trailer + kDescriptionTextSize + 4, kDescriptionMarker, kMarkerSize);
    return std::string(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

BOOL WritePhotoDescription(const std::string& path, const std::string& text) {
    // Only a plain, writable photo takes a description: a link may lead out of the album, and
    // a read-only photo stays as the user made it (its mode is never changed).
    if (!WhyNotWritableInPlace(path).empty()) return FALSE;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0) return FALSE;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !(status.st_mode & S_IWUSR)) {
        ::close(fd);
        return FALSE;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FALSE;
    }
    if (file.size() < kMarkerSize) {
        AppendLogLine("%s in %d lines is error.", "def_para", __LINE__);
        return FALSE;
    }
    // An old trailer is overwritten in place; a file whose end is not ours is never cut.
    qint64 position = file.size();
    if (EndsInMarker(file) && file.size() >= kDescriptionTrailerSize) {
        position = file.size() - kDescriptionTrailerSize;
    }
    const std::string trailer = PhotoDescriptionTrailer(text);
    if (!file.seek(position) ||
        file.write(trailer.data(), static_cast<qint64>(trailer.size())) != static_cast<qint64>(trailer.size()) ||
        !file.flush()) {
        AppendLogLine("%s in %d lines is error.", "def_para", __LINE__);
        return FALSE;
    }
    return TRUE;
}
