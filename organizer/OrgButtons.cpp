#include "organizer/OrgButtons.h"

#include "platform/Profile.h"

bool IsPlainSkinName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

std::vector<OrgButtonSpec> ReadOrgButtonSpecs(const std::string& iniPath) {
    std::vector<OrgButtonSpec> specs;
    const int highest = platform::GetPrivateProfileInt("btnorg", "orgnums", 0, iniPath);
    if (highest > kOrgButtonSlots || highest < 0)
        return specs;
    // The layout file may name slot 20 when it counts twenty buttons; there is no such slot.
    for (int k = 0; k <= highest && k < kOrgButtonSlots; ++k) {
        const std::string section = "orgnums" + std::to_string(k);
        OrgButtonSpec spec;
        spec.slot = k;
        spec.place = QPoint(platform::GetPrivateProfileInt(section, "xx", 0, iniPath),
                            platform::GetPrivateProfileInt(section, "yy", 0, iniPath));
        spec.id = platform::GetPrivateProfileInt(section, "id", 0, iniPath);
        if (spec.id == 0)
            continue;
        spec.on = platform::GetPrivateProfileString(section, "on", "", iniPath);
        spec.off = platform::GetPrivateProfileString(section, "off", "", iniPath);
        if (!IsPlainSkinName(spec.on) || !IsPlainSkinName(spec.off))
            continue;
        spec.transparent = platform::GetPrivateProfileInt(section, "transparent", 0, iniPath) != 0;
        spec.tip = platform::GetPrivateProfileString(section, "tip", "", iniPath);
        specs.push_back(std::move(spec));
    }
    return specs;
}
