// CRasterTIF's line pages: grey, min-is-white, palette, bilevel, packed RGB and CIE L*a*b*
// pages, read a stored row at a time into palette indexes (or colours), with the alpha the
// file declares.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/image/RasterTIF.h"
#include "editor/image/TiffPageParts.h"
#include "editor/image/TiffLabColours.h"
#include "editor/image/TiffStoredRows.h"
#include "editor/strings/ImagerStrings.h"

using tiffparts::AllocateWork;
using tiffparts::RoundedSixteen;

namespace {

// Each byte of 1-, 2- or 4-bit samples as its 8, 4 or 2 indexes, one a byte, the first from the
// high bits, in the order memory holds them: one store writes them all.
template <typename Word>
const Word* WidenedBytes() {
    constexpr uint32_t perByte = sizeof(Word), bits = 8 / perByte, mask = (1u << bits) - 1;
    struct Table {
        Word words[256] = {};
        Table() {
            for (uint32_t byte = 0; byte < 256; ++byte) {
                uint8_t indexes[perByte];
                for (uint32_t i = 0; i < perByte; ++i)
                    indexes[i] = static_cast<uint8_t>((byte >> (8 - bits * (i + 1))) & mask);
                std::memcpy(&words[byte], indexes, perByte);
            }
        }
    };
    static const Table table;
    return table.words;
}

// The packed samples of `line` as one index a byte in `row`, `pixels` of them.
template <typename Word>
void Widen(const uint8_t* line, uint64_t pixels, uint8_t* row) {
    constexpr uint64_t perByte = sizeof(Word);
    const Word* widened = WidenedBytes<Word>();
    uint64_t x = 0;
    for (const uint8_t* in = line; x + perByte <= pixels; ++in, x += perByte)
        std::memcpy(row + x, &widened[*in], perByte);
    if (x < pixels)
        std::memcpy(row + x, &widened[line[x / perByte]], pixels - x);
}

// The plane of the alpha of a grey or palette page whose samples lie in planes apart, 0 for
// none: the first extra sample, where ExtraSamples calls it alpha or, among more than three
// samples, names no kind for it (as the library's conversion takes it). Samples of 8 and 16 bits
// only, as the library draws them.
uint16_t AlphaPlaneApart(uint16_t samples, uint16_t bits, uint16_t extraCount, uint16_t firstExtra) {
    if ((bits != 8 && bits != 16) || extraCount == 0 || samples < 2)
        return 0;
    const bool alpha = firstExtra == EXTRASAMPLE_ASSOCALPHA || firstExtra == EXTRASAMPLE_UNASSALPHA ||
                       (firstExtra == EXTRASAMPLE_UNSPECIFIED && samples > 3);
    return alpha ? 1 : 0;
}

}  // namespace

bool CRasterTIF::MakeLinePalette(const PageTags& tags) {
    auto palette = AllocateWork<RGBQUAD>(256);
    if (!palette)
        return Fail(IDS_TIFF_PALETTE);
    std::memset(palette.get(), 0, 256 * sizeof(RGBQUAD));
    const auto gray = [&](uint32_t i, BYTE v) { palette[i] = RGBQUAD{v, v, v, 0}; };
    // One entry for each value a sample can hold (16-bit samples keep their high byte), spread
    // evenly from black to white as the library spreads them.
    const uint32_t levels = tags.bitsPerSample >= 8 ? 256 : 1u << tags.bitsPerSample;
    if (tags.photometric <= PHOTOMETRIC_MINISBLACK) {
        for (uint32_t i = 0; i < levels; ++i) {
            const BYTE v = static_cast<BYTE>(i * 255 / (levels - 1));
            gray(i, tags.photometric == PHOTOMETRIC_MINISBLACK ? v : BYTE(255 - v));
        }
    } else if (tags.photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (TIFFGetField(m_tiff, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue) {
            // The map has 2^bits entries; more than 256 are cut.
            const uint32_t count = std::min<uint32_t>(1u << tags.bitsPerSample, 256);
            bool sixteenBit = false;
            for (uint32_t i = 0; i < count; ++i) {
                if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
                    sixteenBit = true;
            }
            // A 16-bit map keeps the high byte of each value.
            const auto scale = [sixteenBit](uint16_t v) { return static_cast<BYTE>(sixteenBit ? v >> 8 : v); };
            for (uint32_t i = 0; i < count; ++i) {
                palette[i] = RGBQUAD{scale(blue[i]), scale(green[i]), scale(red[i]), 0};
            }
        }
    }
    LoadPalette(palette.get(), 256);
    return true;
}

bool CRasterTIF::StoreLine(const uint8_t* line, uint64_t lineSize, const PageTags& tags,
                           int32_t y) {
    const uint64_t width = tags.width;
    const uint64_t step = tags.samples;
    // The photometric says what the samples are; the samples after its own are extras.
    if (tags.photometric == PHOTOMETRIC_CIELAB) {
        const bool sixteen = tags.bitsPerSample == 16;
        const uint64_t sampleBytes = sixteen ? 2 : 1;
        for (uint64_t x = 0; x < width && (x * step + 3) * sampleBytes <= lineSize; ++x) {
            const uint8_t* p = line + x * step * sampleBytes;
            if (sixteen) {
                uint16_t v[4] = {};
                std::memcpy(v, p, 2 * std::min<uint64_t>(step, 4));
                WritePixel(static_cast<int32_t>(x), y,
                           m_lab->Colour16(v[0], static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2])), false);
                if (HasAlpha() && step >= 4)
                    SetAlphaAt(static_cast<int32_t>(x), y, static_cast<BYTE>(v[3] >> 8));
            } else {
                WritePixel(static_cast<int32_t>(x), y,
                           m_lab->Colour8(p[0], static_cast<int8_t>(p[1]), static_cast<int8_t>(p[2])), false);
                if (HasAlpha() && step >= 4)
                    SetAlphaAt(static_cast<int32_t>(x), y, p[3]);
            }
        }
        return true;
    }
    // 16-bit samples keep their high byte.
    std::vector<uint8_t> reduced;
    if (tags.bitsPerSample == 16) {
        reduced.resize(lineSize / 2);
        for (size_t i = 0; i < reduced.size(); ++i) {
            uint16_t sample;
            std::memcpy(&sample, line + 2 * i, 2);
            reduced[i] = static_cast<uint8_t>(sample >> 8);
        }
        line = reduced.data();
        lineSize = reduced.size();
    }
    const uint32_t bits = std::min<uint32_t>(tags.bitsPerSample, 8), mask = (1u << bits) - 1;
    // Sample `s` of pixel `x`; a sample may run on into the next byte at depths that do not
    // divide eight.
    const auto sample = [&](uint64_t x, uint64_t s) -> uint32_t {
        const uint64_t bit = (x * step + s) * bits, at = bit / 8;
        if (bits == 8)
            return at < lineSize ? line[at] : 0u;
        const uint32_t pair = (at < lineSize ? uint32_t{line[at]} << 8 : 0u) | (at + 1 < lineSize ? line[at + 1] : 0u);
        return (pair >> (16 - bits - bit % 8)) & mask;
    };
    if (tags.photometric == PHOTOMETRIC_RGB) {
        // Samples narrower than a byte, spread over 0..255.
        for (uint64_t x = 0; x < width && ((x + 1) * step * bits + 7) / 8 <= lineSize; ++x) {
            const auto level = [&](uint64_t s) { return static_cast<BYTE>(sample(x, s) * 255 / mask); };
            WritePixel(static_cast<int32_t>(x), y, RGBQUAD{level(2), level(1), level(0), 0}, false);
        }
        return true;
    }
    if (step == 1 && tags.bitsPerSample < 8 && BitCount() == 8) {
        // Packed samples narrower than the picture's bytes: one index a byte.
        uint8_t* row = Row(y);
        if (8 % bits == 0) {
            // Whole bytes of samples at a time, each byte's indexes from a table.
            const uint64_t pixels = std::min<uint64_t>(width, lineSize * (8 / bits));
            if (bits == 1)
                Widen<uint64_t>(line, pixels, row);
            else if (bits == 2)
                Widen<uint32_t>(line, pixels, row);
            else
                Widen<uint16_t>(line, pixels, row);
            return true;
        }
        for (uint64_t x = 0; x < width && (x * bits) / 8 < lineSize; ++x)
            row[x] = static_cast<uint8_t>(sample(x, 0));
    } else if (step == 1) {
        std::memcpy(Row(y), line, std::min<uint64_t>(lineSize, RowLength()));
    } else {
        // Grey or palette indexes with extra samples after them, the first of which may be alpha.
        uint8_t* row = Row(y);
        const bool alpha = HasAlpha();
        for (uint64_t x = 0; x < width && ((x * step + 1) * bits + 7) / 8 <= lineSize; ++x) {
            row[x] = static_cast<uint8_t>(sample(x, 0));
            if (alpha)
                SetAlphaAt(static_cast<int32_t>(x), y, static_cast<BYTE>(sample(x, 1)));
        }
    }
    return true;
}

// Grey, palette, bilevel and CIE L*a*b* pages, a stored row at a time. A grey or palette page
// whose samples lie in planes apart is its first plane, read as the page of that one sample, with
// the alpha from its alpha plane.
bool CRasterTIF::ReadLinePage(const PageTags& tags) {
    const bool grey = tags.photometric == PHOTOMETRIC_MINISWHITE || tags.photometric == PHOTOMETRIC_MINISBLACK;
    const bool apart = tags.planar == PLANARCONFIG_SEPARATE && tags.samples > 1;
    if (apart && !grey && tags.photometric != PHOTOMETRIC_PALETTE)
        return Refuse(IDS_TIFF_SEPARATE_PLANES);
    PageTags rows = tags;  // what a stored row of the picture's samples holds
    if (apart)
        rows.samples = 1;
    // L*a*b* and RGB rows become colours; the others keep their values as palette indexes, a
    // byte each beside extra samples. An alpha only where ExtraSamples names one.
    const bool lab = tags.photometric == PHOTOMETRIC_CIELAB;
    int bits = 8;
    if (lab || tags.photometric == PHOTOMETRIC_RGB)
        bits = 24;
    else if (rows.samples == 1 && grey && tags.bitsPerSample == 1)
        bits = 1;
    else if (rows.samples == 1 && tags.bitsPerSample == 4)
        bits = 4;
    const uint16_t alphaPlane =
        apart ? AlphaPlaneApart(tags.samples, tags.bitsPerSample, tags.extraCount, tags.firstExtra) : 0;
    const bool alpha = apart ? alphaPlane != 0
                             : tags.alphaSample && (lab ? tags.samples >= 4 : tags.samples >= 2 && tags.bitsPerSample == 8);
    if (lab)
        m_lab = std::make_unique<TiffLabColours>(m_tiff);
    const uint64_t lineSize = (uint64_t{rows.samples} * tags.bitsPerSample * tags.width + 7) / 8;
    // 16-bit planes apart are rounded to 8 bits into the scratch buffer, as the library draws
    // them; 16-bit samples together keep their high byte, in StoreLine's own buffer.
    const bool rounded = apart && tags.bitsPerSample == 16;
    const uint64_t scratchWords = rounded ? (uint64_t{tags.width} + 3) / 4 : 0;
    const uint64_t reduced = rounded ? scratchWords * 4 : tags.bitsPerSample == 16 ? lineSize / 2 : 0;
    PageTags roundedRows = rows;
    roundedRows.bitsPerSample = 8;
    const RowStore storeRow = [&](uint32_t row, const uint8_t* line, uint32_t* scratch) {
        if (!rounded)
            return StoreLine(line, lineSize, rows, static_cast<int32_t>(row));
        auto* bytes = reinterpret_cast<uint8_t*>(scratch);
        for (uint32_t x = 0; x < tags.width; ++x)
            bytes[x] = RoundedSixteen(line, x);
        return StoreLine(bytes, tags.width, roundedRows, static_cast<int32_t>(row));
    };
    const RowStore storeAlpha = [&](uint32_t row, const uint8_t* line, uint32_t*) {
        uint8_t* out = AlphaRow(row);
        for (uint32_t x = 0; x < tags.width; ++x)
            out[x] = tags.bitsPerSample == 16 ? RoundedSixteen(line, x) : line[x];
        return true;
    };

    if (tags.tiled) {
        uint32_t tileLength = 0;
        TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
        const uint64_t working = static_cast<uint64_t>(TIFFTileSize64(m_tiff)) + lineSize * tileLength + reduced +
                                 tiffparts::LargestStoredChunk(m_tiff, tags.fileSize);
        if (!MakePicture(tags, bits, alpha, working) || (bits != 24 && !MakeLinePalette(tags)))
            return false;
        return (alphaPlane == 0 || ReadLineTiles(rows, lineSize, alphaPlane, 0, storeAlpha)) &&
               ReadLineTiles(rows, lineSize, 0, scratchWords, storeRow);
    }

    // Row by row in stored order, however large the strips; bands of strips on threads of their
    // own where each row goes straight into its own bytes of the picture. The alpha plane goes
    // first: the picture's rows are final when they are stored.
    const uint64_t scanline = std::max(lineSize, static_cast<uint64_t>(TIFFScanlineSize64(m_tiff)));
    std::unique_ptr<TiffStoredRows> stored;
    const uint64_t reading = RowReadingBytes(scanline, tags, stored);
    const bool inBands = stored && !lab && tags.photometric != PHOTOMETRIC_RGB;
    if (!MakePicture(tags, bits, alpha, reduced + reading, inBands ? reduced + reading : 0) ||
        (bits != 24 && !MakeLinePalette(tags)))
        return false;
    if (alphaPlane != 0) {
        if (const uint32_t failure = StoreRowsInBands(stored.get(), tags, scanline, 0, alphaPlane, false, storeAlpha))
            return Fail(failure);
    }
    if (const uint32_t failure = StoreRowsInBands(stored.get(), tags, scanline, scratchWords, 0, true, storeRow))
        return Fail(failure);
    return true;
}

// A row of tiles at a time, gathered into rows.
bool CRasterTIF::ReadLineTiles(const PageTags& tags, uint64_t lineSize, uint16_t plane, uint64_t scratchWords,
                               const RowStore& store) {
    uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
    const uint64_t tileSize = static_cast<uint64_t>(TIFFTileSize64(m_tiff));
    const uint64_t tileRow = static_cast<uint64_t>(TIFFTileRowSize64(m_tiff));
    if (tileWidth == 0 || tileLength == 0 || tileRow * tileLength > tileSize) {
        return Fail(IDS_TIFF_TILED_CORRUPT);
    }
    auto tile = AllocateWork<uint8_t>(tileSize);
    auto band = AllocateWork<uint8_t>(lineSize * tileLength);
    auto scratch = AllocateWork<uint32_t>(std::max<uint64_t>(scratchWords, 1));
    if (!tile || !band || !scratch)
        return Fail(IDS_TIFF_TILED_CORRUPT);
    for (uint32_t top = 0; top < tags.length; top += tileLength) {
        if (IsCancelled())
            return Fail(IDS_CODEC_CANCELLED);
        std::memset(band.get(), 0, lineSize * tileLength);
        for (uint32_t left = 0; left < tags.width; left += tileWidth) {
            if (TIFFReadTile(m_tiff, tile.get(), left, top, 0, plane) < 0) {
                return Fail(IDS_TIFF_TILED_CORRUPT);
            }
            const uint64_t offset = uint64_t{left} * tags.samples * tags.bitsPerSample / 8;
            if (offset >= lineSize)
                break;
            const uint64_t count = std::min(tileRow, lineSize - offset);
            for (uint32_t r = 0; r < tileLength; ++r) {
                std::memcpy(band.get() + r * lineSize + offset, tile.get() + r * tileRow, count);
            }
        }
        const uint32_t rows = std::min(tileLength, tags.length - top);
        for (uint32_t r = 0; r < rows; ++r) {
            if (!store(top + r, band.get() + r * lineSize, scratch.get()))
                return false;
        }
    }
    return true;
}
