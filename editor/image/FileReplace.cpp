#include "editor/image/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

ReplaceResult ReplaceFile(const std::string& requested, const std::function<bool(FILE*)>& write,
                          const std::function<bool(const std::string&)>& finish,
                          int* systemError) {
    const auto failed = [systemError](ReplaceResult result) {
        if (systemError) *systemError = errno;
        return result;
    };
    // Saving through a link replaces the file it points to and keeps the link. The new file is
    // the owner's to write until it is complete (`finish` reopens it by name); then it takes the
    // old mode.
    const mode_t mode = ModeFor(requested);
    // Under the program's own mark: a save killed half-way leaves a file that the next start
    // knows for a leftover, even beside a photo of the Photo Protector.
    platform::ReplacementFile file(requested, {.mode = static_cast<int>(mode | S_IWUSR),
                                               .followLink = true,
                                               .hiddenPrefix = platform::kSaveHiddenPrefix});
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
    if (ok) ok = fchmod(file.Descriptor(), mode) == 0;
    if (!ok) return failed(ReplaceResult::kWriteFailed);
    errno = 0;
    return file.Commit() ? ReplaceResult::kDone : failed(ReplaceResult::kWriteFailed);
}
