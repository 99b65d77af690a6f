/*
 * Thin wrappers over stat, lstat and unlink that return sentinel values (-1, a single blank)
 * instead of errors, plus time formatting in the C locale.
 */
#include "core/files/FileUtils.h"
#include "core/files/LanguageLocale.h"

#include <locale.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "core/files/PathUtils.h"

int FileAttrKind(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return -1;
    // stat follows links, so a link to a folder answers 1.
    return S_ISDIR(status.st_mode) ? 1 : 0;
}

int64_t FileSizeByStat(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

int RemoveFileNormal(const std::string& path) {
    // lstat: a link is removed itself, never what it points to. Linux deletes a file without
    // write permission on it, so there are no attributes to clear first.
    struct stat status;
    if (path.empty() || lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return -1;
    return unlink(path.c_str()) == 0 ? 0 : -1;
}

std::string FormatTimeInCLocale(time_t time, const char* form) {
    struct tm local;
    if (!localtime_r(&time, &local))
        return {};
    // The C locale is created on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char text[128];
    // strftime_l answers 0 when the text does not fit in 128 bytes, which yields an empty string.
    const size_t length = strftime_l(text, sizeof text, form, &local, cLocale);
    return std::string(text, length);
}

std::string FormatFileTime(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0)
        return " ";
    const std::string text = FormatListTime(status.st_mtime);
    // An empty text also becomes a blank, so callers always get at least one character.
    return text.empty() ? std::string(" ") : text;
}

bool IsPageFile(const std::string& path) {
    // strcasecmp makes ".X9K" match too, and a link to such a file counts as well.
    return FileAttrKind(path) == 0 && strcasecmp(GetFileExtension(path).c_str(), ".x9k") == 0;
}
