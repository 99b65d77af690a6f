#include "editor/document/PictureBudget.h"

#include <algorithm>

#include "core/files/MessageFormat.h"
#include "core/files/TextHelpers.h"
#include "core/image/ImageLimits.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/AvailableMemory.h"

namespace {

// Pixels (24 bits), the screen copy (32 bits) and the first edit's undo copy (24 bits).
constexpr uint64_t kBytesPerPixel = 3 + 4 + 3;
constexpr uint64_t kMegabyte = 1024 * 1024;
constexpr uint64_t kUnknownMemoryBudget = uint64_t{1} << 30;

// The memory the editor needs for a picture of that size: its pixels, their screen copy and one
// undo copy.
uint64_t EditingBytes(uint64_t width, uint64_t height) {
    return width * height * kBytesPerPixel;
}

// The most the editor lets one picture take now: half the memory the machine has available (the
// other half stays for the effects' working copies and the rest of the system), or a fixed
// gigabyte when the system does not say.
uint64_t EditingBudgetBytes() {
    const uint64_t available = platform::AvailableMemory();
    return available == 0 ? kUnknownMemoryBudget : available / 2;
}

std::string OverBudgetReason(const CRaster::DeclaredSize& size, uint64_t budget) {
    // However much memory there is, no picture is longer or wider than the fixed side, nor holds
    // more pixels than the fixed cap.
    if (size.width > size.longestSide || size.height > size.longestSide)
        return FillPlaceholders(ImagerString(IDS_OVER_SIDE_CAP),
                                {FormatThousands(int64_t(size.width)), FormatThousands(int64_t(size.height)),
                                 FormatThousands(int64_t(size.longestSide))});
    if (size.width * size.height > imagelimits::kMaxPixels)
        return FillPlaceholders(ImagerString(IDS_OVER_PIXEL_CAP),
                                {std::to_string(size.width), std::to_string(size.height),
                                 std::to_string(imagelimits::kMaxPixels / 1000000)});
    // A layout the decoder can only take in large pieces may need more than the editing does.
    const uint64_t bytes = std::max(EditingBytes(size.width, size.height), size.heldBytes);
    const uint64_t needed = (bytes + kMegabyte - 1) / kMegabyte;
    return FillPlaceholders(ImagerString(IDS_OVER_BUDGET),
                            {std::to_string(size.width), std::to_string(size.height),
                             std::to_string(needed), std::to_string(budget / kMegabyte)});
}

}  // namespace

std::string RefusalOfSize(uint64_t width, uint64_t height) {
    const uint64_t budget = EditingBudgetBytes();
    if (width <= uint64_t(kMaxRasterSide) && height <= uint64_t(kMaxRasterSide) &&
        width * height <= std::min(budget / kBytesPerPixel, imagelimits::kMaxPixels))
        return {};
    return OverBudgetReason(CRaster::DeclaredSize{width, height}, budget);
}

std::unique_ptr<CRaster> LoadPictureForEditing(const std::string& path, int32_t type,
                                               std::string& reason, IRowsWatcher* watcher) {
    const uint64_t budget = EditingBudgetBytes();
    auto image = std::make_unique<CRaster>();
    image->SetPixelLimit(std::min(budget / kBytesPerPixel, imagelimits::kMaxPixels));
    image->SetMemoryLimit(budget);
    image->SetRowsWatcher(watcher);
    const bool loaded = image->LoadFile(path, type);
    image->SetRowsWatcher(nullptr);
    if (loaded && !image->IsEmpty()) {
        image->SetPixelLimit(0);
        image->SetMemoryLimit(0);
        return image;
    }
    if (const auto& refused = image->RefusedSize()) {
        reason = OverBudgetReason(*refused, budget);
        return nullptr;
    }
    // The decoder's own words say what it met; the sentence before them what it means: a sound
    // picture of a kind the decoder does not draw is not called damaged.
    const std::string meaning = ImagerString(image->RefusedKind() ? IDS_UNDRAWABLE_PICTURE : IDS_NOT_READABLE_PICTURE);
    const std::string codec = image->LastError();
    reason = codec.empty() ? meaning : FillPlaceholders(ImagerString(IDS_REASON_AND_DECODER), {meaning, codec});
    return nullptr;
}
