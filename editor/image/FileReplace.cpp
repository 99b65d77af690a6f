#include "editor/image/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PhotoKeepings.h"
#include "platform/ReplacementFile.h"

namespace {

// The saved file keeps the old one's mode (through a link, the mode of the file it leads to),
// or gets the usual one for a new file.
mode_t ModeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the new content the extended attributes and mode of the file it replaces (through a
// link, the file it leads to); 0 when done or there is none, else the system's error.
int CarryOldKeepings(const std::string& path, int to) {
    const int old = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (old < 0)
        return errno == ENOENT ? 0 : errno;
    const bool carried = CarryAttributesAndMode(old, to);
    const int error = carried ? 0 : (errno != 0 ? errno : EIO);
    close(old);
    return error;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& requested, const std::function<bool(FILE*)>& write,
                          int* systemError) {
    const auto failed = [systemError](ReplaceResult result, int error) {
        if (systemError) *systemError = error;
        return result;
    };
    // Saving through a link replaces the file it points to and keeps the link. Without a name
    // until its commit, a save killed half-way leaves nothing beside the photo, inside the Photo
    // Protector or out; the marked name of the fallback is journalled before it appears.
    platform::ReplacementFile file(requested, {.mode = static_cast<int>(ModeFor(requested)),
                                               .followLink = true,
                                               .hiddenPrefix = platform::kSaveHiddenPrefix,
                                               .unnamed = true});
    if (!file.Create()) return failed(ReplaceResult::kAccessDenied, file.Error());
    const int streamFd = dup(file.Descriptor());
    FILE* stream = streamFd >= 0 ? fdopen(streamFd, "r+b") : nullptr;
    if (!stream) {
        const int error = errno;
        if (streamFd >= 0) close(streamFd);
        return failed(ReplaceResult::kAccessDenied, error);
    }
    errno = 0;
    bool ok = write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0;
    // A full disk often shows only when the buffered rest is written out at the close.
    ok = std::fclose(stream) == 0 && ok;
    if (!ok) return failed(ReplaceResult::kWriteFailed, errno);
    // What the user said about the photo (a file manager's tags and comments) stays with it: the
    // save changes the picture, not them. One the disk refuses is a save that did not happen.
    if (const int carried = CarryOldKeepings(requested, file.Descriptor()); carried != 0)
        return failed(ReplaceResult::kWriteFailed, carried);
    return file.Commit() ? ReplaceResult::kDone : failed(ReplaceResult::kWriteFailed, file.Error());
}
