#pragma once
// What a picture costs the editor before it is decoded. The editor holds every pixel of the
// picture it edits, its screen copy and the undo copy of the first edit, so a small file whose
// header declares a huge picture would take gigabytes and minutes. The decoder that takes the
// file stops as soon as it has read the size the file declares (wherever in the file that is),
// and a picture whose editing would need more than the budget is refused with a message that
// says what it would need.

#include <cstdint>
#include <memory>
#include <string>

class CRaster;
class IRowsWatcher;

// The picture of the file for editing, by type code (0: the decoders look at the content);
// refused beyond the budget (half the memory the machine has available) before anything is
// decoded. Null, with `reason` set to words for the user, when it cannot be had. The editor's
// documents, Add Photo, Mix and the open dialog's preview all take pictures this way. The
// decoder tells `watcher` (when given) of the rows it finishes.
std::unique_ptr<CRaster> LoadPictureForEditing(const std::string& path, int32_t type,
                                               std::string& reason, IRowsWatcher* watcher = nullptr);

// Why the editor would refuse a picture of that size, in words for the user; empty when it
// fits the budget now.
std::string RefusalOfSize(uint64_t width, uint64_t height);
