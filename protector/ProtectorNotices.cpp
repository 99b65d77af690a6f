#include "protector/ProtectorNotices.h"

#include <filesystem>
#include <map>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "protector/ProtectorStrings.h"

namespace {

std::string Relative(const std::string& path, const std::string& folder) {
    return std::filesystem::path(path).lexically_relative(folder).string();
}

}  // namespace

void TellRenamedPhotos(QWidget* owner, const std::string& folder,
                       const std::vector<RenamedPhoto>& renamed) {
    if (renamed.empty())
        return;
    std::string list;
    for (const RenamedPhoto& photo : renamed)
        list += Relative(photo.intended, folder) + "  ->  " + Relative(photo.given, folder) + "\n";
    zel::ZelMessageBox(owner,
                       FillPlaceholders(LoadResString(IDS_PROTECTOR_RENAMED),
                                        {std::to_string(renamed.size()), list}),
                       LoadResString(57812), MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

std::string LeftFilesText(uint32_t headId, const std::vector<std::string>& left,
                          const std::vector<WalkFailure>& failures, const std::string& roomText) {
    // Enough to find the files; the box stays on the screen, and the log has the rest.
    constexpr size_t kMostNamed = 12;
    std::map<std::string, const WalkFailure*> byPath;
    for (const WalkFailure& failure : failures)
        byPath[failure.path] = &failure;
    std::string named;
    bool wantOfRoom = false;
    for (size_t i = 0; i < left.size(); ++i) {
        const auto found = byPath.find(left[i]);
        const WalkFailure cause =
            found != byPath.end() ? *found->second : WalkFailure{left[i], WalkStep::Read, 0};
        wantOfRoom = wantOfRoom || IsWantOfRoom(cause);
        if (i >= kMostNamed)
            continue;
        // The whole path: the organizer may not list a file whose name is this long.
        const std::string text =
            found != byPath.end() ? CauseText(cause) : LoadResString(IDS_PROTECTOR_CAUSE_NOT_REACHED);
        named += left[i] + "\n    " + text + "\n";
    }
    if (left.size() > kMostNamed)
        named += FillPlaceholders(LoadResString(IDS_PROTECTOR_MORE_FILES),
                                  {std::to_string(left.size() - kMostNamed)}) +
                 "\n";
    std::string text = FillPlaceholders(LoadResString(headId), {std::to_string(left.size()), named});
    if (!wantOfRoom || roomText.empty())
        return text;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text + "\n\n" + roomText;
}

void TellKeptHiddenForms(QWidget* owner, const std::string& folder, const PartialCopies& cleanUp) {
    std::string list;
    for (const auto* paths : {&cleanUp.named, &cleanUp.kept})
        for (const std::string& path : *paths)
            list += Relative(path, folder) + "\n";
    if (list.empty())
        return;
    zel::ZelMessageBox(owner,
                       FillPlaceholders(LoadResString(IDS_PROTECTOR_HIDDEN_FORMS),
                                        {std::to_string(cleanUp.named.size() + cleanUp.kept.size()), list}),
                       LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}
