/*
 * Turns ZIP entry names into a stored form with each backslash made a slash, into a case-folded
 * form for comparing, and into the folder parts a name becomes below an extraction folder; Fold
 * and SplitSafeEntryName both start from Normalize.
 */
#include "core/formats/ZipEntryName.h"

#include "platform/CaseFold.h"

namespace zipname {

std::string Normalize(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string Fold(const std::string& name) {
    return platform::FoldCase(Normalize(name));
}

bool SameEntry(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }

bool SplitSafeEntryName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::string normal = Normalize(name);
    // Tested after Normalize, so "\x" is refused as absolute just as "/x" is.
    if (normal.front() == '/') return false;
    // A drive letter makes the name absolute on Windows, where the archive may have come from.
    if (normal.size() >= 2 && normal[1] == ':') return false;
    size_t start = 0;
    // Runs one step past the last separator so the final part is seen: "a//./b/" yields "a", "",
    // ".", "b", "" in turn, and only "a" and "b" are kept.
    while (start <= normal.size()) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos) end = normal.size();
        const std::string part = normal.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // A name made only of separators and "." parts, such as "./", leaves no parts and is refused.
    return !parts.empty();
}

}  // namespace zipname
