#include "core/files/LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "core/files/DescriptorIo.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/files/TempFolder.h"

namespace {

std::string FormatLogText(const char* format, va_list arguments) {
    char buffer[kLogTextLimit + 1];
    const int length = vsnprintf(buffer, sizeof buffer, format, arguments);
    if (length < 0)
        return {};
    size_t kept = std::min(static_cast<size_t>(length), kLogTextLimit);
    // A cut text must not end inside a UTF-8 character: drop its continuation bytes and lead.
    if (static_cast<size_t>(length) > kLogTextLimit) {
        size_t start = kept;
        while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) --start;
        if (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0xC0) {
            kept = start - 1;
        }
    }
    return std::string(buffer, kept);
}

// Opens the log for appending and locks it. Another process may delete the file for its size
// between our open and our lock; writing then would lose the entry in a deleted file, so the
// lock is only kept once the path still names the file we hold.
int OpenLockedLog(const std::string& logPath) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd =
            open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return -1;
        struct stat held, named;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 &&
            stat(logPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            return fd;
        }
        close(fd);
    }
    return -1;
}

void AppendFormatted(const std::string& logPath, const char* format, va_list arguments) {
    if (logPath.empty())
        return;
    AppendLogEntry(logPath, FormatLogText(format, arguments));
}

}  // namespace

std::string FormatLogHeader(const std::tm& when) {
    char header[32];
    snprintf(header, sizeof header, "\n%02d/%02d/%02d--%02d:%02d:%02d  ", when.tm_mon + 1,
             when.tm_mday, when.tm_year % 100, when.tm_hour, when.tm_min, when.tm_sec);
    return header;
}

bool IsSuiteLogFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    constexpr char kShape[] = "\n00/00/00--00:00:00  ";  // 0 stands for any digit
    constexpr size_t kLength = sizeof kShape - 1;
    char header[kLength];
    struct stat status {};
    const bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      pread(fd, header, kLength, 0) == static_cast<ssize_t>(kLength);
    close(fd);
    if (!read)
        return false;
    for (size_t i = 0; i < kLength; ++i) {
        const bool fits = kShape[i] == '0' ? header[i] >= '0' && header[i] <= '9' : header[i] == kShape[i];
        if (!fits)
            return false;
    }
    return true;
}

std::string LogFilePath(const char* folderName, const char* fileName) {
    std::string tempFolder;
    if (!GetTempFolder(tempFolder))
        return {};
    return tempFolder + folderName + "/" + fileName;
}

void AppendLogEntry(const std::string& logPath, const std::string& text) {
    // The file lock keeps other processes out; threads of this one also share the mutex, which
    // spares them queueing on the file.
    static std::mutex logLock;
    std::lock_guard<std::mutex> guard(logLock);

    if (FileAttrKind(logPath) != 0)
        MakePathDirs(logPath);
    const int fd = OpenLockedLog(logPath);
    if (fd < 0)
        return;

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string entry = FormatLogHeader(local) + text;
    WriteFully(fd, entry.data(), entry.size());

    struct stat status;
    if (fstat(fd, &status) == 0 && status.st_size > kLogSizeLimit)
        RemoveFileNormal(logPath);
    close(fd);  // releases the file lock, after any deletion
}

void AppendLogLine(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(LogFilePath(), format, arguments);
    va_end(arguments);
}

void AppendLogLineTo(const char* folderName, const char* fileName, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(LogFilePath(folderName, fileName), format, arguments);
    va_end(arguments);
}
