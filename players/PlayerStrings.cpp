#include "players/PlayerStrings.h"

#include "platform/Strings.h"

namespace player {

void RegisterPlayerStrings() {
    platform::StringTable::RegisterBuiltIn({
        {IDS_WARNING, "Warning!"},
        {IDS_OPENING_ALBUM, "Opening! Please wait ..."},
    });
}

}  // namespace player
