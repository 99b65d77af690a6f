#include "editor/image/RasterTIF.h"

#include "core/files/MessageFormat.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/image/TiffDataCheck.h"
#include "editor/image/ImageFile.h"
#include "editor/image/ParallelRows.h"
#include "editor/image/RowsWatcher.h"
#include "editor/image/TiffPageParts.h"
#include "editor/image/TiffLabColours.h"
#include "editor/image/TiffStoredRows.h"
#include "editor/strings/ImagerStrings.h"

using tiffparts::AllocateWork;

namespace {

// A resolution or position that fits an int, truncated; false for anything else.
bool ToWhole(float value, int32_t& out) {
    if (!(value >= 0.0f && value < 1.0e7f))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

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

// Pages the library's RGBA conversion makes colours of; the line path reads the others.
bool IsColourPath(uint16_t photometric, uint16_t bitsPerSample) {
    switch (photometric) {
        case PHOTOMETRIC_RGB:
            return bitsPerSample >= 8;
        case PHOTOMETRIC_SEPARATED:
        case PHOTOMETRIC_YCBCR:
        case PHOTOMETRIC_LOGL:
        case PHOTOMETRIC_LOGLUV:
            return true;
        default:
            return false;
    }
}

}  // namespace

CRasterTIF::~CRasterTIF() {
    CloseHandle();
}

void CRasterTIF::CloseHandle() {
    if (m_tiff)
        TIFFClose(m_tiff);
    m_tiff = nullptr;
}

bool CRasterTIF::Fail(uint32_t text) {
    // The library's own report says what was wrong with the file; keep it beside ours.
    if (m_messages.hadError && !m_messages.text.empty()) {
        SetLastError(FillPlaceholders(ImagerString(IDS_REASON_AND_LIBRARY), {ImagerString(text), m_messages.text}));
    } else {
        SetLastError(ImagerString(text));
    }
    CloseHandle();
    m_file = nullptr;
    m_multipage = false;
    m_pageCounter = 0;
    return false;
}

bool CRasterTIF::Decode(CImageFile& file) {
    CloseHandle();
    m_messages = {};
    // The file is read through the library's own reads, strips and tiles as they are needed:
    // never mapped nor copied whole, whatever else the file holds.
    m_file = &file;
    m_tiff = OpenTiffOnFile(file, "rm", m_messages);
    if (!m_tiff)
        return Fail(IDS_TIFF_OPEN);
    Info().tiffPageCount = static_cast<int32_t>(TIFFNumberOfDirectories(m_tiff));
    if (Info().tiffPage < 0 || !TIFFSetDirectory(m_tiff, static_cast<tdir_t>(Info().tiffPage))) {
        return Fail(IDS_TIFF_NO_PAGE);
    }

    PageTags tags;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &tags.compression);
    if (!TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &tags.width) ||
        !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &tags.length)) {
        return Fail(IDS_TIFF_OPEN);
    }
    if (!AdmitsSize(tags.width, tags.length)) {
        CloseHandle();
        return false;
    }
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &tags.samples);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &tags.bitsPerSample);
    if (!TIFFGetField(m_tiff, TIFFTAG_ROWSPERSTRIP, &tags.rowsPerStrip)) {
        tags.rowsPerStrip = tags.length;
    }
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &tags.photometric);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &tags.orientation);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &tags.planar);
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 && extraTypes)
        tags.alphaSample = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    tags.tiled = TIFFIsTiled(m_tiff) != 0;
    float value = 0;
    int32_t whole = 0;
    // The resolution is taken as dots per inch whatever unit the file names.
    if (TIFFGetField(m_tiff, TIFFTAG_XRESOLUTION, &value) && ToWhole(value, whole) &&
        ToSaneDpi(whole, whole)) {
        SetHorizontalDpi(whole);
    }
    if (TIFFGetField(m_tiff, TIFFTAG_YRESOLUTION, &value) && ToWhole(value, whole) &&
        ToSaneDpi(whole, whole)) {
        SetVerticalDpi(whole);
    }
    if (TIFFGetField(m_tiff, TIFFTAG_XPOSITION, &value) && ToWhole(value, whole)) {
        Info().tiffX = whole;
    }
    if (TIFFGetField(m_tiff, TIFFTAG_YPOSITION, &value) && ToWhole(value, whole)) {
        Info().tiffY = whole;
    }
    SetTransparentIndex(-1);
    tags.rowsPerStrip = std::min(tags.rowsPerStrip, tags.length);
    if (tags.samples == 0 || tags.bitsPerSample == 0 || tags.bitsPerSample > 16 ||
        tags.rowsPerStrip == 0) {
        return Fail(IDS_TIFF_CORRUPT);
    }

    const bool colourPath = IsColourPath(tags.photometric, tags.bitsPerSample);
    int bits = 8;
    if (colourPath) {
        bits = 24;
    } else if (tags.samples == 1 && (tags.photometric == PHOTOMETRIC_MINISWHITE ||
                                     tags.photometric == PHOTOMETRIC_MINISBLACK) &&
               tags.bitsPerSample == 1) {
        bits = 1;
    } else if (tags.samples == 1 && tags.bitsPerSample == 4) {
        bits = 4;
    }
    if (IsCancelled())
        return Fail(IDS_CODEC_CANCELLED);
    // No buffer before the file is known to hold data enough for the size it declares.
    if (const int64_t size = file.Size(); size >= 0) {
        tags.fileSize = static_cast<uint64_t>(size);
        if (!TiffDataCanHold(m_tiff, tags.fileSize))
            return Fail(IDS_TIFF_CORRUPT);
    }
    if (!(colourPath ? ReadColourPage(tags) : ReadLinePage(tags, bits)))
        return false;

    ApplyOrientation(tags.orientation);
    Info().tiffCompression = tags.compression;
    CloseHandle();
    m_file = nullptr;
    return true;
}

uint64_t CRasterTIF::RowReadingBytes(uint64_t scanline, const PageTags& tags,
                                     std::unique_ptr<TiffStoredRows>& stored) {
    if (TiffStoredRows::Takes(m_tiff, *m_file)) {
        stored = std::make_unique<TiffStoredRows>(m_tiff, *m_file);
        return scanline + tiffparts::StoredRowsBytes(scanline);
    }
    // The library decodes rows of other codecs only from the strip's stored bytes read whole.
    return 2 * scanline + tiffparts::LargestStoredChunk(m_tiff, tags.fileSize);
}

bool CRasterTIF::ReadRow(TiffStoredRows* stored, uint32_t row, uint16_t plane, uint8_t* out) {
    if (stored)
        return stored->ReadRow(row, plane, out);
    return TIFFReadScanline(m_tiff, out, row, plane) >= 0;
}

uint32_t CRasterTIF::StoreRowsInBands(TiffStoredRows* stored, const PageTags& tags, uint64_t scanline,
                                      uint64_t scratchWords,
                                      const std::function<bool(uint32_t, const uint8_t*, uint32_t*)>& store) {
    const uint32_t bands = stored ? std::max<uint32_t>(1, std::min(m_bands, stored->StripsPerPlane())) : 1;
    std::vector<std::unique_ptr<TiffStoredRows>> siblings;
    std::vector<TiffStoredRows*> readers = {stored};
    for (uint32_t b = 1; b < bands; ++b) {
        siblings.push_back(stored->Sibling());
        readers.push_back(siblings.back().get());
    }
    // Band b starts at the first row of its first strip.
    const auto bandStart = [&](uint32_t b) -> uint32_t {
        if (b >= bands)
            return tags.length;
        const uint64_t strip = uint64_t{stored ? stored->StripsPerPlane() : 1} * b / bands;
        return static_cast<uint32_t>(std::min<uint64_t>(strip * (stored ? stored->RowsPerStrip() : 0), tags.length));
    };
    std::atomic<uint32_t> failure{0};
    const auto fail = [&](uint32_t text) {
        uint32_t none = 0;
        failure.compare_exchange_strong(none, text);
    };
    // Rows turned or flipped after the decode are not final when stored: no one is told of them.
    IRowsWatcher* watcher = tags.orientation == ORIENTATION_TOPLEFT ? RowsWatcher() : nullptr;
    if (watcher)
        watcher->RowsStarting(*this);
    const auto band = [&](uint32_t b) {
        auto line = AllocateWork<uint8_t>(scanline);
        auto scratch = AllocateWork<uint32_t>(std::max<uint64_t>(scratchWords, 1));
        if (!line || !scratch)
            return fail(IDS_TIFF_NO_BUFFER);
        // The watcher hears of the rows a few at a time, while they are still in the cache.
        constexpr uint32_t kTold = 16;
        uint32_t untold = bandStart(b);
        for (uint32_t row = untold; row < bandStart(b + 1) && failure.load(std::memory_order_relaxed) == 0;
             ++row) {
            if (IsCancelled())
                return fail(IDS_CODEC_CANCELLED);
            if (!ReadRow(readers[b], row, 0, line.get()))
                return fail(IDS_TIFF_CORRUPT);
            if (!store(row, line.get(), scratch.get()))
                return fail(IDS_TIFF_CORRUPT);
            if (watcher && ((row + 1) % kTold == 0 || row + 1 == bandStart(b + 1))) {
                watcher->RowsReady(*this, int32_t(untold), int32_t(row + 1));
                untold = row + 1;
            }
        }
    };
    if (bands == 1) {
        band(0);
    } else {
        ParallelBands(int32_t(bands), int64_t{1} << 20, [&](int32_t begin, int32_t end) {
            for (int32_t b = begin; b < end; ++b)
                band(uint32_t(b));
        });
    }
    return failure.load();
}

bool CRasterTIF::MakePicture(const PageTags& tags, int bits, bool alpha, uint64_t workingBytes,
                             uint64_t bandBytes) {
    const uint64_t rowBytes = (uint64_t{tags.width} * bits + 31) / 32 * 4;
    uint64_t picture = rowBytes * tags.length + (alpha ? uint64_t{tags.width} * tags.length : 0) + 1024;
    // A quarter turn builds the turned picture beside the decoded one; a flip copies the alpha.
    if (tags.orientation > ORIENTATION_BOTLEFT && tags.orientation <= ORIENTATION_LEFTBOT)
        picture *= 2;
    else if (tags.orientation != ORIENTATION_TOPLEFT && alpha)
        picture += uint64_t{tags.width} * tags.length;
    const uint64_t held = picture + workingBytes + tiffparts::ChunkTableBytes(m_tiff);
    // Bands of strips on threads of their own, each with enough rows to be worth a thread, and
    // no more than the memory limit leaves room for (one band is always there).
    m_bands = 1;
    if (bandBytes > 0) {
        constexpr uint64_t kBandWork = 1024 * 1024;
        const uint64_t decoded = uint64_t{tags.length} * ((uint64_t{tags.width} * tags.samples * tags.bitsPerSample + 7) / 8);
        uint64_t bands = std::min<uint64_t>({uint64_t(EffectThreadCount()), TIFFNumberOfStrips(m_tiff),
                                             std::max<uint64_t>(1, decoded / kBandWork)});
        while (bands > 1 && MemoryLimit() != 0 && held + (bands - 1) * bandBytes > MemoryLimit())
            --bands;
        m_bands = static_cast<uint32_t>(bands);
    }
    if (!AdmitsDecode(tags.width, tags.length, held + (m_bands - 1) * bandBytes)) {
        CloseHandle();
        return false;
    }
    // Every reader writes each pixel of the page (or fails): no fill first.
    if (!CreateBufferToOverwrite(static_cast<int32_t>(tags.width), static_cast<int32_t>(tags.length), bits,
                                 kImageTiff) ||
        (alpha && !CreateAlpha())) {
        return Fail(IDS_TIFF_CANNOT_CREATE);
    }
    return true;
}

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

// Grey, palette, bilevel and CIE L*a*b* pages, a stored row at a time.
bool CRasterTIF::ReadLinePage(const PageTags& tags, int bits) {
    if (tags.planar == PLANARCONFIG_SEPARATE && tags.samples > 1)
        return Fail(IDS_TIFF_SEPARATE_PLANES);
    // L*a*b* and RGB rows become colours; the others keep their values as palette indexes, a
    // byte each beside extra samples. An alpha only where ExtraSamples names one.
    const bool lab = tags.photometric == PHOTOMETRIC_CIELAB;
    if (lab || tags.photometric == PHOTOMETRIC_RGB)
        bits = 24;
    else if (tags.samples > 1)
        bits = 8;
    const bool alpha = tags.alphaSample && (lab ? tags.samples >= 4 : tags.samples >= 2 && tags.bitsPerSample == 8);
    if (lab)
        m_lab = std::make_unique<TiffLabColours>(m_tiff);
    const uint64_t lineSize = (uint64_t{tags.samples} * tags.bitsPerSample * tags.width + 7) / 8;
    const uint64_t reduced = tags.bitsPerSample == 16 ? lineSize / 2 : 0;  // StoreLine's
    if (tags.tiled) {
        uint32_t tileLength = 0;
        TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
        const uint64_t working = static_cast<uint64_t>(TIFFTileSize64(m_tiff)) + lineSize * tileLength + reduced +
                                 tiffparts::LargestStoredChunk(m_tiff, tags.fileSize);
        if (!MakePicture(tags, bits, alpha, working) || (bits != 24 && !MakeLinePalette(tags)))
            return false;
        return ReadLineTiles(tags, lineSize);
    }

    // Row by row in stored order, however large the strips; bands of strips on threads of their
    // own where each row goes straight into its own bytes of the picture.
    const uint64_t scanline = std::max(lineSize, static_cast<uint64_t>(TIFFScanlineSize64(m_tiff)));
    std::unique_ptr<TiffStoredRows> stored;
    const uint64_t reading = RowReadingBytes(scanline, tags, stored);
    const bool inBands = stored && !lab && tags.photometric != PHOTOMETRIC_RGB;
    if (!MakePicture(tags, bits, alpha, reduced + reading, inBands ? reduced + reading : 0) ||
        (bits != 24 && !MakeLinePalette(tags)))
        return false;
    if (const uint32_t failure = StoreRowsInBands(
            stored.get(), tags, scanline, 0,
            [&](uint32_t row, const uint8_t* line, uint32_t*) {
                return StoreLine(line, lineSize, tags, static_cast<int32_t>(row));
            }))
        return Fail(failure);
    return true;
}

// A row of tiles at a time, gathered into rows.
bool CRasterTIF::ReadLineTiles(const PageTags& tags, uint64_t lineSize) {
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
    if (!tile || !band)
        return Fail(IDS_TIFF_TILED_CORRUPT);
    for (uint32_t top = 0; top < tags.length; top += tileLength) {
        if (IsCancelled())
            return Fail(IDS_CODEC_CANCELLED);
        std::memset(band.get(), 0, lineSize * tileLength);
        for (uint32_t left = 0; left < tags.width; left += tileWidth) {
            if (TIFFReadTile(m_tiff, tile.get(), left, top, 0, 0) < 0) {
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
            if (!StoreLine(band.get() + r * lineSize, lineSize, tags, static_cast<int32_t>(top + r))) {
                return false;
            }
        }
    }
    return true;
}
