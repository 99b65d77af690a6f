#pragma once
// CRaster: the image editor's one raster image. A packed DIB (header, colour table, rows
// bottom-up and 4-byte padded) with an optional alpha channel, a selection region, a shape
// region and an inner image placed at a rectangle with a border. Pixel coordinates are
// top-down: (0, 0) is the top-left pixel, which lives in the last memory row.

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/image/PackedDib.h"
#include "editor/image/RasterInfo.h"
#include "platform/wintypes.h"

class CImageFile;
class IMessageSink;
class QPainter;
class IRowsWatcher;

// Largest DIB block or work buffer an image may have; sizes read from files are checked
// against it before anything is allocated.
constexpr uint64_t kMaxRasterBytes = uint64_t{1} << 30;
constexpr int32_t kMaxRasterSide = 65535;

// What a cut or cleared selection leaves behind.
constexpr RGBQUAD kWhitePixel{255, 255, 255, 0};

// gray(a) - gray(b), gray = (117 blue + 601 green + 306 red) >> 10.
int CompareGray(RGBQUAD a, RGBQUAD b);

class CRaster {
public:
    // GDI region combine modes.
    enum RegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

    CRaster();
    CRaster(const std::string& path, int32_t type);
    CRaster(int32_t width, int32_t height, int bits, int32_t type);
    CRaster(const CRaster& source, bool copyPixels, bool copySelection);
    CRaster(const CRaster&) = delete;
    CRaster& operator=(const CRaster&) = delete;
    virtual ~CRaster();

    // --- construction and ownership ---
    void ResetFields(int32_t type);
    // Allocates a white (true colour) or all-index-bits-set (palette) picture. Bit counts are
    // normalised to 1, 4, 8 or 24. Answers the DIB block, or nullptr (image left empty).
    uint8_t* CreateBuffer(int32_t width, int32_t height, int bits, int32_t type);
    // As CreateBuffer, for a decoder that writes every pixel: only the rows' padding is set
    // (to 0); the pixels hold whatever the memory held, which saves a pass over the picture.
    uint8_t* CreateBufferToOverwrite(int32_t width, int32_t height, int bits, int32_t type);
    void FreeContents();
    void CopyFrom(const CRaster& source, bool copyPixels, bool copySelection);
    // A full copy (as CopyFrom with pixels and selection) that keeps this image's own memory
    // when it already has the source's layout, so no fresh pages are touched. False when the
    // copy could not be made.
    bool CopyReusing(const CRaster& source);
    void TakeOver(CRaster& source);
    void ShareBuffers(const CRaster& source);
    void CopyInfoBlock(const CRaster& source);

    // --- layout ---
    bool IsEmpty() const { return m_dib == nullptr; }
    int32_t Width() const { return m_header.biWidth; }
    int32_t Height() const { return m_header.biHeight; }
    int BitCount() const { return m_header.biBitCount; }
    uint32_t ColorsUsed() const { return m_header.biClrUsed; }
    uint32_t RowLength() const { return m_rowLength; }
    const BITMAPINFOHEADER& Header() const { return m_header; }
    BITMAPINFOHEADER& Header() { return m_header; }
    uint8_t* Dib() { return m_dib; }
    const uint8_t* Dib() const { return m_dib; }
    // Header copy + colour table + rows.
    size_t DibSize() const;
    size_t ImageSize() const { return size_t{m_rowLength} * static_cast<uint32_t>(Height()); }
    // First pixel row in memory (the bottom row of the picture).
    uint8_t* Bits() { return m_dib ? m_dib + m_pixelOffset : nullptr; }
    const uint8_t* Bits() const { return m_dib ? m_dib + m_pixelOffset : nullptr; }
    uint32_t PixelOffset() const { return m_pixelOffset; }
    // The memory row that holds picture row y (top-down); y must be inside.
    uint8_t* Row(int32_t y) { return Bits() + size_t(Height() - 1 - y) * m_rowLength; }
    const uint8_t* Row(int32_t y) const { return Bits() + size_t(Height() - 1 - y) * m_rowLength; }
    RGBQUAD* Palette() { return m_dib ? reinterpret_cast<RGBQUAD*>(m_dib + 40) : nullptr; }
    const RGBQUAD* Palette() const {
        return m_dib ? reinterpret_cast<const RGBQUAD*>(m_dib + 40) : nullptr;
    }
    // Writes the header into the DIB block's copy of it.
    void SyncHeaderToDib();
    // Installs a DIB block read from elsewhere (header copy, colour table, rows): the header is
    // taken from the block and checked against its size. False leaves the image empty.
    bool AdoptDib(std::unique_ptr<uint8_t[]> block, size_t size);

    // --- info block ---
    RasterInfo& Info() { return m_info; }
    const RasterInfo& Info() const { return m_info; }
    int32_t Type() const { return m_info.type; }
    void SetType(int32_t type) { m_info.type = type; }
    std::string LastError() const { return m_info.LastError(); }
    void SetLastError(std::string_view text) { m_info.SetLastError(text); }
    int32_t TransparentIndex() const { return m_info.transparentIndex; }
    void SetTransparentIndex(int32_t index) { m_info.transparentIndex = index; }
    RGBQUAD BackgroundColor() const { return m_info.background; }
    void SetBackgroundColor(RGBQUAD c) { m_info.background = c; }
    int32_t HorizontalDpi() const { return m_info.dpiX; }
    int32_t VerticalDpi() const { return m_info.dpiY; }
    void SetHorizontalDpi(int32_t dpi);
    void SetVerticalDpi(int32_t dpi);
    // Progress 0..100 and the cancel flag are shared with the thread that runs an effect.
    int32_t Progress() const { return m_info.progress.load(std::memory_order_relaxed); }
    void SetProgress(int32_t value) { m_info.progress.store(value, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_info.cancel.load(std::memory_order_relaxed) != 0; }
    void SetCancel(bool cancel) { m_info.cancel.store(cancel ? 1 : 0, std::memory_order_relaxed); }
    const CRaster* SharingOwner() const { return m_sharingOwner; }

    // --- pixels, palette and resolution ---
    bool IsInside(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < Width() && y < Height();
    }
    BYTE ReadPixelIndex(int32_t x, int32_t y) const;
    void WritePixelIndex(int32_t x, int32_t y, BYTE index);
    RGBQUAD ReadPixel(int32_t x, int32_t y) const;
    void WritePixel(int32_t x, int32_t y, RGBQUAD colour, bool withAlpha);
    BYTE NearestPaletteIndex(RGBQUAD colour);
    RGBQUAD PaletteEntry(uint32_t index) const;
    void SetPaletteEntry(uint32_t index, RGBQUAD colour);
    void LoadPalette(const RGBQUAD* entries, uint32_t count);
    void LoadPaletteChannels(uint32_t count, const BYTE* red, const BYTE* green, const BYTE* blue);
    void MakeGrayPalette();
    bool HasGrayPalette() const;
    RGBQUAD TransparentColor() const;
    void SwapRedBlue(uint8_t* row, size_t length) const;
    // Widens 16- or 32-bit rows (bottom-up, like the pixel rows) into the 24-bit pixel rows;
    // runs backwards, so the source may be the image's own pixel area. Each channel is scaled
    // by its own mask's width; 32-bit rows with all masks 0 are taken as blue, green, red bytes.
    void ExpandBitfields(const uint8_t* source, DWORD redMask, DWORD greenMask, DWORD blueMask,
                         int bits);
    void FillBytes(BYTE value);
    static bool ColorsEqual(RGBQUAD a, RGBQUAD b) {
        return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed;
    }

    // --- alpha channel (width x height bytes, rows bottom-up, no padding) ---
    bool HasAlpha() const { return m_alpha != nullptr; }
    uint8_t* Alpha() { return m_alpha; }
    const uint8_t* Alpha() const { return m_alpha; }
    bool CreateAlpha();
    void DeleteAlpha();
    void ClearAlpha();
    void SetAlphaAt(int32_t x, int32_t y, BYTE value);
    BYTE AlphaAt(int32_t x, int32_t y) const;
    bool FlipAlpha();
    bool MirrorAlpha();
    bool AlphaToImage(CRaster* target) const;

    // --- selection and shape regions ---
    const QRegion* Selection() const { return m_selection ? &*m_selection : nullptr; }
    const QRegion* Shape() const { return m_shape ? &*m_shape : nullptr; }
    bool SetSelection(const QRegion& region, int mode);
    bool CombineShape(const QRegion& region, int mode);
    void DeleteSelection();
    void DeleteShape() { m_shape.reset(); }
    void SelectAll();
    void ResetShape();
    bool InSelection(int32_t x, int32_t y) const;
    bool InShape(int32_t x, int32_t y) const;
    void SelectionBox(RECT& box) const;
    void MoveSelectionTo(int32_t x, int32_t y);

    // --- picture operations ---
    bool PasteFloating(const CRaster* floating);
    void CopySelectionFrom(const CRaster& source);
    void FillSelection(RGBQUAD colour);
    void FillOutsideSelection(RGBQUAD colour);
    bool RecolorForeground(COLORREF colour);
    void FloodFill(RGBQUAD colour, int32_t x, int32_t y);

    // --- orientation (used by the decoders; the regions and alpha follow the pixels) ---
    bool FlipVertical();
    bool MirrorHorizontal();
    bool TurnClockwise(CRaster* destination = nullptr);
    bool TurnCounterClockwise(CRaster* destination = nullptr);
    // New regions with each rectangle mirrored within / flipped within the rectangle's size.
    static std::optional<QRegion> MirrorRegion(const QRegion* region, const RECT& rect);
    static std::optional<QRegion> FlipRegion(const QRegion* region, const RECT& rect);
    // Stands the picture upright by the TIFF/EXIF orientation tag (1 = as stored, 2-8 = the
    // mirrored and turned layouts); other values change nothing.
    void ApplyOrientation(int orientation);

    // --- colour and tone (ColorOps.cpp); the conversions pack three bytes into red, green, blue
    // (HSL: H, S, L; YUV: Y, U, V; YIQ: Y, I, Q; XYZ: X, Y, Z), fourth byte 0 ---
    bool ToGrayScale();
    bool Negate();
    bool AdjustBrightnessContrast(int brightness, int contrast);
    bool ShiftRgb(int redShift, int greenShift, int blueShift);
    bool ApplyGamma(float gamma);
    bool Solarize(int level);
    bool ShiftHueSaturation(BYTE hueShift, int saturation);
    static RGBQUAD RgbToHsl(RGBQUAD colour);
    static RGBQUAD HslToRgb(RGBQUAD hsl);
    static float HueToRgb(float m1, float m2, float hue);
    static RGBQUAD RgbToYuv(RGBQUAD colour);
    static RGBQUAD YuvToRgb(RGBQUAD yuv);
    static RGBQUAD RgbToYiq(RGBQUAD colour);
    static RGBQUAD YiqToRgb(RGBQUAD yiq);
    static RGBQUAD RgbToXyz(RGBQUAD colour);
    static RGBQUAD XyzToRgb(RGBQUAD xyz);

    // --- filters (KernelFilter.cpp, NoiseFilter.cpp, RedEye.cpp, MixFilter.cpp, Repair.cpp) ---
    bool ApplyKernel(const int32_t* kernel, int size, int divisor, int offset);
    bool AddNoise(int level, int channelMask);
    bool RemoveRedEye(int strength);
    void MixWith(const CRaster* second, int amount);
    // Colour spaces of Repair and CombineChannels.
    enum ColourSpace : int { kSpaceHsl = 1, kSpaceYuv = 2, kSpaceYiq = 3, kSpaceXyz = 4 };
    bool Repair(float radius, int iterations, int colourSpace);
    bool SplitRgbChannels(CRaster* first, CRaster* second, CRaster* third) const;
    bool SplitYuvChannels(CRaster* first, CRaster* second, CRaster* third) const;
    bool SplitYiqChannels(CRaster* first, CRaster* second, CRaster* third) const;
    bool SplitXyzChannels(CRaster* first, CRaster* second, CRaster* third) const;
    bool SplitHslChannels(CRaster* first, CRaster* second, CRaster* third) const;
    bool CombineChannels(const CRaster* first, const CRaster* second, const CRaster* third,
                         const CRaster* alpha, int colourSpace);
    static bool SmoothChannel(CRaster* channel, float radius);

    // --- rotation and region scaling (Rotate.cpp, Resample.cpp) ---
    bool Rotate(float angle);
    bool RotateSelection(float angle);
    // Scales the region's rectangles by the factors; false without a region.
    static bool StretchRegion(QRegion* region, float fx, float fy);

    // --- inner image, drawing and exchange (InnerImage.cpp, RasterDraw.cpp, GlobalDib.cpp) ---
    bool PlacePhoto(std::unique_ptr<CRaster> photo);
    bool MergeInnerImage();
    std::optional<QRegion> InnerImageRegion(float sx, float sy, bool withBorder) const;
    // The outline of an image placed on a page (its shape stretched to its placement, grown by
    // its border when asked), scaled by the factors; nothing without a shape.
    static std::optional<QRegion> PlacedShapeRegion(const CRaster& placed, float sx, float sy,
                                                    bool withBorder);
    // Draws into the painter's device (a QImage, a CDibSection's image, a widget); a negative
    // width or height stands for the image's own. 1 when done, 0 when nothing could be drawn.
    int Draw(QPainter* dc, int x, int y, int width, int height) const;
    // The packed DIB (header, colour table, rows) for the clipboard; null without pixels.
    PackedDib CopyToGlobal() const;
    // Rebuilds the image from another program's packed DIB, never reading past `size` bytes.
    bool CreateFromGlobal(const uint8_t* block, size_t size);
    // The picture as an upright 32-bit bitmap; null without pixels.
    QImage MakeBitmap() const;
    void CreateFromBitmap(const QImage* bitmap);

    // --- inner image, placement and border ---
    CRaster* InnerImage() { return m_inner.get(); }
    const CRaster* InnerImage() const { return m_inner.get(); }
    void SetInnerImage(std::unique_ptr<CRaster> inner) { m_inner = std::move(inner); }
    std::unique_ptr<CRaster> ReleaseInnerImage() { return std::move(m_inner); }
    const RECT& Placement() const { return m_placement; }
    void SetPlacement(const RECT& rect) { m_placement = rect; }
    int32_t BorderWidth() const { return m_borderWidth; }
    COLORREF BorderColor() const { return m_borderColor; }
    void SetBorder(int32_t width, COLORREF colour) {
        m_borderWidth = width;
        m_borderColor = colour;
    }

    // --- files ---
    // The most pixels a decode into this image may make; 0 leaves only the fixed caps. Every
    // decoder asks AdmitsSize with the size its file declares as soon as it has read it, before
    // it allocates anything: a size beyond the limit or longer or wider than kMaxRasterSide ends
    // the whole load (no other decoder is tried) and stays in RefusedSize, for the words that say
    // why.
    void SetPixelLimit(uint64_t pixels) { m_pixelLimit = pixels; }
    uint64_t PixelLimit() const { return m_pixelLimit; }
    bool AdmitsSize(uint64_t width, uint64_t height);
    // The most memory a decode into this image may hold at once, the picture and everything the
    // decoder keeps beside it; 0 sets no such limit. A decoder whose working memory depends on
    // the file's layout asks AdmitsDecode with its count before it reads any pixel.
    void SetMemoryLimit(uint64_t bytes) { m_memoryLimit = bytes; }
    uint64_t MemoryLimit() const { return m_memoryLimit; }
    // Who is told of the rows a decode into this image finishes; null (the default) tells no
    // one. A decoder that cannot say when its rows are final (a turn or flip after) never calls.
    void SetRowsWatcher(IRowsWatcher* watcher) { m_rowsWatcher = watcher; }
    IRowsWatcher* RowsWatcher() const { return m_rowsWatcher; }
    bool AdmitsDecode(uint64_t width, uint64_t height, uint64_t heldBytes);
    struct DeclaredSize {
        uint64_t width = 0, height = 0;
        uint64_t heldBytes = 0;  // what its decode would hold, when that was what refused it
        uint64_t longestSide = uint64_t(kMaxRasterSide);  // the most pixels a side the decoder takes
    };
    const std::optional<DeclaredSize>& RefusedSize() const { return m_refusedSize; }
    // Ends the load for that size as AdmitsSize does: a decoder whose library takes fewer pixels
    // a side than kMaxRasterSide refuses a longer picture with the side it takes.
    void RefuseSize(const DeclaredSize& size);
    // A decoder that finds a sound picture of a kind it cannot draw says so here, its reason in
    // LastError: the load ends (no other decoder is tried) and the words for the user say what
    // the picture is, never that it is damaged.
    void RefuseKind() { m_refusedKind = true; }
    bool RefusedKind() const { return m_refusedKind; }
    bool LoadFile(const std::string& path, int32_t type);
    bool DecodeFromStdio(FILE* stream, int32_t type);
    bool Decode(CImageFile& file, int32_t type);
    bool Encode(CImageFile& file, int32_t type);
    bool EncodeToStdio(FILE* stream, int32_t type);
    // Saves under `path` without ever destroying the file there: the picture is written beside
    // it and renamed over it once complete, keeping the old file's description trailer. When
    // the target cannot be written, "Access to <path> was denied." goes to `notices`.
    bool SaveImageFile(const std::string& path, int32_t type, IMessageSink* notices = nullptr);
    // The EXIF block (APP1 body from "Exif") of the photo this picture was read from: saved
    // again, brought up to date, when the picture is written as a JPEG. Travels with the
    // picture's attributes through copies and edits.
    const std::shared_ptr<const std::string>& ExifBlock() const { return m_exifBlock; }
    void SetExifBlock(std::shared_ptr<const std::string> block) { m_exifBlock = std::move(block); }

private:
    uint8_t* MakeBuffer(int32_t width, int32_t height, int bits, int32_t type, bool white);
    // Drops every pointer and region without freeing: the owner has freed or handed them on.
    void ForgetContents();
    bool CombineRegion(std::optional<QRegion>& target, const QRegion& region, int mode);
    void ReplaceBy(CRaster& result);
    template <typename MapToSource>
    bool BuildTurned(int32_t newWidth, int32_t newHeight, MapToSource map, CRaster* destination);

    uint8_t* m_dib = nullptr;
    uint8_t* m_alpha = nullptr;
    BITMAPINFOHEADER m_header{};
    RasterInfo m_info;
    uint32_t m_rowLength = 0;
    uint32_t m_pixelOffset = 0;
    const CRaster* m_sharingOwner = nullptr;  // set while this image views another's buffers
    std::optional<QRegion> m_shape;
    std::optional<QRegion> m_selection;
    std::unique_ptr<CRaster> m_inner;
    RECT m_placement{};
    int32_t m_borderWidth = 0;
    COLORREF m_borderColor = 0;
    std::shared_ptr<const std::string> m_exifBlock;
    uint64_t m_pixelLimit = 0;
    uint64_t m_memoryLimit = 0;
    IRowsWatcher* m_rowsWatcher = nullptr;
    std::optional<DeclaredSize> m_refusedSize;
    bool m_refusedKind = false;
};
