#include "editor/image/RasterTIF.h"

#include "core/files/MessageFormat.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/image/TiffDataCheck.h"
#include "editor/image/ImageFile.h"
#include "editor/image/ParallelRows.h"
#include "editor/image/RowsWatcher.h"
#include "editor/image/TiffPageParts.h"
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
    return Fail(ImagerString(text));
}

bool CRasterTIF::Fail(const std::string& reason) {
    // The library's own report says what was wrong with the file; keep it beside ours.
    if (m_messages.hadError && !m_messages.text.empty()) {
        SetLastError(FillPlaceholders(ImagerString(IDS_REASON_AND_LIBRARY), {reason, m_messages.text}));
    } else {
        SetLastError(reason);
    }
    CloseHandle();
    m_file = nullptr;
    m_multipage = false;
    m_pageCounter = 0;
    return false;
}

bool CRasterTIF::Refuse(uint32_t text) {
    return Refuse(ImagerString(text));
}

bool CRasterTIF::Refuse(const std::string& reason) {
    RefuseKind();
    return Fail(reason);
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
    if (TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 && extraTypes) {
        tags.extraCount = extraCount;
        tags.firstExtra = extraTypes[0];
        tags.alphaSample = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA;
    }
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
    if (tags.samples == 0 || tags.bitsPerSample == 0 || tags.rowsPerStrip == 0)
        return Fail(IDS_TIFF_CORRUPT);
    // Samples wider than 16 bits (floating point ones among them) and codecs the library was
    // built without make sound files the editor cannot draw.
    if (tags.bitsPerSample > 16)
        return Refuse(FillPlaceholders(ImagerString(IDS_TIFF_DEPTH_UNSUPPORTED), {std::to_string(tags.bitsPerSample)}));
    if (!TIFFIsCODECConfigured(tags.compression))
        return Refuse(FillPlaceholders(ImagerString(IDS_TIFF_CODEC_UNSUPPORTED), {std::to_string(tags.compression)}));

    if (IsCancelled())
        return Fail(IDS_CODEC_CANCELLED);
    // No buffer before the file is known to hold data enough for the size it declares.
    if (const int64_t size = file.Size(); size >= 0) {
        tags.fileSize = static_cast<uint64_t>(size);
        if (!TiffDataCanHold(m_tiff, tags.fileSize))
            return Fail(IDS_TIFF_CORRUPT);
    }
    if (!(IsColourPath(tags.photometric, tags.bitsPerSample) ? ReadColourPage(tags) : ReadLinePage(tags)))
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
                                      uint64_t scratchWords, uint16_t plane, bool rowsFinal, const RowStore& store) {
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
    IRowsWatcher* watcher = rowsFinal && tags.orientation == ORIENTATION_TOPLEFT ? RowsWatcher() : nullptr;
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
            if (!ReadRow(readers[b], row, plane, line.get()))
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
