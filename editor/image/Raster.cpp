/*
 * Implements CRaster's lifetime: building the packed DIB block (40-byte header copy, colour table,
 * padded bottom-up rows) from a size or from an outside block, copying it, moving it, and sharing
 * it between images. Blocks come from AcquirePictureBlock and go back through ReleasePictureBlock
 * in FreeContents, unless m_sharingOwner shows the image only views another's buffers. Changes to
 * m_header reach the block's copy of the header only through SyncHeaderToDib, so it follows each
 * such change here.
 */
#include "editor/image/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/image/ImageLimits.h"
#include "platform/FixedText.h"
#include "platform/PictureMemory.h"

// The atomics cannot be copied by the default operator, so each field is copied by hand with
// relaxed loads and stores; a field added to RasterInfo is copied only if it is added here too.
RasterInfo& RasterInfo::operator=(const RasterInfo& other) {
    if (this == &other)
        return *this;
    type = other.type;
    std::memcpy(lastError, other.lastError, sizeof lastError);
    progress.store(other.progress.load(std::memory_order_relaxed), std::memory_order_relaxed);
    cancel.store(other.cancel.load(std::memory_order_relaxed), std::memory_order_relaxed);
    transparentIndex = other.transparentIndex;
    background = other.background;
    jpegQuality = other.jpegQuality;
    tiffPage = other.tiffPage;
    tiffPageCount = other.tiffPageCount;
    dpiX = other.dpiX;
    dpiY = other.dpiY;
    selectionBox = other.selectionBox;
    alphaMax = other.alphaMax;
    enabled = other.enabled;
    tiffX = other.tiffX;
    tiffY = other.tiffY;
    tiffCompression = other.tiffCompression;
    dataEndedEarly = other.dataEndedEarly;
    cacheColor = other.cacheColor;
    cacheIndex = other.cacheIndex;
    cacheValid = other.cacheValid;
    return *this;
}

void RasterInfo::SetLastError(std::string_view text) {
    fixedtext::Store(reinterpret_cast<uint8_t*>(lastError), sizeof lastError, text);
}

std::string RasterInfo::LastError() const {
    return fixedtext::Load(reinterpret_cast<const uint8_t*>(lastError), sizeof lastError);
}

// Starts from a default RasterInfo and sets six fields to 0; every other field keeps its default.
void RasterInfo::Zero() {
    RasterInfo zero;
    zero.transparentIndex = 0;
    zero.jpegQuality = 0;
    zero.dpiX = 0;
    zero.dpiY = 0;
    zero.alphaMax = 0;
    zero.enabled = 0;
    *this = zero;
}

// The weights add up to 1024, so white gives (1024 * 255) >> 10 = 255 and pure red gives 306 * 255
// >> 10 = 76. The result is negative when a is the darker colour.
int CompareGray(RGBQUAD a, RGBQUAD b) {
    const auto gray = [](RGBQUAD c) {
        return (117 * c.rgbBlue + 601 * c.rgbGreen + 306 * c.rgbRed) >> 10;
    };
    return gray(a) - gray(b);
}

CRaster::CRaster() {
    ResetFields(kImageUnknown);
}

CRaster::CRaster(int32_t width, int32_t height, int bits, int32_t type) {
    ResetFields(type);
    CreateBuffer(width, height, bits, type);
}

// The type is set from the source first; CopyFrom then overwrites the whole info block.
CRaster::CRaster(const CRaster& source, bool copyPixels, bool copySelection) {
    ResetFields(source.Type());
    CopyFrom(source, copyPixels, copySelection);
}

CRaster::~CRaster() {
    FreeContents();
}

// ForgetContents only clears pointers and regions without releasing anything. The defaults follow:
// quality 100, alphaMax 255, transparent index -1, enabled, and 96 dpi both ways, which is 3780
// pixels per metre.
void CRaster::ResetFields(int32_t type) {
    ForgetContents();
    m_header = BITMAPINFOHEADER{};
    m_header.biSize = 40;
    m_info = RasterInfo{};
    m_exifBlock.reset();
    std::memset(m_info.lastError, 0, sizeof m_info.lastError);
    m_info.type = type;
    m_info.jpegQuality = 100;
    m_info.alphaMax = 255;
    m_info.transparentIndex = -1;
    m_info.enabled = 1;
    SetHorizontalDpi(96);
    SetVerticalDpi(96);
}

// An empty image has size 0.
size_t CRaster::DibSize() const {
    if (!m_dib)
        return 0;
    return m_pixelOffset + ImageSize();
}

void CRaster::SyncHeaderToDib() {
    if (m_dib)
        std::memcpy(m_dib, &m_header, sizeof m_header);
}

uint8_t* CRaster::CreateBuffer(int32_t width, int32_t height, int bits, int32_t type) {
    return MakeBuffer(width, height, bits, type, true);
}

uint8_t* CRaster::CreateBufferToOverwrite(int32_t width, int32_t height, int bits, int32_t type) {
    return MakeBuffer(width, height, bits, type, false);
}

// The old contents are released first, so every failure below returns nullptr with the image
// empty. Bit counts round up to 1, 4, 8 or 24: 2 becomes 4, and 16 or 32 becomes 24.
uint8_t* CRaster::MakeBuffer(int32_t width, int32_t height, int bits, int32_t type, bool white) {
    FreeContents();
    if (bits <= 1) {
        bits = 1;
    } else if (bits <= 4) {
        bits = 4;
    } else if (bits <= 8) {
        bits = 8;
    } else {
        bits = 24;
    }
    if (width <= 0 || height <= 0 || !imagelimits::SizeAllowed(uint64_t(width), uint64_t(height))) {
        return nullptr;
    }
    const uint32_t colours = bits == 24 ? 0 : (1u << bits);
    // Rows are padded to 4 bytes: width 10 at 4 bits gives (40 + 31) / 32 * 4 = 8 bytes.
    const uint64_t rowLength = ((uint64_t(width) * bits + 31) / 32) * 4;
    const uint64_t imageSize = rowLength * uint64_t(height);
    // The 40-byte header, a 4-byte table entry per colour (1024 bytes at 8 bits), then the rows.
    const uint64_t blockSize = 40 + uint64_t{colours} * 4 + imageSize;
    if (blockSize > kMaxRasterBytes)
        return nullptr;

    // A photo-sized block comes back from the last picture closed, its pages already there.
    auto* block = static_cast<uint8_t*>(platform::AcquirePictureBlock(blockSize));
    if (!block)
        return nullptr;
    m_header.biSize = 40;
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = static_cast<WORD>(bits);
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = static_cast<DWORD>(imageSize);
    m_header.biClrUsed = colours;
    m_header.biClrImportant = 0;
    m_info.type = type;

    if (white) {
        // Sets every byte, colour table included, to 0xFF, so palette pixels get all index bits
        // set; the table is cleared again below.
        std::memset(block, 0xFF, blockSize);
    } else {
        // Only the row padding is zeroed: width 10 at 4 bits uses 5 of 8 bytes, leaving 3 to
        // clear.
        const uint64_t used = (uint64_t(width) * bits + 7) / 8;
        uint8_t* pixels = block + 40 + size_t{colours} * 4;
        if (used < rowLength) {
            for (int32_t y = 0; y < height; ++y)
                std::memset(pixels + rowLength * uint64_t(y) + used, 0, size_t(rowLength - used));
        }
    }
    std::memset(block + 40, 0, size_t{colours} * 4);
    m_dib = block;
    m_rowLength = static_cast<uint32_t>(rowLength);
    m_pixelOffset = 40 + colours * 4;
    // The colour table has changed, so the nearest-colour cache no longer holds.
    m_info.cacheValid = 0;
    SyncHeaderToDib();
    return m_dib;
}

// The old contents are released first, so each false return leaves the image empty; the incoming
// block is freed when it goes out of scope either way.
bool CRaster::AdoptDib(std::unique_ptr<uint8_t[]> block, size_t size) {
    FreeContents();
    if (!block || size < 40)
        return false;
    BITMAPINFOHEADER h;
    // The header is copied out with memcpy, not read in place, because the block holds raw bytes.
    std::memcpy(&h, block.get(), sizeof h);
    const int bits = h.biBitCount;
    if (h.biSize != 40 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return false;
    if (h.biWidth <= 0 || h.biHeight <= 0 ||
        !imagelimits::SizeAllowed(uint64_t(h.biWidth), uint64_t(h.biHeight))) {
        return false;
    }
    const uint64_t colours = bits == 24 ? 0 : (uint64_t{1} << bits);
    const uint64_t rowLength = ((uint64_t(h.biWidth) * bits + 31) / 32) * 4;
    const uint64_t needed = 40 + colours * 4 + rowLength * uint64_t(h.biHeight);
    // A block shorter than the layout its header describes is refused; extra bytes past `needed`
    // are ignored.
    if (needed > size)
        return false;
    // Colour count, image size and compression are replaced by the values just checked, so the
    // header matches the layout actually copied.
    h.biClrUsed = static_cast<DWORD>(colours);
    h.biSizeImage = static_cast<DWORD>(rowLength * uint64_t(h.biHeight));
    h.biCompression = BI_RGB;
    m_header = h;
    m_dib = static_cast<uint8_t*>(platform::AcquirePictureBlock(needed));  // freed as every picture is
    if (!m_dib)
        return false;
    std::memcpy(m_dib, block.get(), needed);
    m_rowLength = static_cast<uint32_t>(rowLength);
    m_pixelOffset = static_cast<uint32_t>(40 + colours * 4);
    m_info.cacheValid = 0;
    SyncHeaderToDib();
    return true;
}

void CRaster::FreeContents() {
    // An image viewing another's buffers only forgets them, because the owner releases them.
    // ForgetContents also destroys the owned inner image through its unique_ptr.
    if (!m_sharingOwner) {
        platform::ReleasePictureBlock(m_dib);
        delete[] m_alpha;
    }
    ForgetContents();
}

void CRaster::ForgetContents() {
    m_dib = nullptr;
    m_alpha = nullptr;
    m_sharingOwner = nullptr;
    m_rowLength = 0;
    m_pixelOffset = 0;
    m_shape.reset();
    m_selection.reset();
    m_inner.reset();
}

// Self-copy is a no-op. CreateBuffer runs FreeContents, which clears this image's regions and
// inner image, so those are copied only after it. The buffer gets the source's normalised layout,
// so DibSize() matches the source's.
void CRaster::CopyFrom(const CRaster& source, bool copyPixels, bool copySelection) {
    if (&source == this)
        return;
    m_info = source.m_info;
    m_exifBlock = source.m_exifBlock;
    m_header.biXPelsPerMeter = source.m_header.biXPelsPerMeter;
    m_header.biYPelsPerMeter = source.m_header.biYPelsPerMeter;
    if (source.m_dib) {
        CreateBuffer(source.Width(), source.Height(), source.BitCount(), source.Type());
    } else {
        FreeContents();
    }
    if (m_dib) {
        if (copyPixels) {
            // This copy also brings over the source's header copy; SyncHeaderToDib below writes
            // this image's header back over it.
            std::memcpy(m_dib, source.m_dib, DibSize());
            // The alpha channel belongs to the pixels: an undo copy of a picture with
            // transparency must keep it.
            if (source.m_alpha && CreateAlpha()) {
                // The alpha plane is width × height bytes with no padding.
                std::memcpy(m_alpha, source.m_alpha, size_t(Width()) * size_t(Height()));
            }
        } else {
            // Without pixels, only the colour table is copied, and the pixels keep CreateBuffer's
            // fill.
            std::memcpy(Palette(), source.Palette(), size_t{ColorsUsed()} * 4);
        }
        m_header.biXPelsPerMeter = source.m_header.biXPelsPerMeter;
        m_header.biYPelsPerMeter = source.m_header.biYPelsPerMeter;
        SyncHeaderToDib();
    }
    if (copySelection && source.m_selection)
        m_selection = source.m_selection;
    if (source.m_shape)
        m_shape = source.m_shape;
    // The inner image is copied deeply, with pixels and selection, so the two images never share
    // it.
    if (source.m_inner)
        m_inner = std::make_unique<CRaster>(*source.m_inner, true, true);
    m_placement = source.m_placement;
    m_borderWidth = source.m_borderWidth;
    m_borderColor = source.m_borderColor;
}

// Moves the buffers, header, info and regions into this image and leaves the source empty with a
// zeroed header and info, so the source's destructor releases nothing. A source that was itself
// viewing another's buffers hands that view on.
void CRaster::TakeOver(CRaster& source) {
    if (&source == this)
        return;
    FreeContents();
    m_header = source.m_header;
    m_info = source.m_info;
    m_exifBlock = source.m_exifBlock;
    m_dib = source.m_dib;
    m_alpha = source.m_alpha;
    m_rowLength = source.m_rowLength;
    m_pixelOffset = source.m_pixelOffset;
    m_sharingOwner = source.m_sharingOwner;
    m_shape = std::move(source.m_shape);
    m_selection = std::move(source.m_selection);

    // A moved-from optional still holds a value, so it is reset to make Shape() and Selection() of
    // the source answer null.
    source.m_shape.reset();
    source.m_selection.reset();
    source.m_dib = nullptr;
    source.m_alpha = nullptr;
    source.m_sharingOwner = nullptr;
    source.m_rowLength = 0;
    source.m_pixelOffset = 0;
    source.m_header = BITMAPINFOHEADER{};
    source.m_info.Zero();
}

// Views the source's DIB and alpha without owning them: FreeContents will not release them, so the
// source must keep them alive while this image uses them. The regions are not shared; FreeContents
// has cleared them.
void CRaster::ShareBuffers(const CRaster& source) {
    FreeContents();
    m_header = source.m_header;
    m_info = source.m_info;
    m_exifBlock = source.m_exifBlock;
    m_dib = source.m_dib;
    m_alpha = source.m_alpha;
    m_rowLength = source.m_rowLength;
    m_pixelOffset = source.m_pixelOffset;
    m_sharingOwner = &source;
}

// Only for an image without pixels: with a DIB block this does nothing.
void CRaster::CopyInfoBlock(const CRaster& source) {
    if (m_dib)
        return;
    m_info = source.m_info;
    m_exifBlock = source.m_exifBlock;
    // The header's resolution travels with the dpi it stands for.
    m_header.biXPelsPerMeter = source.m_header.biXPelsPerMeter;
    m_header.biYPelsPerMeter = source.m_header.biYPelsPerMeter;
}

// A metre is 10000 / 254 inches, rounded half up: 96 dpi gives floor(3779.53 + 0.5) = 3780, and a
// negative dpi gives 0.
static LONG PixelsPerMetre(int32_t dpi) {
    // A resolution past the sane range is stored as the range's end: the header field is 32 bits.
    const double sane = std::clamp(static_cast<double>(dpi), 0.0, kMaxDpi);
    return static_cast<LONG>(std::floor(sane * 10000.0 / 254.0 + 0.5));
}

void CRaster::SetHorizontalDpi(int32_t dpi) {
    m_info.dpiX = dpi;
    m_header.biXPelsPerMeter = PixelsPerMetre(dpi);
    // Updates the block's header copy when there is one; an empty image only changes m_header.
    SyncHeaderToDib();
}

void CRaster::SetVerticalDpi(int32_t dpi) {
    m_info.dpiY = dpi;
    m_header.biYPelsPerMeter = PixelsPerMetre(dpi);
    SyncHeaderToDib();
}
