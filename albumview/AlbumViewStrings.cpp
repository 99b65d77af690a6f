/*
 * Adds the album view's built-in texts to the shared string table under their numeric ids.
 */
#include "albumview/AlbumViewStrings.h"

#include "platform/Strings.h"

#include <mutex>

namespace zel {

void RegisterAlbumViewStrings() {
    static std::once_flag once;
    // call_once makes repeated or concurrent calls register the table only once.
    std::call_once(once, [] {
        platform::StringTable::RegisterBuiltIn({
            {57628, "Name"},
            {57629, "Index"},
            {57630, "Size"},
            {57633, "Modified"},
            {57634, "Properties"},
            {57635, "Path"},
            {57636, "Created"},
            {57641, "None"},
            {57660, "To show the new setting, you need to [Edit] Cover Page and press [Undo All]"},
            {57809, "OK!"},
            {57833, "Photo Organizer"},
            {57834, "Photo Protector"},
            {57837, "User Edited Cover"},
            {57907, "Main Page:"},
            {57908, "Inside Page:"},
        });
    });
}

}  // namespace zel
