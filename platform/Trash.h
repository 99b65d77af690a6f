#pragma once
// Moving a file or folder to the user's Trash (the freedesktop.org Trash), by its name's bytes:
// a name that is no valid UTF-8 goes there as well as any other, and comes back under the same
// bytes when restored.

#include <string>

namespace platform {

// True when the item is now in the Trash; false leaves it where it was.
bool MoveToTrash(const std::string& path);

// Whether the name survives the trip through the toolkit's text (valid UTF-8): the other
// names are handled by their bytes only.
bool NameRoundTrips(const std::string& path);

}  // namespace platform
