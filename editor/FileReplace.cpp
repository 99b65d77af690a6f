/*
 * Saves by writing a temporary file in the target's folder, flushing it to disk, then renaming it
 * over the target, so that the target is either the old file or the whole new one.
 */
#include "editor/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Paths.h"

namespace {

// The new file gets the old file's permission bits plus owner write; with no old file it gets 0666
// less the umask, so umask 022 gives 0644. umask can only be read by setting it, so it is set to 0
// and put back at once.
mode_t ModeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0)
        return (old.st_mode & 07777) | S_IWUSR;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& requested, const std::function<bool(FILE*)>& write,
                          const std::function<bool(const std::string&)>& finish) {
    // Saving through a link replaces the file it points to and keeps the link.
    std::error_code error;
    std::string path = requested;
    // When canonical fails, path stays the link itself and the link is what gets replaced.
    if (std::filesystem::is_symlink(requested, error)) {
        const auto resolved = std::filesystem::canonical(requested, error);
        if (!error)
            path = resolved.string();
    }
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    const auto temporary =
        platform::MakeUniqueTempFile(folder, "." + target.filename().string() + ".");
    if (!temporary)
        return ReplaceResult::kAccessDenied;
    FILE* stream = std::fopen(temporary->c_str(), "r+b");
    if (!stream) {
        std::remove(temporary->c_str());
        return ReplaceResult::kAccessDenied;
    }
    bool ok = write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0 &&
              fsync(fileno(stream)) == 0;
    // fclose runs even after a failed write, so the stream is released on every path.
    ok = std::fclose(stream) == 0 && ok;
    // finish gets the closed temporary file and can still reject it before it replaces the target.
    if (ok && finish)
        ok = finish(*temporary);
    if (!ok) {
        std::remove(temporary->c_str());
        return ReplaceResult::kWriteFailed;
    }
    chmod(temporary->c_str(), ModeFor(path));
    if (std::rename(temporary->c_str(), path.c_str()) != 0) {
        std::remove(temporary->c_str());
        return ReplaceResult::kAccessDenied;
    }
    return ReplaceResult::kDone;
}
