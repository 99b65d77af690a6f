#include "protector/ProtectorNotices.h"

#include <filesystem>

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
