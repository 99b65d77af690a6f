#pragma once
// Texts of the organizer's window: the file list, the folder tree, the preview and the buttons.

namespace zel {

// Registers them (with the folder model's) before their first use; safe to call more than once.
void RegisterOrgViewStrings();

}  // namespace zel

namespace zel {
// Told when an album's new Index order could not be written to its folder.
constexpr unsigned kIdsOrderNotSaved = 57950;
// Told when another program renamed, moved or deleted a working folder or the open folder.
constexpr unsigned kIdsWorkingFoldersGone = 61201;
constexpr unsigned kIdsOpenFolderGone = 61202;
// Told when entries of the folder on show cannot be rows: their paths are too long for an item.
constexpr unsigned kIdsItemsNotListed = 61203;
}  // namespace zel
