/*
 * Finds which of an account's three working folders under an old root are symbolic links, and
 * recreates them under a new root. LinkedWorkingFolders checks every link before anything is made
 * and answers empty on the first one that cannot be carried. CarryLinkedWorkingFolders then makes
 * the links in order and removes those it already made if one fails. Each refusal fills a resource
 * string with the link, its target and the system's reason text.
 */
#include "zelapp/LinkedWorkingFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/account/WorkingFolders.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "core/ui/ZelStrings.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// lstat tests the folder entry itself rather than what it leads to; a missing path counts as no
// link.
bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string Refusal(const std::string& link, const std::string& target, int error) {
    return FillPlaceholders(LoadResString(IDS_ROOT_LINK_NOT_CARRIED), {link, target, SystemReasonText(error)});
}

}  // namespace

std::vector<LinkedWorkingFolder> LinkedWorkingFolders(const AccountRecord& account, const std::string& oldRoot,
                                                      const std::string& newRoot, std::string& refusal) {
    std::vector<LinkedWorkingFolder> linked;
    const WorkingFolders folders = FindWorkingFolders(account, oldRoot);
    std::error_code error;
    // Empty when the old root cannot be resolved, which turns off the inside-the-root rewrite
    // below.
    const fs::path root = fs::canonical(oldRoot, error);
    for (const std::string* folder : {&folders.organizer, &folders.protector, &folders.music}) {
        if (!IsLink(*folder))
            continue;
        // The link text as stored, used only in the refusal message.
        const std::string written = fs::read_symlink(*folder, error).string();
        const fs::path target = fs::canonical(*folder, error);
        if (error || !fs::is_directory(target)) {
            refusal = Refusal(*folder, written, error ? error.value() : ENOTDIR);
            return {};
        }
        // folder must begin with oldRoot: with oldRoot "/a", newRoot "/b" and folder "/a/Music",
        // moved is "/b/Music".
        LinkedWorkingFolder carried{*folder, target.string(), newRoot + folder->substr(oldRoot.size())};
        // A folder inside the Folder-Album itself moves with it: the link follows it there.
        const fs::path inside = target.lexically_relative(root);
        // A target outside the root yields a relative path starting with "..", so it keeps its
        // absolute target. With root /a and target /a/x/Photos, the target becomes /b/x/Photos.
        if (!root.empty() && !inside.empty() && *inside.begin() != "..")
            carried.target = (fs::path(newRoot) / inside).string();
        struct stat taken {};
        // Any existing entry at the new place, even a dangling link, counts as taken.
        if (::lstat(carried.moved.c_str(), &taken) == 0) {
            refusal = Refusal(*folder, written, EEXIST);
            return {};
        }
        linked.push_back(carried);
    }
    return linked;
}

bool CarryLinkedWorkingFolders(const std::vector<LinkedWorkingFolder>& linked, std::string& refusal) {
    for (size_t i = 0; i < linked.size(); ++i) {
        if (::symlink(linked[i].target.c_str(), linked[i].moved.c_str()) == 0)
            continue;
        refusal = Refusal(linked[i].link, linked[i].target, errno);
        // Only the links before i are removed; the failing one was never made.
        for (size_t made = 0; made < i; ++made)
            ::unlink(linked[made].moved.c_str());
        return false;
    }
    return true;
}

}  // namespace zel
