/*
 * Reads TIFF photos through libtiff handles that each call opens for itself, with messages
 * swallowed and a per-allocation cap. OpenTiff opens the file, OpenTiffSized adds the sizes from
 * the tags, and TiffPixelsMayBeRead checks the size caps and the file's stored data before any
 * pixels are decoded. ReadTiffRaster runs these in that order and then decodes the whole picture
 * as RGBA. GetTiffInfoText and ConvertTiffToJpeg build on ReadTiffRaster.
 */
#include "core/image/TiffFile.h"
#include "core/image/TiffDataCheck.h"
#include "core/image/TiffHandle.h"
#include "platform/RegularFile.h"

#include "core/image/ImageLimits.h"
#include "core/image/JpegFile.h"
#include "core/image/PhotoPropertiesText.h"
#include "core/image/RgbRows.h"

#include <cstdarg>
#include <new>

#include <sys/stat.h>

#include <tiffio.h>

bool ReadTiffRaster(const std::string& path, TiffRaster& raster, bool readPixels) {
    TiffHandle tif = OpenTiffSized(path, raster);
    if (!tif) return false;
    // A file that opens but fails the checks still answers true: its size is known, and only
    // pixels stays null.
    if (!readPixels || !TiffPixelsMayBeRead(tif.get(), path, raster)) return true;
    const uint32_t width = raster.width, height = raster.height;
    // The count is taken in 64 bits, so a width times a height past 2^32 does not wrap; nothrow
    // lets a failed allocation leave pixels null instead of throwing.
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[uint64_t{width} * height]);
    if (!pixels) return true;
    // Stop at the first error: a damaged strip must not pass as a finished picture.
    if (TIFFReadRGBAImage(tif.get(), width, height, pixels.get(), 1)) raster.pixels = std::move(pixels);
    return true;
}

void GetTiffInfoText(const std::string& path, std::string& text) {
    TiffRaster raster;
    // Only the tags are read here; no pixels are decoded for the text.
    if (!ReadTiffRaster(path, raster, false)) return;
    text = TiffPropertiesText(raster.width, raster.height);
}

namespace {

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;  // handled: nothing reaches libtiff's process-wide handler
}

}  // namespace

TiffHandle OpenTiff(const std::string& path) {
    if (!platform::IsRegularFile(path)) return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
    // No single allocation inside libtiff may exceed what our largest picture needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(imagelimits::kMaxPixels * 4));
    TiffHandle tif(TIFFOpenExt(path.c_str(), "r", options));
    TIFFOpenOptionsFree(options);
    return tif;
}

TiffHandle OpenTiffSized(const std::string& path, TiffRaster& raster) {
    // The raster is reset first, so a failed open leaves width and height at 0 and no pixels from
    // an earlier use.
    raster = TiffRaster();
    TiffHandle tif = OpenTiff(path);
    if (!tif) return nullptr;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &raster.width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &raster.height);
    return tif;
}

bool TiffPixelsMayBeRead(TIFF* tif, const std::string& path, const TiffRaster& raster) {
    struct stat info;
    return imagelimits::SizeAllowed(raster.width, raster.height) && stat(path.c_str(), &info) == 0 &&
           TiffDataCanHold(tif, static_cast<uint64_t>(info.st_size));
}

BOOL ConvertTiffToJpeg(const std::string& tiffPath, const std::string& jpegPath, IMessageSink& sink) {
    TiffRaster raster;
    if (!ReadTiffRaster(tiffPath, raster, true) || !raster.pixels) return FALSE;
    const uint32_t w = raster.width, h = raster.height;
    RgbBuffer rgb = AllocateImageBuffer(uint64_t{w} * h * 3);
    if (!rgb) return FALSE;
    for (uint32_t line = 0; line < h; ++line) {
        const uint32_t* source = raster.pixels.get() + uint64_t{line} * w;
        uint8_t* target = rgb.get() + uint64_t{h - 1 - line} * w * 3;
        for (uint32_t x = 0; x < w; ++x) {
            target[x * 3 + 0] = static_cast<uint8_t>(TIFFGetR(source[x]));
            target[x * 3 + 1] = static_cast<uint8_t>(TIFFGetG(source[x]));
            target[x * 3 + 2] = static_cast<uint8_t>(TIFFGetB(source[x]));
        }
    }
    return WriteRgbToJpeg(jpegPath, rgb.get(), w, h, TRUE, 70, sink);
}
