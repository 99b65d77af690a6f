#include "protector/ProtectorNotices.h"

#include <filesystem>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "protector/PlainLeftCause.h"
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

std::string NotEncryptedText(const std::vector<std::string>& plainLeft) {
    std::string named;
    int namedCount = 0, unknown = 0;
    for (const std::string& path : plainLeft) {
        const PlainLeftCause cause = WhyLeftPlain(path);
        if (cause == PlainLeftCause::Unknown) {
            ++unknown;
            continue;
        }
        // The whole path: the organizer may not list a file whose name is this long.
        named += path + "\n    " + LoadResString(CauseTextId(cause)) + "\n";
        ++namedCount;
    }
    const std::string disk =
        FillPlaceholders(LoadResString(IDS_PROTECTOR_NOT_ENCRYPTED), {std::to_string(unknown)});
    if (namedCount == 0)
        return disk;
    const std::string text = FillPlaceholders(LoadResString(IDS_PROTECTOR_NOT_ENCRYPTED_NAMED),
                                              {std::to_string(namedCount), named});
    return unknown == 0 ? text : text + "\n\n" + disk;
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
