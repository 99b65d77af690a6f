#include "core/account/StoredRoot.h"

#include <cstdlib>

#include "core/account/OptionBlock.h"

namespace {

constexpr const char* kHomePrefix = "~/";

// "$HOME" without its trailing separators; empty when it is unset or the file-system root,
// which would make every path "below the home folder".
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    std::string folder = home ? home : "";
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::optional<std::string> StoredRootText(const std::string& root) {
    if (root.size() <= OptionBlock::kMaxRoot) return root;
    const std::string home = HomeFolder();
    if (home.empty() || root.compare(0, home.size() + 1, home + "/") != 0) return std::nullopt;
    std::string relative = kHomePrefix + root.substr(home.size() + 1);
    if (relative.size() > OptionBlock::kMaxRoot) return std::nullopt;
    return relative;
}

std::string ExpandStoredRoot(const std::string& stored) {
    if (stored.rfind(kHomePrefix, 0) != 0) return stored;
    const std::string home = HomeFolder();
    return (home.empty() ? std::string() : home) + "/" + stored.substr(2);
}

bool RootFitsRecord(const std::string& root) { return StoredRootText(root).has_value(); }
