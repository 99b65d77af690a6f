/*
 * Copies every extended attribute from one descriptor to another. Each list and value is read by
 * first asking its size, and the read is retried when the size grew before the second call. Only a
 * failure on a "user." attribute makes the whole copy fail.
 */
#include "platform/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The names of the file's attributes, NUL-separated; false when they could not be read.
bool AttributeNames(int fd, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system that keeps none
        names.resize(static_cast<size_t>(size));
        // A size of zero skips the second call and leaves the list empty.
        const ssize_t got = size > 0 ? ::flistxattr(fd, names.data(), names.size()) : 0;
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)  // ERANGE: an attribute came meanwhile; ask again
            return false;
    }
}

bool CopyOne(int from, int to, const char* name) {
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0)
            return errno == ENODATA;  // gone meanwhile
        value.resize(static_cast<size_t>(size));
        const ssize_t got = size > 0 ? ::fgetxattr(from, name, value.data(), value.size()) : 0;
        if (got >= 0)
            return ::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0) == 0;
        if (errno != ERANGE)
            return false;
    }
}

}  // namespace

bool CopyExtendedAttributes(int from, int to) {
    std::vector<char> names;
    if (!AttributeNames(from, names))
        return false;
    // Each name ends in NUL, so strlen plus one steps to the next: "user.a\0user.b\0" gives two
    // names.
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!CopyOne(from, to, name) && std::string_view(name).starts_with("user."))
            return false;
    }
    return true;
}
