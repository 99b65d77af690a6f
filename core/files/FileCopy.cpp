#include "core/files/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/files/DescriptorIo.h"
#include "core/files/FileIdentity.h"
#include "core/files/FileUtils.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/files/YesNoQuestion.h"
#include "platform/PhotoKeepings.h"
#include "platform/MarkedNameLog.h"
#include "platform/ReplacementFile.h"
#include "platform/RenameWithoutReplacing.h"

namespace {

constexpr size_t kCopyChunk = 1 << 20;

// errno-style result: 0 on success.
int CopyBytes(int from, int to) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t count = read(from, buffer.data(), buffer.size());
        if (count == 0)
            return 0;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (!WriteFully(to, buffer.data(), static_cast<size_t>(count))) return errno;
    }
}

// Removes a copy that did not take its name; it leaves the journal only once it is gone.
void RemoveCopy(const std::string& copyPath) {
    if (unlink(copyPath.c_str()) == 0 || errno == ENOENT)
        platform::NoteMarkedNameGone(copyPath);
}

// Writes a complete copy of `source` (its bytes, permission bits and modification time) to a new
// hidden file in `folder`; answers an errno-style code and, on success, the copy's path.
int WriteCopyInFolder(const std::string& source, const std::string& folder, std::string& copyPath) {
    // Non-blocking open, so that a named pipe among the sources cannot hang the copy.
    const int from = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return errno;
    struct stat sourceStatus {};
    if (fstat(from, &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) {
        const int error = S_ISDIR(sourceStatus.st_mode) ? EISDIR : EINVAL;
        close(from);
        return error;
    }
    const int to = platform::CreateMarkedFile(folder, platform::kCopyHiddenPrefix, copyPath);
    if (to < 0) {
        const int error = errno ? errno : EIO;
        close(from);
        return error;
    }
    int error = CopyBytes(from, to);
    // The photo's tags and comments go with it, where the disk keeps any.
    if (!error && !CarryAttributesAndMode(from, to) && errno != ENOTSUP)
        error = errno != 0 ? errno : EIO;
    const struct timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
    if (!error && fchmod(to, sourceStatus.st_mode & 07777) != 0)
        error = errno;
    if (!error && futimens(to, times) != 0)
        error = errno;
    if (close(to) != 0 && !error)
        error = errno;
    close(from);
    if (error)
        RemoveCopy(copyPath);
    return error;
}

int CopyToTarget(const std::string& source, const std::string& target, bool replace) {
    std::string folder = GetParentFolder(target);
    if (folder.empty())
        folder = "./";
    if (FileAttrKind(folder) != 1)
        MakePathDirs(target);
    std::string copyPath;
    if (const int error = WriteCopyInFolder(source, folder, copyPath))
        return error;
    const int error = replace ? (rename(copyPath.c_str(), target.c_str()) == 0 ? 0 : errno)
                              : platform::RenameWithoutReplacing(copyPath, target);
    if (error)
        RemoveCopy(copyPath);
    else
        platform::NoteMarkedNameGone(copyPath);
    return error;
}

bool LogCopyFailure(const std::string& source, const std::string& target, int error) {
    AppendLogLine("Can't copy file[%s] \n to file[%s]. error code=%d", source.c_str(),
                  target.c_str(), error);
    return false;
}

}  // namespace

bool CopyFileAsk(const std::string& source, const std::string& target, bool ask) {
    if (IsSameFile(source, target))
        return true;

    // A source that cannot be copied is reported before any question about the target.
    struct stat sourceStatus;
    if (stat(source.c_str(), &sourceStatus) != 0) return LogCopyFailure(source, target, errno);
    if (S_ISDIR(sourceStatus.st_mode)) return LogCopyFailure(source, target, EISDIR);
    // A pipe, socket or device is never opened: it holds no file to copy, and an open could
    // block or disturb the device.
    if (!S_ISREG(sourceStatus.st_mode)) {
        AppendLogLine("Can't copy the special file[%s]: it is a pipe, socket or device", source.c_str());
        return false;
    }

    struct stat targetStatus;
    const bool targetExists = lstat(target.c_str(), &targetStatus) == 0;
    if (targetExists) {
        if (ask && !AskYesNo(FillPlaceholders(UiString(61912, "File/Folder: %s already exists in the folder, "
                                                              "Do you want to replace it?"),
                                              {target}),
                             UiString(61913, "Warning!"))) {
            return false;
        }
        // A folder is never replaced by a file.
        if (S_ISDIR(targetStatus.st_mode))
            return LogCopyFailure(source, target, EISDIR);
    }
    const int error = CopyToTarget(source, target, targetExists);
    return error == 0 || LogCopyFailure(source, target, error);
}
