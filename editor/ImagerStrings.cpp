#include "editor/ImagerStrings.h"

#include "platform/Strings.h"

void RegisterImagerStrings() {
    platform::StringTable::RegisterBuiltIn({
        {IDS_UNDO_MENU, "&Undo"},
    });
}
