#include "platform/ShownPaths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

// What a text shows in place of each byte that is not UTF-8, as UTF-8 bytes.
constexpr std::string_view kStandIn = "\xEF\xBF\xBD";

QString Shown(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The entry of `folder` that `part` shows, or `part` itself when it is there as typed or when
// no single entry is shown so.
std::string EntryShownAs(const std::string& folder, const std::string& part) {
    struct stat status {};
    const std::string there = folder.empty() ? part : folder + part;
    if (part.find(kStandIn) == std::string::npos || ::lstat(there.c_str(), &status) == 0)
        return part;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!listing)
        return part;
    const QString wanted = Shown(part);
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(listing.get()))
        if (Shown(entry->d_name) == wanted)
            matches.emplace_back(entry->d_name);
    return matches.size() == 1 ? matches.front() : part;
}

}  // namespace

std::string PathOfShownText(const QString& shown, const std::string& offered) {
    if (!offered.empty() && Shown(offered) == shown)
        return offered;
    const std::string typed = shown.toStdString();
    if (typed.find(kStandIn) == std::string::npos)
        return typed;
    std::string path;
    for (size_t start = 0;;) {
        const size_t end = typed.find('/', start);
        path += EntryShownAs(path, typed.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return path;
        path += '/';
        start = end + 1;
    }
}

}  // namespace platform
