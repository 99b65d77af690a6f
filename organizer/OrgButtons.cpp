#include "organizer/OrgButtons.h"

#include "platform/Profile.h"

bool IsPlainSkinName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

std::vector<OrgButtonEntry> ReadOrgButtonEntrys(const std::string& iniPath) {
    std::vector<OrgButtonEntry> entries;
    const int highest = platform::GetPrivateProfileInt("btnorg", "orgnums", 0, iniPath);
    if (highest > kOrgButtonSlots || highest < 0)
        return entries;
    // The layout file may name slot 20 when it counts twenty buttons; there is no such slot.
    for (int k = 0; k <= highest && k < kOrgButtonSlots; ++k) {
        const std::string section = "orgnums" + std::to_string(k);
        OrgButtonEntry entry;
        entry.slot = k;
        entry.place = QPoint(platform::GetPrivateProfileInt(section, "xx", 0, iniPath),
                            platform::GetPrivateProfileInt(section, "yy", 0, iniPath));
        entry.id = platform::GetPrivateProfileInt(section, "id", 0, iniPath);
        if (entry.id == 0)
            continue;
        entry.on = platform::GetPrivateProfileString(section, "on", "", iniPath);
        entry.off = platform::GetPrivateProfileString(section, "off", "", iniPath);
        if (!IsPlainSkinName(entry.on) || !IsPlainSkinName(entry.off))
            continue;
        entry.transparent = platform::GetPrivateProfileInt(section, "transparent", 0, iniPath) != 0;
        entry.tip = platform::GetPrivateProfileString(section, "tip", "", iniPath);
        entries.push_back(std::move(entry));
    }
    return entries;
}
