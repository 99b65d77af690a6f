#pragma once
// What a picture costs the editor before it is decoded. The editor holds every pixel of the
// picture it edits, its screen copy and the undo copy of the first edit, so a small file whose
// header declares a huge picture would take gigabytes and minutes. The size the header declares
// is read first, and a picture whose editing would need more than the budget is refused with a
// message that says what it would need.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CRaster;

struct DeclaredSize {
    uint64_t width = 0;
    uint64_t height = 0;
};

// The size a BMP, JPEG (album page files included) or TIFF header declares, read without
// decoding; nothing when the file is none of them.
std::optional<DeclaredSize> DeclaredPictureSize(const std::string& path);

// The memory the editor needs for a picture of that size: its pixels, their screen copy and one
// undo copy.
uint64_t EditingBytes(const DeclaredSize& size);

// The most the editor lets one picture take.
constexpr uint64_t kEditingBudgetBytes = uint64_t{1} << 30;

// Empty when the file's picture fits the budget (or declares no size); otherwise the reason to
// show, with the size and the memory it would need.
std::string OverBudgetReason(const std::string& path);

// The picture of the file for editing, by type code (0: the decoders look at the content);
// refused beyond the budget before anything is decoded. Null, with `reason` set to words for the
// user, when it cannot be had.
std::unique_ptr<CRaster> LoadPictureForEditing(const std::string& path, int32_t type,
                                               std::string& reason);
