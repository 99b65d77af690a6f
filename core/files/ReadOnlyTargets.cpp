#include "core/files/ReadOnlyTargets.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/files/ResString.h"

void ClearReadOnly(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR))
        return;
    // Never through a link that took the file's place meanwhile.
    fchmodat(AT_FDCWD, path.c_str(), (status.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW);
}

std::string WhyNotWritableInPlace(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return UiString(61961, "it no longer exists");
    if (S_ISLNK(status.st_mode)) return UiString(61962, "it is a link to another file, and links are never written through");
    if (!S_ISREG(status.st_mode)) return UiString(61963, "it is not a regular file");
    // Checked on the mode, not by trying: the superuser could write it anyway.
    if (!(status.st_mode & S_IWUSR)) return UiString(61964, "it is read-only");
    return {};
}

bool MayWriteOutput(const std::string& path, IMessageSink& sink) {
    struct stat status {};
    // Nothing there (or no way there): the write itself fails with its own reason.
    if (lstat(path.c_str(), &status) != 0) return true;
    const std::string why = WhyNotWritableInPlace(path);
    if (why.empty()) return true;
    sink.Report(FillPlaceholders(UiString(61960, "Can't write %s: %s."), {path, why}));
    return false;
}
