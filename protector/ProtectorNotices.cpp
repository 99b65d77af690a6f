#include "protector/ProtectorNotices.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/files/LogFile.h"
#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/FileProperties.h"
#include "core/ui/RoomShortText.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "platform/MessageBoxFlags.h"
#include "protector/ProtectorStrings.h"

namespace {

std::string Relative(const std::string& path, const std::string& folder) {
    return std::filesystem::path(path).lexically_relative(folder).string();
}

// The text `textId` that counts `count` files and takes their list as its second placeholder:
// the list scrolls in the box, what the text says before and after it stays in view, whatever
// order a language file gives the sentences.
BoxParts WithList(uint32_t textId, size_t count, const std::string& list) {
    // A character no text holds marks where the list goes (a unit separator, not a text).
    const std::string listMark(1, '\x1f');
    const std::string text = FillPlaceholders(LoadResString(textId), {std::to_string(count), listMark});
    const size_t at = text.find(listMark);
    if (at == std::string::npos)
        return {text, list, ""};
    return {text.substr(0, at), list, text.substr(at + listMark.size())};
}

}  // namespace

void TellRenamedPhotos(QWidget* owner, const std::string& folder,
                       const std::vector<RenamedPhoto>& renamed) {
    if (renamed.empty())
        return;
    std::string list;
    for (const RenamedPhoto& photo : renamed)
        list += Relative(photo.intended, folder) + "  ->  " + Relative(photo.given, folder) + "\n";
    zel::ZelMessageBox(owner, WithList(IDS_PROTECTOR_RENAMED, renamed.size(), list), LoadResString(57812),
                       MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

BoxParts LeftFilesBox(uint32_t headId, std::vector<std::string> left,
                      const std::vector<WalkFailure>& failures, const std::string& roomText) {
    // Enough to find the files in a list that scrolls; the log has the rest.
    constexpr size_t kMostNamed = 100;
    // The walk's workers leave them in any order: by path the user finds one, and the hundred
    // named are the same hundred every time.
    std::sort(left.begin(), left.end());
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
        named += FillPlaceholders(LoadResString(IDS_PROTECTOR_MORE_FILES_LOGGED),
                                  {std::to_string(left.size() - kMostNamed), LogFilePath()}) +
                 "\n";
    BoxParts box = WithList(headId, left.size(), named);
    if (!wantOfRoom || roomText.empty())
        return box;
    while (!box.tail.empty() && box.tail.back() == '\n')
        box.tail.pop_back();
    box.tail += "\n\n" + roomText;
    return box;
}

std::string RoomShortText(const std::string& mountPoint, uint64_t shortfall) {
    return DiskShortText(mountPoint, shortfall, LoadResString(IDS_PROTECTOR_ROOM_MISSING));
}

void TellUnaccountedMarkedFiles(QWidget* owner, std::vector<std::string> files) {
    if (files.empty())
        return;
    std::sort(files.begin(), files.end());
    std::string list;
    for (const std::string& path : files)
        list += path + "\n";
    zel::ZelMessageBox(owner, WithList(IDS_PROTECTOR_MARKED_LEFT, files.size(), list),
                       LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void TellKeptHiddenForms(QWidget* owner, const std::string& folder, const PartialCopies& cleanUp) {
    std::string list;
    for (const auto* paths : {&cleanUp.named, &cleanUp.kept})
        for (const std::string& path : *paths)
            list += Relative(path, folder) + "\n";
    if (list.empty())
        return;
    zel::ZelMessageBox(owner,
                       WithList(IDS_PROTECTOR_HIDDEN_FORMS, cleanUp.named.size() + cleanUp.kept.size(), list),
                       LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}
