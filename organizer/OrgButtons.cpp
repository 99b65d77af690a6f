#include "organizer/OrgButtons.h"

#include "core/formats/SkinArchive.h"
#include "platform/CaseFold.h"
#include "platform/Profile.h"

#include <string_view>
#include <utility>

bool IsPlainSkinName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

namespace {

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// The value of the first entry of that key, found without regard to case, as the profile
// calls find it; empty when there is none.
std::string ValueOf(const ProfileEntries& entries, std::string_view key) {
    for (const auto& [name, value] : entries)
        if (platform::EqualsNoCase(name, key))
            return value;
    return {};
}

}  // namespace

std::vector<OrgButtonEntry> ReadOrgButtonEntrys(const std::string& iniPath) {
    std::vector<OrgButtonEntry> entries;
    const int highest = platform::GetPrivateProfileInt("btnorg", "orgnums", 0, iniPath);
    if (highest > kOrgButtonSlots || highest < 0)
        return entries;
    // The layout file may name slot 20 when it counts twenty buttons; there is no such slot.
    for (int k = 0; k <= highest && k < kOrgButtonSlots; ++k) {
        // One read of the file per button, not one per value: the start reads every button.
        const ProfileEntries section = platform::GetPrivateProfileSection("orgnums" + std::to_string(k), iniPath);
        const auto number = [&section](std::string_view key) {
            return platform::ProfileIntValue(ValueOf(section, key), 0);
        };
        OrgButtonEntry entry;
        entry.slot = k;
        entry.place = QPoint(number("xx"), number("yy"));
        entry.id = number("id");
        if (entry.id == 0)
            continue;
        entry.on = ValueOf(section, "on");
        entry.off = ValueOf(section, "off");
        if (!IsPlainSkinName(entry.on) || !IsPlainSkinName(entry.off))
            continue;
        entry.transparent = number("transparent") != 0;
        entry.tip = ValueOf(section, "tip");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<OrgButtonPictures> ReadOrgButtonPictures(CSkinArchive* skin, const std::string& iniPath) {
    std::vector<OrgButtonPictures> buttons;
    if (!skin)
        return buttons;
    for (OrgButtonEntry& entry : ReadOrgButtonEntrys(iniPath)) {
        OrgButtonPictures button;
        // The pictures come straight from the archive in memory.
        if (!skin->ReadSkinDib("bkimage\\" + entry.off + ".bmp", button.normal) ||
            !skin->ReadSkinDib("bkimage\\" + entry.on + ".bmp", button.hover))
            continue;
        button.entry = std::move(entry);
        buttons.push_back(std::move(button));
    }
    return buttons;
}
