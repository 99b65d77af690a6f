// TIFF pixels reduced while the rows are read: a large picture shown small never lies whole in
// memory, only a band of rows and the reduced picture do.

#include "core/image/TiffFile.h"
#include "core/image/TiffHandle.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

namespace {

// A band of rows (and one strip or tile inside the library) may take this much.
constexpr uint64_t kBandBudget = uint64_t{48} << 20;

// Fills `count` rows from `first` on, top-down, as the raster's values; false on a read error.
using RowReader = std::function<bool(uint32_t first, uint32_t count, uint32_t* rows)>;

uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | 0xFF000000u;
}

// Plain 8-bit grey or RGB rows of one plane, uncompressed or losslessly compressed: these are
// read a line at a time, whatever the strips' size.
bool CanReadLines(TIFF* tif) {
    uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, compression = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && samples >= 1 && samples <= 2;
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples >= 3 && samples <= 4;
    return !TIFFIsTiled(tif) && bits == 8 && planar == PLANARCONFIG_CONTIG && (grey || rgb) &&
           compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG;
}

RowReader LineReader(TIFF* tif, uint32_t width) {
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    auto line = std::make_shared<std::vector<uint8_t>>();
    const auto lineSize = static_cast<uint64_t>(TIFFScanlineSize64(tif));
    if (lineSize < uint64_t{width} * samples || lineSize > kBandBudget) return {};
    line->resize(lineSize);
    return [tif, width, samples, line](uint32_t first, uint32_t count, uint32_t* rows) {
        for (uint32_t row = first; row < first + count; ++row, rows += width) {
            if (TIFFReadScanline(tif, line->data(), row, 0) < 0) return false;
            const uint8_t* p = line->data();
            for (uint32_t x = 0; x < width; ++x, p += samples)
                rows[x] = samples < 3 ? Pack(p[0], p[0], p[0]) : Pack(p[0], p[1], p[2]);
        }
        return true;
    };
}

// Anything else through the library's RGBA conversion, a band of whole strips or tiles at once.
struct ImageReader {
    TIFFRGBAImage image{};
    bool begun = false;
    ~ImageReader() {
        if (begun) TIFFRGBAImageEnd(&image);
    }
};

RowReader ConvertingReader(TIFF* tif, uint32_t width, std::shared_ptr<ImageReader> reader) {
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&reader->image, tif, 1, message)) return {};
    reader->begun = true;
    reader->image.req_orientation = ORIENTATION_TOPLEFT;
    return [width, reader](uint32_t first, uint32_t count, uint32_t* rows) {
        reader->image.row_offset = static_cast<int>(first);
        reader->image.col_offset = 0;
        return TIFFRGBAImageGet(&reader->image, rows, width, count) != 0;
    };
}

// Rows the library decodes at once: a strip or a tile row.
uint32_t ChunkRows(TIFF* tif, uint32_t height) {
    uint32_t rows = height;
    if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
    else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<uint32_t>(rows, 1, height);
}

// Averages `step` × `step` blocks of the band's rows into the reduced row `target`.
void ReduceBand(const uint32_t* band, uint32_t rows, uint32_t width, uint32_t step, uint32_t* target,
                std::vector<uint32_t>& sums) {
    const uint32_t reducedWidth = (width + step - 1) / step;
    sums.assign(size_t{reducedWidth} * 4, 0);
    for (uint32_t y = 0; y < rows; ++y) {
        const uint32_t* row = band + uint64_t{y} * width;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t* sum = &sums[size_t{x / step} * 4];
            sum[0] += TIFFGetR(row[x]), sum[1] += TIFFGetG(row[x]), sum[2] += TIFFGetB(row[x]), ++sum[3];
        }
    }
    for (uint32_t x = 0; x < reducedWidth; ++x) {
        const uint32_t* sum = &sums[size_t{x} * 4];
        target[x] = Pack(uint8_t(sum[0] / sum[3]), uint8_t(sum[1] / sum[3]), uint8_t(sum[2] / sum[3]));
    }
}

bool ReadReduced(TIFF* tif, uint32_t width, uint32_t height, uint32_t step, TiffRaster& raster) {
    const uint32_t reducedWidth = (width + step - 1) / step;
    const uint32_t reducedHeight = (height + step - 1) / step;
    auto converter = std::make_shared<ImageReader>();
    const bool lines = CanReadLines(tif);
    RowReader read = lines ? LineReader(tif, width) : ConvertingReader(tif, width, converter);
    if (!read) return false;
    // Whole output rows per band; the converting reader takes whole strips or tiles at once.
    uint32_t bandRows = step;
    if (!lines) bandRows = (std::max(step, ChunkRows(tif, height)) + step - 1) / step * step;
    const uint64_t chunkBytes = lines ? 0 : static_cast<uint64_t>(TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif));
    if (uint64_t{bandRows} * width * 4 + chunkBytes > kBandBudget) return false;
    std::vector<uint32_t> band(size_t{bandRows} * width);
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[uint64_t{reducedWidth} * reducedHeight]);
    if (!pixels) return false;
    std::vector<uint32_t> sums;
    for (uint32_t first = 0; first < height; first += bandRows) {
        const uint32_t count = std::min(bandRows, height - first);
        if (!read(first, count, band.data())) return false;
        for (uint32_t y = 0; y < count; y += step) {
            const uint32_t reducedRow = (first + y) / step;
            // The raster keeps its bottom line first.
            ReduceBand(band.data() + uint64_t{y} * width, std::min(step, count - y), width, step,
                       pixels.get() + uint64_t{reducedHeight - 1 - reducedRow} * reducedWidth, sums);
        }
    }
    raster.width = reducedWidth;
    raster.height = reducedHeight;
    raster.pixels = std::move(pixels);
    return true;
}

}  // namespace

uint32_t TiffReductionFor(uint32_t width, uint32_t height, uint32_t boxWidth, uint32_t boxHeight) {
    if (boxWidth < 1 || boxHeight < 1) return 1;
    return std::max<uint32_t>(1, std::min(width / boxWidth, height / boxHeight));
}

bool ReadTiffRasterForBox(const std::string& path, TiffRaster& raster, uint32_t boxWidth, uint32_t boxHeight) {
    TiffHandle tif = OpenTiffSized(path, raster);
    if (!tif) return false;
    const uint32_t width = raster.width, height = raster.height;
    const uint32_t step = TiffReductionFor(width, height, boxWidth, boxHeight);
    if (step <= 1) {
        tif.reset();
        return ReadTiffRaster(path, raster, true);
    }
    if (!TiffPixelsMayBeRead(tif.get(), path, raster)) return true;
    ReadReduced(tif.get(), width, height, step, raster);
    return true;
}
