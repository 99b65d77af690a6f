#include "organizer/OrganizerStrings.h"

#include "core/ui/ZelStrings.h"
#include "platform/Strings.h"

#include <mutex>

namespace zel {

void RegisterOrganizerStrings() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterZelStrings();
        platform::StringTable::RegisterBuiltIn({
            {IDS_INVALID_FILENAME, "Invalid FileName!"},
            {IDS_EDIT_DESCRIPTION_HINT, "Click Here To Edit Description"},
        });
    });
}

}  // namespace zel
