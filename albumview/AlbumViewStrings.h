#pragma once
// The album view's own texts of the string table (the settings dialog and its file lists).

namespace zel {
void RegisterAlbumViewStrings();
}
