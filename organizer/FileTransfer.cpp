#include "organizer/FileTransfer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>

#include "core/account/AccountProtectorFolder.h"
#include "core/files/FolderListing.h"
#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/image/PageFileCompanions.h"
#include "core/ui/FileProperties.h"
#include "core/ui/InputHold.h"
#include "core/ui/ProtectorLeaving.h"
#include "core/ui/ProtectorQuestion.h"
#include "core/ui/RoomShortText.h"
#include "core/ui/ShellFileOperation.h"
#include "core/ui/WorkerRun.h"
#include "organizer/FileItem.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/WarningBox.h"
#include "platform/CaseFold.h"

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// Whether items exist, answered from one listing of each folder asked about: a drop of a
// thousand photos would otherwise pay a status call per photo, several times over. A folder
// that cannot be listed, and a name a listing never holds, are asked item by item. Answers
// what the folders held when first asked.
class CFolderNames {
public:
    bool Exists(const std::string& path) {
        const size_t cut = path.find_last_of('/');
        const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
        if (cut == std::string::npos || name.empty() || name == "." || name == "..") return ::Exists(path);
        auto [names, fresh] = m_names.try_emplace(path.substr(0, cut));
        if (fresh) {
            std::vector<FolderEntry> entries;
            if (ListFolder(names->first.empty() ? "/" : names->first, entries)) {
                names->second.emplace();
                for (FolderEntry& entry : entries) names->second->insert(std::move(entry.name));
            }
        }
        return names->second ? names->second->count(name) > 0 : ::Exists(path);
    }

private:
    std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>> m_names;
};

// Page files follow their photos; only the photos with a page beside them are handed on.
void CarryCompanionPages(const std::vector<std::string>& targets, const std::vector<std::string>& sources,
                         bool copy) {
    CFolderNames present;
    std::vector<std::string> withPageTargets, withPageSources;
    for (size_t k = 0; k < sources.size() && k < targets.size(); ++k) {
        std::string page;
        if (!CompanionPagePath(sources[k], page) || !present.Exists(page)) continue;
        withPageTargets.push_back(targets[k]);
        withPageSources.push_back(sources[k]);
    }
    if (copy)
        CopyCompanionPages(withPageTargets, withPageSources);
    else
        MoveCompanionPages(withPageTargets, withPageSources);
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool ContainsEjpFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_regular_file(status) && platform::EqualsNoCase(fs::path(path).extension().string(), ".ejp"))
            return true;
        if (!fs::is_directory(status)) continue;
        std::vector<std::string> entries;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (!it->is_symlink(ec)) entries.push_back(it->path().string());
        if (ContainsEjpFiles(entries)) return true;
    }
    return false;
}

void ReportFailedItems(QWidget* owner, const std::string& what,
                       const std::vector<std::string>& failed, const std::string& why) {
    if (failed.empty()) return;
    zel::RegisterOrganizerStrings();
    std::string text = what + ":\n";
    const size_t shown = std::min<size_t>(failed.size(), 8);
    for (size_t i = 0; i < shown; ++i) text += "\n" + failed[i];
    if (failed.size() > shown)
        text += "\n" + FillPlaceholders(LoadResString(zel::IDS_AND_MORE), {std::to_string(failed.size() - shown)});
    if (!why.empty())
        text += "\n\n" + why;
    zel::OrganizerWarning(owner, text);
}

namespace {

// The items of a transfer that can go, each with its target, and those that cannot.
struct TransferPlan {
    std::vector<std::string> sources, targets;
    std::vector<size_t> places;        // each source's place among the paths given
    std::vector<std::string> missing;  // given paths that are not there
    std::vector<std::string> tooLong;  // sources whose target an album cannot hold
};

TransferPlan PlanTransfer(const std::vector<std::string>& paths, const std::string& destination) {
    TransferPlan plan;
    CFolderNames given;
    // A page file given with its photo follows the photo (CarryCompanionPages); given alone it
    // travels as any file does.
    std::unordered_set<std::string> carried;
    for (const std::string& path : paths) {
        std::string page;
        if (CompanionPagePath(WithoutTrailingSeparators(path), page)) carried.insert(page);
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string source = WithoutTrailingSeparators(paths[i]);
        if (carried.count(source)) continue;
        if (!given.Exists(source)) {
            plan.missing.push_back(paths[i]);
            continue;
        }
        const std::string target = destination + GetFileNamePart(source);
        if (target.size() > kMaxItemPath) {
            plan.tooLong.push_back(source);
            continue;
        }
        plan.sources.push_back(source);
        plan.targets.push_back(target);
        plan.places.push_back(i);
    }
    return plan;
}

// After the file operation: the page files follow their photos, and each item is judged
// arrived (its target into the outcome) or failed.
void JudgeArrivals(const TransferPlan& plan, bool copy, int code, const std::vector<std::string>& declined,
                   TransferOutcome& outcome) {
    const auto contains = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    // A moved folder stays where it was when skipped items are left in it: that is told
    // with them, not as a failure of the folder.
    const auto holdsSkipped = [&outcome](const std::string& folder) {
        return std::any_of(outcome.skipped.begin(), outcome.skipped.end(),
                           [&folder](const std::string& path) { return path.rfind(folder + "/", 0) == 0; });
    };
    CarryCompanionPages(plan.targets, plan.sources, copy);
    CFolderNames present;
    for (size_t k = 0; k < plan.sources.size(); ++k) {
        const std::string& source = plan.sources[k];
        const std::string& target = plan.targets[k];
        // Arrived: the user let it go there, the target is there and, for a move, the
        // source has gone. A file the user kept in the target's place is not the source's.
        const bool declinedHere = contains(declined, source);
        const bool arrived = !declinedHere && present.Exists(target) &&
                             (copy || !present.Exists(source) || source == target);
        if (arrived)
            outcome.targets[plan.places[k]] = target;
        else if (!outcome.userCancelled && !contains(outcome.skipped, source) &&
                 !(code == 0 && present.Exists(target) && holdsSkipped(source)))
            outcome.failed.push_back(source);
    }
}

}  // namespace

TransferOutcome TransferIntoFolder(QWidget* owner, const std::vector<std::string>& paths,
                                   const std::string& folder, bool copy, const ArrivingFiles& arriving) {
    TransferOutcome outcome;
    outcome.targets.assign(paths.size(), std::string());
    const std::string destination = WithoutTrailingSeparators(folder) + "/";
    // The looks before and after the copy run on a worker too (a status call or more per item):
    // the user's input is held across all of it.
    CInputHold hold;
    // Whatever asks for the copy or move (Copy to Desktop, a paste, a drop, the file manager's
    // "Copy to"), it is one the user must hear of when it takes photos out of the Photo Protector
    // in the clear: a moved photo lies as plain outside it as a copy does.
    const std::string protector = AccountProtectorFolder();
    const std::string into = WithoutTrailingSeparators(folder);
    TransferPlan plan;
    PlainLeaving plainOut;
    RunOnWorker([&] {
        plan = PlanTransfer(paths, destination);
        plainOut = PlainPhotosLeavingProtector(plan.sources, into, protector);
    });
    if (!plainOut.Empty() &&
        !zel::ConfirmPlainLeaving(owner, copy ? zel::LeavingBy::Copy : zel::LeavingBy::Move, plainOut, into)) {
        outcome.userCancelled = true;
        return outcome;
    }
    outcome.failed = plan.missing;
    std::string why;  // the system's reason the operation stopped at, when it gave one
    if (!plan.sources.empty()) {
        CShellFileOperation operation;
        operation.SetOwner(owner);
        operation.SetFlags(platform::FOF_MULTIDESTFILES | platform::FOF_WANTMAPPINGHANDLE |
                           platform::FOF_ALLOWUNDO | platform::FOF_FILESONLY);
        operation.SetSkipLinks(true);
        for (size_t k = 0; k < plan.sources.size(); ++k) {
            operation.AddFile(false, plan.sources[k]);
            operation.AddFile(true, plan.targets[k]);
        }
        // A file named otherwise on arrival is told with the outcome, under its new name.
        if (arriving) operation.SetOnArrivals(arriving);
        const int code = copy ? operation.Copy() : operation.Move();
        outcome.userCancelled = operation.AnyOperationsAborted();
        outcome.skipped = operation.SkippedItems();
        const std::vector<std::string> declined = operation.DeclinedSources();
        std::vector<std::string> mappings;
        operation.GetNameMappings(mappings);
        std::unordered_map<std::string, std::string> renamed;
        for (size_t m = 0; m + 1 < mappings.size(); m += 2) renamed.emplace(mappings[m], mappings[m + 1]);
        for (std::string& target : plan.targets)
            if (const auto it = renamed.find(target); it != renamed.end()) target = it->second;
        const int cause = operation.FailureCause();
        RunOnWorker([&] {
            JudgeArrivals(plan, copy, code, declined, outcome);
            // A full disk is named with the room the items that did not arrive lack there.
            if (cause != 0 && !outcome.failed.empty())
                why = WriteRefusalText(
                    cause, WithoutTrailingSeparators(folder),
                    static_cast<uint64_t>(ReadFilesProperties(outcome.failed).size));
        });
        if (code != 0 && !outcome.userCancelled)
            AppendLogLine("File operation into [%s] ended with %d", destination.c_str(), code);
    }
    zel::RegisterOrganizerStrings();
    ReportFailedItems(owner,
                      LoadResString(copy ? zel::IDS_ITEMS_NOT_COPIED : zel::IDS_ITEMS_NOT_MOVED),
                      outcome.failed, why);
    ReportFailedItems(owner, LoadResString(zel::IDS_NAMES_TOO_LONG), plan.tooLong);
    ReportFailedItems(owner, LoadResString(zel::IDS_SPECIAL_ITEMS_LEFT), outcome.skipped);
    outcome.failed.insert(outcome.failed.end(), plan.tooLong.begin(), plan.tooLong.end());
    return outcome;
}

std::vector<std::string> DeleteAlbumItems(QWidget* owner, const std::vector<std::string>& paths,
                                          bool permanently) {
    std::vector<std::string> gone;
    CShellFileOperation operation;
    operation.SetOwner(owner);
    operation.SetFlags(platform::FOF_MULTIDESTFILES | platform::FOF_FILESONLY |
                       (permanently ? 0 : platform::FOF_ALLOWUNDO));
    std::vector<std::string> sources;
    for (const std::string& path : paths)
        if (Exists(path)) {
            operation.AddFile(false, path);
            sources.push_back(path);
        }
    if (sources.empty()) return gone;
    operation.Delete();
    DeleteCompanionPages(sources, !permanently);
    std::vector<std::string> failed;
    for (const std::string& path : sources) {
        if (!Exists(path))
            gone.push_back(path);
        else if (!operation.AnyOperationsAborted())
            failed.push_back(path);
    }
    zel::RegisterOrganizerStrings();
    ReportFailedItems(owner, LoadResString(zel::IDS_ITEMS_NOT_DELETED), failed);
    return gone;
}
