#include "editor/document/PictureBudget.h"

#include <cstdio>
#include <cstdlib>

#include "core/files/MessageFormat.h"
#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "core/image/TiffFile.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/image/Raster.h"
#include "platform/ByteOrder.h"

namespace {

// Pixels (24 bits), the screen copy (32 bits) and the first edit's undo copy (24 bits).
constexpr uint64_t kBytesPerPixel = 3 + 4 + 3;
constexpr uint64_t kMegabyte = 1024 * 1024;

std::optional<DeclaredSize> BmpSize(const std::string& path) {
    uint8_t header[26] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got < 22 || header[0] != 'B' || header[1] != 'M')
        return std::nullopt;
    const uint32_t infoSize = le::Read32(header + 14);
    if (infoSize == 12)  // the old OS/2 header: 16-bit sizes
        return DeclaredSize{le::Read16(header + 18), le::Read16(header + 20)};
    if (got < 26)
        return std::nullopt;
    const int32_t width = le::ReadS32(header + 18);
    const int32_t height = le::ReadS32(header + 22);  // negative: top-down
    return DeclaredSize{uint64_t(std::llabs(width)), uint64_t(std::llabs(height))};
}

}  // namespace

std::optional<DeclaredSize> DeclaredPictureSize(const std::string& path) {
    if (const auto bmp = BmpSize(path))
        return bmp;
    CSilentSink quiet;
    UINT width = 0, height = 0;
    if (ReadJpegSize(path, width, height, quiet))
        return DeclaredSize{width, height};
    TiffRaster tiff;
    if (ReadTiffRaster(path, tiff, false))
        return DeclaredSize{tiff.width, tiff.height};
    return std::nullopt;
}

uint64_t EditingBytes(const DeclaredSize& size) {
    return size.width * size.height * kBytesPerPixel;
}

std::string OverBudgetReason(const std::string& path) {
    const std::optional<DeclaredSize> size = DeclaredPictureSize(path);
    if (!size || EditingBytes(*size) <= kEditingBudgetBytes)
        return {};
    const uint64_t needed = (EditingBytes(*size) + kMegabyte - 1) / kMegabyte;
    return FillPlaceholders(ImagerString(IDS_OVER_BUDGET),
                            {std::to_string(size->width), std::to_string(size->height),
                             std::to_string(needed), std::to_string(kEditingBudgetBytes / kMegabyte)});
}

std::unique_ptr<CRaster> LoadPictureForEditing(const std::string& path, int32_t type,
                                               std::string& reason) {
    if (std::string overBudget = OverBudgetReason(path); !overBudget.empty()) {
        reason = std::move(overBudget);
        return nullptr;
    }
    auto image = std::make_unique<CRaster>();
    if (!image->LoadFile(path, type) || image->IsEmpty()) {
        // The decoder's own words say what it met; the sentence before them what it means.
        const std::string codec = image->LastError();
        reason = ImagerString(IDS_NOT_READABLE_PICTURE);
        if (!codec.empty())
            reason += "\n(" + codec + ")";
        return nullptr;
    }
    return image;
}
