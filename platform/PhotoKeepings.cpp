#include "platform/PhotoKeepings.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/ExtendedAttributes.h"

bool CarryAttributesAndMode(int from, int to) {
    struct stat source {
    }, target{};
    if (::fstat(from, &source) != 0 || ::fstat(to, &target) != 0)
        return false;
    // A user may set attributes only on a file it may write, so the file is the owner's to
    // write until they are set; its mode then becomes the photo's.
    const mode_t own = target.st_mode & 07777;
    if (::fchmod(to, own | S_IRUSR | S_IWUSR) != 0)
        return false;
    if (!CopyExtendedAttributes(from, to) || ::fchmod(to, source.st_mode & 07777) != 0) {
        const int cause = errno;
        ::fchmod(to, own);
        errno = cause;
        return false;
    }
    return true;
}

bool CarryKeepings(int from, int to) {
    if (!CarryAttributesAndMode(from, to))
        return false;
    struct stat source {};
    if (::fstat(from, &source) != 0)
        return false;
    // A file system that keeps no such times leaves the file's own: the bytes are what count.
    const timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(to, times);
    return true;
}
