#include "organizer/OrgMenuStrings.h"

#include "platform/Strings.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace zel {

namespace {

// An item shared by two menus (Cut in the tree and in the file list) has one number, so one
// line of a language file changes both.
constexpr std::pair<uint32_t, const char*> kMenuTexts[] = {
    {61800, "Refresh"},
    {61801, "Cut"},
    {61802, "Copy"},
    {61803, "Copy to Desktop"},
    {61804, "Paste"},
    {61805, "Rename"},
    {61806, "Delete"},
    {61807, "Add New Folder"},
    {61808, "Unhide Photo Protector"},
    {61809, "Hide Photo Protector"},
    {61810, "Login Photo Protector"},
    {61811, "Logout Photo Protector"},
    {61812, "Album View"},
    {61813, "Edit by Mnemora Image Editor"},
    {61814, "Open"},
    {61815, "Select All"},
    {61816, "Show EXIF"},
    {61817, "Properties"},
    {61818, "File Icons"},
    {61819, "Small Thumbnails"},
    {61820, "Medium Thumbnails"},
    {61821, "Large Thumbnails"},
    {61822, "Normal Preview"},
    {61823, "Photo Preview"},
    {61824, "Album Page Preview"},
    {61825, "Copy Here"},
    {61826, "Move Here"},
    {61827, "Cancel"},
};

}  // namespace

void RegisterOrgMenuStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& [number, text] : kMenuTexts)
            platform::StringTable::RegisterBuiltIn({{number, text}});
    });
}

QString OrgMenuText(const char* english) {
    RegisterOrgMenuStrings();  // a menu may open before its window registered its texts
    for (const auto& [number, text] : kMenuTexts)
        if (std::strcmp(text, english) == 0)
            return QString::fromStdString(platform::StringTable::Lookup(number));
    return QString::fromUtf8(english);
}

}  // namespace zel
