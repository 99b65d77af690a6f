#include "editor/image/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ReplacementFile.h"

namespace {

// The saved file keeps the old one's permissions, made writable, or gets the usual ones.
int ModeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return static_cast<int>((old.st_mode & 07777) | S_IWUSR);
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<int>(0666 & ~mask);
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& requested, const std::function<bool(FILE*)>& write,
                          const std::function<bool(const std::string&)>& finish,
                          int* systemError) {
    const auto failed = [systemError](ReplaceResult result) {
        if (systemError) *systemError = errno;
        return result;
    };
    // Saving through a link replaces the file it points to and keeps the link.
    platform::ReplacementFile file(requested, {.mode = ModeFor(requested), .followLink = true});
    errno = 0;
    if (!file.Create()) return failed(ReplaceResult::kAccessDenied);
    const int streamFd = dup(file.Descriptor());
    FILE* stream = streamFd >= 0 ? fdopen(streamFd, "r+b") : nullptr;
    if (!stream) {
        const ReplaceResult result = failed(ReplaceResult::kAccessDenied);
        if (streamFd >= 0) close(streamFd);
        return result;
    }
    errno = 0;
    bool ok = write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0;
    // A full disk often shows only when the buffered rest is written out at the close.
    ok = std::fclose(stream) == 0 && ok;
    if (ok && finish) ok = finish(file.TemporaryPath());
    if (!ok) return failed(ReplaceResult::kWriteFailed);
    errno = 0;
    return file.Commit() ? ReplaceResult::kDone : failed(ReplaceResult::kWriteFailed);
}
