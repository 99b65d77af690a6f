#pragma once
// The attribute record every editor image carries and hands on as one unit: copied with the
// picture, shared by the codec objects and stored in the paster files (364 bytes on disk).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

// The kinds of file an image comes from or goes to.
enum ImageType : int32_t {
    kImageUnknown = 0,    // detect from the content
    kImageBmp = 1,        // Windows bitmap
    kImageJpeg = 2,       // JPEG photo
    kImageAlbumPage = 3,  // album page file (.x9k): JPEG with the "X9K" stamp
    kImageTiff = 4,       // TIFF
};

constexpr size_t kLastErrorCapacity = 256;  // 255 characters and a NUL

// The resolutions a picture may carry. A file's value outside them (a damaged or hostile field,
// infinity, a count of dots per metre taken for one per inch) is no resolution: the picture
// keeps the one it had.
constexpr double kMinDpi = 1.0;
constexpr double kMaxDpi = 100000.0;

// `dpi` as whole dots per inch (rounded half up) in `out`; false when it lies outside the range.
inline bool ToSaneDpi(double dpi, int32_t& out) {
    if (!(dpi >= kMinDpi && dpi <= kMaxDpi))
        return false;  // NaN too
    out = static_cast<int32_t>(dpi + 0.5);
    return true;
}

struct RasterInfo {
    int32_t type = kImageUnknown;
    char lastError[kLastErrorCapacity] = {};
    // Written by the thread that runs an effect or a decoder, read by the user interface.
    std::atomic<int32_t> progress{0};
    std::atomic<int32_t> cancel{0};
    int32_t transparentIndex = -1;
    RGBQUAD background{};
    BYTE jpegQuality = 100;
    int32_t tiffPage = 0;
    int32_t tiffPageCount = 0;
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    RECT selectionBox{};
    BYTE alphaMax = 255;
    BYTE enabled = 1;
    int32_t tiffX = 0;
    int32_t tiffY = 0;
    int32_t tiffCompression = 0;  // as found on reading; 0 lets the encoder choose
    bool dataEndedEarly = false;  // decoded from data that ended before the picture did
    // One-entry cache of the nearest palette colour.
    DWORD cacheColor = 0;
    BYTE cacheIndex = 0;
    BYTE cacheValid = 0;

    RasterInfo() = default;
    RasterInfo(const RasterInfo& other) { *this = other; }
    RasterInfo& operator=(const RasterInfo& other);

    // Every field 0, as an image is left when its contents were taken over.
    void Zero();

    // Last error text, cut to 255 bytes at a character boundary.
    void SetLastError(std::string_view text);
    std::string LastError() const;
};
