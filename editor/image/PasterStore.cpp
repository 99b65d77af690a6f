/*
 * Writes and reads the paster files. Each file holds a 40-byte stored header followed by the info
 * block, then the shape region, the selection region and the DIB block, each of the three after a
 * 4-byte little-endian length. Save writes the whole stream inside ReplaceFile's callback. Load
 * reads the fixed part and the three blocks, checking every length against the bytes left in the
 * file and a cap before allocating. It then rebuilds the raster from the DIB block first, and only
 * after that applies the info block, the resolution and the regions clipped to the picture.
 */
#include "editor/image/PasterStore.h"

#include <cstring>
#include <new>
#include <vector>

#include "editor/image/FileReplace.h"
#include "editor/image/ImageStdioFile.h"
#include "editor/image/InfoHeaderBytes.h"
#include "editor/image/RegionData.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"

namespace {

// Bytes of stored header before the info block; Load reads the pixels-per-metre fields at offsets
// 24 and 28 inside it.
constexpr size_t kHeaderSize = 40;
// Region data beyond this is no outline the editor made.
constexpr uint64_t kMaxRegionBytes = uint64_t{64} << 20;

// Sixteen bytes: left, top, right and bottom as little-endian signed 32-bit values, the same order
// LoadRect reads.
void StoreRect(const RECT& r, uint8_t* out) {
    le::WriteS32(out, r.left);
    le::WriteS32(out + 4, r.top);
    le::WriteS32(out + 8, r.right);
    le::WriteS32(out + 12, r.bottom);
}

RECT LoadRect(const uint8_t* in) {
    return RECT{le::ReadS32(in), le::ReadS32(in + 4), le::ReadS32(in + 8), le::ReadS32(in + 12)};
}

// A zero-length write succeeds without calling fwrite.
bool WriteAll(FILE* stream, const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, stream) == size;
}

bool WriteLength(FILE* stream, uint32_t length) {
    uint8_t raw[4];
    le::Write32(raw, length);
    return WriteAll(stream, raw, sizeof raw);
}

// A missing region is stored as length 0, which Load takes as no region at all.
bool WriteRegion(FILE* stream, const QRegion* region) {
    if (!region)
        return WriteLength(stream, 0);
    const std::vector<uint8_t> data = RegionToData(*region);
    return WriteLength(stream, static_cast<uint32_t>(data.size())) &&
           WriteAll(stream, data.data(), data.size());
}

// Reads a length-prefixed block that must lie inside the file and below the cap.
bool ReadBlock(CImageFile& file, uint64_t cap, std::vector<uint8_t>& block) {
    uint8_t raw[4];
    if (file.Read(raw, 1, 4) != 4)
        return false;
    const uint64_t length = le::Read32(raw);
    // The bytes left after the length field; a length above them fails before any allocation, so
    // 200 claimed bytes with 100 left return false.
    const int64_t left = file.Size() - file.Tell();
    if (length > cap || left < 0 || length > uint64_t(left))
        return false;
    block.resize(static_cast<size_t>(length));
    // A zero length needs no read, and the empty vector is the answer.
    return length == 0 || file.Read(block.data(), 1, block.size()) == block.size();
}

}  // namespace

// Fills the kInfoBlockSize bytes at `b` with fixed little-endian offsets that LoadInfoBlock reads
// back; the block is zeroed first so every byte not written below is 0.
void StoreInfoBlock(const CRaster& image, uint8_t* b) {
    const RasterInfo& info = image.Info();
    std::memset(b, 0, kInfoBlockSize);
    le::Write32(b + 0, image.RowLength());
    le::WriteS32(b + 16, info.type);
    std::memcpy(b + 20, info.lastError, kLastErrorCapacity);
    // The last byte of the error text is forced to 0, so the stored text always ends inside its
    // field.
    b[20 + kLastErrorCapacity - 1] = 0;
    le::WriteS32(b + 276, info.progress.load());
    le::WriteS32(b + 280, info.cancel.load());
    le::WriteS32(b + 284, info.transparentIndex);
    // The background colour is stored as its four raw bytes.
    std::memcpy(b + 288, &info.background, 4);
    b[292] = info.jpegQuality;
    le::WriteS32(b + 296, info.tiffPage);
    le::WriteS32(b + 300, info.tiffPageCount);
    le::WriteS32(b + 308, info.dpiX);
    le::WriteS32(b + 312, info.dpiY);
    StoreRect(info.selectionBox, b + 316);
    b[332] = info.alphaMax;
    b[334] = info.enabled;
    le::WriteS32(b + 336, info.tiffX);
    le::WriteS32(b + 340, info.tiffY);
    le::WriteS32(b + 344, info.tiffCompression);
    le::Write32(b + 348, info.cacheColor);
    b[352] = info.cacheIndex;
    b[353] = info.cacheValid;
}

// Reads the same offsets StoreInfoBlock writes, except the row length at offset 0, progress,
// cancel and the colour cache, which are not taken from the file.
void LoadInfoBlock(const uint8_t* b, RasterInfo& info) {
    info.type = le::ReadS32(b + 16);
    std::memcpy(info.lastError, b + 20, kLastErrorCapacity);
    // The terminator is forced whatever the file holds, so the text cannot run past its buffer.
    info.lastError[kLastErrorCapacity - 1] = 0;
    // Progress and cancel belong to a run of an effect, not to the stored picture.
    info.progress.store(0);
    info.cancel.store(0);
    info.transparentIndex = le::ReadS32(b + 284);
    std::memcpy(&info.background, b + 288, 4);
    info.jpegQuality = b[292];
    info.tiffPage = le::ReadS32(b + 296);
    info.tiffPageCount = le::ReadS32(b + 300);
    info.dpiX = le::ReadS32(b + 308);
    info.dpiY = le::ReadS32(b + 312);
    info.selectionBox = LoadRect(b + 316);
    info.alphaMax = b[332];
    info.enabled = b[334];
    info.tiffX = le::ReadS32(b + 336);
    info.tiffY = le::ReadS32(b + 340);
    info.tiffCompression = le::ReadS32(b + 344);
    // The nearest-colour cache is rebuilt on use.
    info.cacheColor = 0;
    info.cacheIndex = 0;
    info.cacheValid = 0;
}

namespace {

// Each edge must lie between 0 and the picture's width or height inclusive, so a box covering the
// whole picture passes.
bool BoxOnPicture(const RECT& box, const QRect& picture) {
    const auto inside = [](LONG v, int end) { return v >= 0 && v <= end; };
    return inside(box.left, picture.width()) && inside(box.right, picture.width()) &&
           inside(box.top, picture.height()) && inside(box.bottom, picture.height());
}

// SelectionBox gets the box preset to (width, 0, 0, height), and whatever it leaves there is the
// answer.
RECT SelectionBoundsOf(const CRaster& image) {
    RECT bounds{image.Width(), 0, 0, image.Height()};  // nothing selected
    image.SelectionBox(bounds);
    return bounds;
}

}  // namespace

std::string CPasterStore::PasterPath(const std::string& programFolder) {
    return platform::WithTrailingSeparator(programFolder) + "qivpaster.dat";
}

std::string CPasterStore::BackPasterPath(const std::string& programFolder) {
    return platform::WithTrailingSeparator(programFolder) + "qivbackpaster.dat";
}

// The direction is recorded first, even when the call then fails for want of an image.
bool CPasterStore::Save(const std::string& path, const CRaster* image) {
    m_writing = true;
    if (!image || image->IsEmpty())
        return false;
    // The order of writes is the layout Load reads: fixed part, shape, selection, DIB length, DIB
    // bytes. Any short write makes the callback answer false.
    const auto write = [image](FILE* stream) {
        uint8_t fixed[kHeaderSize + kInfoBlockSize];
        StoreInfoHeader(image->Header(), fixed);
        StoreInfoBlock(*image, fixed + kHeaderSize);
        return WriteAll(stream, fixed, sizeof fixed) && WriteRegion(stream, image->Shape()) &&
               WriteRegion(stream, image->Selection()) &&
               WriteLength(stream, static_cast<uint32_t>(image->DibSize())) &&
               WriteAll(stream, image->Dib(), image->DibSize());
    };
    // Only kDone counts as saved.
    return ReplaceFile(path, write) == ReplaceResult::kDone;
}

std::unique_ptr<CRaster> CPasterStore::Load(const std::string& path) {
    m_writing = false;
    CImageStdioFile file(path, "rb");
    if (!file.IsOpen())
        return nullptr;
    uint8_t fixed[kHeaderSize + kInfoBlockSize];
    // A file shorter than the fixed part yields nullptr.
    if (file.Read(fixed, 1, sizeof fixed) != sizeof fixed)
        return nullptr;

    std::vector<uint8_t> shapeData, selectionData, dibData;
    // The blocks are read in the order Save writes them; a file without DIB bytes has no picture
    // and is refused.
    if (!ReadBlock(file, kMaxRegionBytes, shapeData) ||
        !ReadBlock(file, kMaxRegionBytes, selectionData) ||
        !ReadBlock(file, kMaxRasterBytes, dibData) || dibData.empty()) {
        return nullptr;
    }
    auto image = std::make_unique<CRaster>();
    // nothrow makes a failed allocation come back as nullptr instead of throwing; AdoptDib takes
    // ownership of this copy.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[dibData.size()]);
    if (!block)
        return nullptr;
    std::memcpy(block.get(), dibData.data(), dibData.size());
    // The row position and the layout come from the block itself, checked against its size.
    if (!image->AdoptDib(std::move(block), dibData.size()))
        return nullptr;
    // The outlines are the picture's: what lies outside it is cut off.
    const QRect picture(0, 0, image->Width(), image->Height());
    std::optional<QRegion> shape, selection;
    // An empty block means the image has no such region; a block that cannot be decoded fails the
    // whole load.
    if (!shapeData.empty() &&
        !(shape = RegionFromData(shapeData.data(), shapeData.size(), picture))) {
        return nullptr;
    }
    if (!selectionData.empty() &&
        !(selection = RegionFromData(selectionData.data(), selectionData.size(), picture))) {
        return nullptr;
    }
    LoadInfoBlock(fixed + kHeaderSize, image->Info());
    // The resolution is taken from the stored header, not recomputed from the dpi, and
    // SyncHeaderToDib then copies it into the DIB block.
    image->Header().biXPelsPerMeter = le::ReadS32(fixed + 24);
    image->Header().biYPelsPerMeter = le::ReadS32(fixed + 28);
    image->SyncHeaderToDib();
    if (shape)
        image->CombineShape(*shape, CRaster::RGN_COPY);
    // Taken before the selection is installed, so the box checked below is the one from the file.
    const RECT box = image->Info().selectionBox;
    if (selection)
        image->SetSelection(*selection, CRaster::RGN_COPY);
    // The stored box is kept when it lies on the picture (or is the "nothing selected" box
    // the picture's size gives); any other takes the selection's own bounds.
    image->Info().selectionBox = BoxOnPicture(box, picture) ? box : SelectionBoundsOf(*image);
    return image;
}
