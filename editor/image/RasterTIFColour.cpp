// CRasterTIF's colour pages: the library's RGBA conversion turns stored samples into colours,
// fed a row, a plane or a tile at a time, so that a picture stored as one strip is never held
// whole beside the picture, once decoded and once converted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/image/RasterTIF.h"
#include "editor/image/TiffPageParts.h"
#include "editor/image/TiffStoredRows.h"
#include "editor/strings/ImagerStrings.h"

using tiffparts::AllocateWork;

// The library's RGBA conversion, ended when it goes.
struct CRasterTIF::ColourReading {
    TIFFRGBAImage image{};
    bool begun = false;
    ~ColourReading() {
        if (begun)
            TIFFRGBAImageEnd(&image);
    }
};

namespace {

enum class ColourRead { kRows, kPlanes, kTiles, kStrips };

// Planes apart are read one plane after the other into the picture's own bytes where each
// plane alone says what it does to a pixel: the red, green, blue and alpha of RGB, and CMYK's
// inks (the black plane darkens what the others made).
bool PlanesGoStraightIn(const TIFFRGBAImage& image, uint16_t bits) {
    if (image.photometric == PHOTOMETRIC_RGB)
        return bits == 8 || bits == 16;
    return image.photometric == PHOTOMETRIC_SEPARATED && bits == 8 && image.samplesperpixel >= 4;
}

// A stored sample as the 8 bits the picture keeps, rounded as the library's conversion does.
inline uint8_t SampleAt(const uint8_t* line, uint32_t x, bool sixteen) {
    return sixteen ? tiffparts::RoundedSixteen(line, x) : line[x];
}

}  // namespace

bool CRasterTIF::ReadColourPage(const PageTags& tags) {
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // The conversion premultiplies unassociated alpha, which would darken every partly
    // transparent pixel on each save and load: have it take the stored values as they are.
    // The alpha is the first extra sample, however many follow it.
    if (extraCount >= 1 && extraTypes && extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
        std::vector<uint16_t> associated(extraTypes, extraTypes + extraCount);
        associated[0] = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(m_tiff, TIFFTAG_EXTRASAMPLES, extraCount, associated.data());
    }
    ColourReading reading;
    char message[1024] = {};
    // The conversion checks the page's tags, which were read whole: a layout it does not take
    // is a kind of page, not damage. The library's words say which.
    if (!TIFFRGBAImageOK(m_tiff, message) || !TIFFRGBAImageBegin(&reading.image, m_tiff, 1, message)) {
        if (!m_messages.hadError)
            m_messages = {message, true};
        return Refuse(IDS_TIFF_KIND_UNSUPPORTED);
    }
    reading.begun = true;
    const TIFFRGBAImage& image = reading.image;
    uint16_t subH = 1, subV = 1;
    if (image.photometric == PHOTOMETRIC_YCBCR)
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &subH, &subV);

    ColourRead how = ColourRead::kRows;
    if (tags.tiled)
        how = ColourRead::kTiles;
    else if (tags.planar == PLANARCONFIG_SEPARATE)
        how = PlanesGoStraightIn(image, tags.bitsPerSample) ? ColourRead::kPlanes : ColourRead::kStrips;
    else if (subH != 1 || subV != 1)
        how = ColourRead::kStrips;  // a row of pixels lies in blocks of several stored rows

    // What each way holds beside the picture, counted before any pixel is read.
    const uint64_t scanline = static_cast<uint64_t>(TIFFScanlineSize64(m_tiff));
    const uint64_t planes = tags.planar == PLANARCONFIG_SEPARATE ? std::min<uint16_t>(tags.samples, 4) : 1;
    std::unique_ptr<TiffStoredRows> stored;
    uint64_t working = 0, bandBytes = 0;
    switch (how) {
        case ColourRead::kRows:
            working = uint64_t{tags.width} * 4 + RowReadingBytes(scanline, tags, stored);
            bandBytes = stored ? working : 0;
            break;
        case ColourRead::kPlanes:
            working = RowReadingBytes(scanline, tags, stored);
            break;
        case ColourRead::kTiles: {
            uint32_t tileWidth = 0, tileLength = 0;
            TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
            working = planes * static_cast<uint64_t>(TIFFTileSize64(m_tiff)) +
                      uint64_t{tileWidth} * tileLength * 4 + tiffparts::LargestStoredChunk(m_tiff, tags.fileSize);
            break;
        }
        case ColourRead::kStrips:
            working = planes * static_cast<uint64_t>(TIFFStripSize64(m_tiff)) +
                      uint64_t{tags.width} * tags.rowsPerStrip * 4 +
                      tiffparts::LargestStoredChunk(m_tiff, tags.fileSize);
            break;
    }
    // An alpha wherever the conversion finds one (four samples keep a channel of their own).
    if (!MakePicture(tags, 24, tags.samples == 4 || image.alpha != 0, working, bandBytes))
        return false;
    switch (how) {
        case ColourRead::kRows:
            return ReadColourRows(reading, tags, stored.get());
        case ColourRead::kPlanes:
            return ReadColourPlanes(reading, tags, stored.get());
        case ColourRead::kTiles:
            return ReadColourTiles(reading, tags);
        case ColourRead::kStrips:
            break;
    }
    return ReadColourStrips(reading, tags);
}

void CRasterTIF::StoreRgba(const uint32_t* rgba, uint32_t left, uint32_t y, uint32_t count) {
    uint8_t* out = Row(static_cast<int32_t>(y)) + size_t{left} * 3;
    for (uint32_t i = 0; i < count; ++i, out += 3) {
        out[0] = static_cast<uint8_t>(TIFFGetB(rgba[i]));
        out[1] = static_cast<uint8_t>(TIFFGetG(rgba[i]));
        out[2] = static_cast<uint8_t>(TIFFGetR(rgba[i]));
    }
    if (uint8_t* alpha = AlphaRow(y)) {
        for (uint32_t i = 0; i < count; ++i)
            alpha[left + i] = static_cast<uint8_t>(TIFFGetA(rgba[i]));
    }
}

uint8_t* CRasterTIF::AlphaRow(uint32_t y) {
    // The alpha channel keeps its rows bottom-up, as the pixels do.
    return HasAlpha() ? Alpha() + (size_t(Height()) - 1 - y) * size_t(Width()) : nullptr;
}

// Row by row in stored order, in bands of strips on threads of their own where the rows are
// decoded from their stored bytes (the conversion only reads its tables). Picture row y is
// stored row y: the orientation is applied to the whole picture after.
bool CRasterTIF::ReadColourRows(ColourReading& reading, const PageTags& tags, TiffStoredRows* stored) {
    const uint64_t scanline = static_cast<uint64_t>(TIFFScanlineSize64(m_tiff));
    // 8-bit RGB samples are the picture's bytes as they are: no round through the conversion.
    TIFFRGBAImage& image = reading.image;
    const bool straight = image.photometric == PHOTOMETRIC_RGB && tags.bitsPerSample == 8 && tags.samples >= 3 &&
                          (image.alpha == 0 || image.alpha == EXTRASAMPLE_ASSOCALPHA) &&
                          scanline >= uint64_t{tags.width} * tags.samples;
    const uint32_t failure = StoreRowsInBands(
        stored, tags, scanline, straight ? 0 : tags.width, 0, true, [&](uint32_t row, const uint8_t* line, uint32_t* rgba) {
            if (straight) {
                StoreRgbSamples(line, row, tags, image.alpha != 0);
                return true;
            }
            image.put.contig(&image, rgba, 0, row, tags.width, 1, 0, 0, const_cast<uint8_t*>(line));
            StoreRgba(rgba, 0, row, tags.width);
            return true;
        });
    return failure == 0 || Fail(failure);
}

void CRasterTIF::StoreRgbSamples(const uint8_t* line, uint32_t y, const PageTags& tags, bool alphaSample) {
    uint8_t* out = Row(static_cast<int32_t>(y));
    const size_t step = tags.samples;
    const uint8_t* in = line;
    if (step == 3) {
        for (uint32_t x = 0; x < tags.width; ++x, in += 3, out += 3)
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
    } else {
        for (uint32_t x = 0; x < tags.width; ++x, in += step, out += 3)
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
    if (uint8_t* alpha = AlphaRow(y)) {
        if (!alphaSample) {
            std::memset(alpha, 255, tags.width);
            return;
        }
        for (uint32_t x = 0; x < tags.width; ++x)
            alpha[x] = line[size_t{x} * step + 3];
    }
}

// One plane after the other, a row at a time, each sample straight into its byte of the
// picture: planes of one strip each are never held whole, nor read back and forth.
bool CRasterTIF::ReadColourPlanes(ColourReading& reading, const PageTags& tags, TiffStoredRows* stored) {
    const bool cmyk = reading.image.photometric == PHOTOMETRIC_SEPARATED;
    const bool sixteen = tags.bitsPerSample == 16;
    const uint64_t scanline = static_cast<uint64_t>(TIFFScanlineSize64(m_tiff));
    if (scanline < uint64_t{tags.width} * (sixteen ? 2 : 1))
        return Fail(IDS_TIFF_CORRUPT);
    auto line = AllocateWork<uint8_t>(scanline);
    if (!line)
        return Fail(IDS_TIFF_NO_BUFFER);
    // The alpha plane, where there is one, fills the alpha; CMYK's stays opaque.
    const uint16_t planes = std::min<uint16_t>(tags.samples, cmyk || HasAlpha() ? 4 : 3);
    for (uint16_t plane = 0; plane < planes; ++plane) {
        for (uint32_t row = 0; row < tags.length; ++row) {
            if (IsCancelled())
                return Fail(IDS_CODEC_CANCELLED);
            if (!ReadRow(stored, row, plane, line.get()))
                return Fail(IDS_TIFF_CORRUPT);
            const int32_t y = static_cast<int32_t>(row);
            uint8_t* out = Row(y);
            if (plane < 3) {
                uint8_t* colour = out + (2 - plane);  // blue, green, red in the picture
                for (uint32_t x = 0; x < tags.width; ++x, colour += 3) {
                    const uint8_t v = SampleAt(line.get(), x, sixteen);
                    *colour = cmyk ? static_cast<uint8_t>(255 - v) : v;
                }
            } else if (cmyk) {
                for (uint32_t x = 0; x < tags.width; ++x, out += 3) {
                    const uint32_t white = 255u - SampleAt(line.get(), x, false);
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<uint8_t>(white * out[c] / 255u);
                }
            } else if (uint8_t* alpha = AlphaRow(row)) {
                for (uint32_t x = 0; x < tags.width; ++x)
                    alpha[x] = SampleAt(line.get(), x, sixteen);
            }
        }
    }
    if (cmyk && HasAlpha())
        std::memset(Alpha(), 255, size_t(Width()) * size_t(Height()));
    return true;
}

// One tile at a time (each of its planes), converted and put in its place: the library
// decodes tiles only whole, so a tile, its stored bytes and its colours are all a tiled page
// holds beside the picture.
bool CRasterTIF::ReadColourTiles(ColourReading& reading, const PageTags& tags) {
    uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
    const uint64_t tileSize = static_cast<uint64_t>(TIFFTileSize64(m_tiff));
    if (tileWidth == 0 || tileLength == 0 || tileSize == 0)
        return Fail(IDS_TIFF_TILED_CORRUPT);
    const bool separate = tags.planar == PLANARCONFIG_SEPARATE;
    // Colour planes, then alpha (or CMYK's black) as the conversion's fourth.
    const uint16_t colourPlanes = reading.image.photometric == PHOTOMETRIC_LOGL ? 1 : 3;
    const uint16_t planes = separate ? std::min<uint16_t>(tags.samples, colourPlanes + 1) : 1;
    auto tiles = AllocateWork<uint8_t>(tileSize * planes);
    auto rgba = AllocateWork<uint32_t>(uint64_t{tileWidth} * tileLength);
    if (!tiles || !rgba)
        return Fail(IDS_TIFF_NO_BUFFER);
    const auto planeAt = [&](uint16_t p) { return tiles.get() + tileSize * std::min<uint16_t>(p, planes - 1); };
    for (uint32_t top = 0; top < tags.length; top += tileLength) {
        for (uint32_t left = 0; left < tags.width; left += tileWidth) {
            if (IsCancelled())
                return Fail(IDS_CODEC_CANCELLED);
            for (uint16_t p = 0; p < planes; ++p) {
                if (TIFFReadTile(m_tiff, planeAt(p), left, top, 0, p) < 0)
                    return Fail(IDS_TIFF_TILED_CORRUPT);
            }
            const uint32_t columns = std::min(tileWidth, tags.width - left);
            const uint32_t rows = std::min(tileLength, tags.length - top);
            const int32_t skew = static_cast<int32_t>(tileWidth - columns);
            if (separate) {
                uint8_t* g = colourPlanes == 1 ? planeAt(0) : planeAt(1);
                uint8_t* b = colourPlanes == 1 ? planeAt(0) : planeAt(2);
                uint8_t* a = planes > colourPlanes ? planeAt(colourPlanes) : nullptr;
                reading.image.put.separate(&reading.image, rgba.get(), left, top, columns, rows, skew, skew,
                                           planeAt(0), g, b, a);
            } else {
                reading.image.put.contig(&reading.image, rgba.get(), left, top, columns, rows, skew, skew,
                                         tiles.get());
            }
            for (uint32_t r = 0; r < rows; ++r)
                StoreRgba(rgba.get() + size_t{r} * tileWidth, left, top + r, columns);
        }
    }
    return true;
}

// Layouts whose pixels need several stored rows or planes at once (subsampled YCbCr, YCbCr
// planes apart): a strip of each plane at a time.
bool CRasterTIF::ReadColourStrips(ColourReading& reading, const PageTags& tags) {
    const bool separate = tags.planar == PLANARCONFIG_SEPARATE;
    const uint16_t planes = separate ? std::min<uint16_t>(tags.samples, 4) : 1;
    const uint64_t stripSize = static_cast<uint64_t>(TIFFStripSize64(m_tiff));
    auto strips = AllocateWork<uint8_t>(stripSize * planes);
    auto rgba = AllocateWork<uint32_t>(uint64_t{tags.width} * tags.rowsPerStrip);
    if (!strips || !rgba)
        return Fail(IDS_TIFF_NO_BUFFER);
    const auto planeAt = [&](uint16_t p) { return strips.get() + stripSize * std::min<uint16_t>(p, planes - 1); };
    for (uint32_t top = 0; top < tags.length; top += tags.rowsPerStrip) {
        if (IsCancelled())
            return Fail(IDS_CODEC_CANCELLED);
        const uint32_t rows = std::min(tags.rowsPerStrip, tags.length - top);
        for (uint16_t p = 0; p < planes; ++p) {
            if (TIFFReadEncodedStrip(m_tiff, TIFFComputeStrip(m_tiff, top, p), planeAt(p),
                                     static_cast<tmsize_t>(stripSize)) < 0)
                return Fail(IDS_TIFF_CORRUPT);
        }
        if (separate) {
            reading.image.put.separate(&reading.image, rgba.get(), 0, top, tags.width, rows, 0, 0, planeAt(0),
                                       planeAt(1), planeAt(2), planes > 3 ? planeAt(3) : nullptr);
        } else {
            reading.image.put.contig(&reading.image, rgba.get(), 0, top, tags.width, rows, 0, 0, strips.get());
        }
        for (uint32_t r = 0; r < rows; ++r)
            StoreRgba(rgba.get() + size_t{r} * tags.width, 0, top + r, tags.width);
    }
    return true;
}
