#include "albumview/DrawTiff.h"

#include "core/image/ImageLimits.h"
#include "core/image/TiffFile.h"
#include "platform/DibSection.h"

#include <QPainter>

#include <algorithm>

namespace {

CDrawObj* MakeDrawTiff() { return new CDrawTiff; }

// Raster values hold red in the lowest byte; the surface wants blue, green, red, filler.
void CopyRasterLine(const uint32_t* source, uint8_t* target, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t value = source[x];
        target[x * 4 + 0] = static_cast<uint8_t>(value >> 16);
        target[x * 4 + 1] = static_cast<uint8_t>(value >> 8);
        target[x * 4 + 2] = static_cast<uint8_t>(value);
        target[x * 4 + 3] = 0xFF;  // opaque, as the surface's own pixels are
    }
}

}  // namespace

const CRuntimeClass CDrawTiff::classCDrawTiff{"CDrawTiff", 0, MakeDrawTiff};

CDrawTiff::CDrawTiff() = default;
CDrawTiff::~CDrawTiff() = default;

CDrawTiff::CDrawTiff(const RECT& position) : CDrawPhoto(position, std::string()) {}

CDrawTiff::CDrawTiff(const std::string& path, const RECT& position) : CDrawPhoto(position, path) {
    Load(path);
    FitAfterLoad(false);
}

CDrawTiff::CDrawTiff(const std::string& path, const RECT& position, int unused)
    : CDrawPhoto(position, path) {
    (void)unused;
    Load(path);
    FitAfterLoad(true);
}

void CDrawTiff::Load(const std::string& path) {
    // Read no larger than the place it is shown in; a TIFF many times that is reduced as read.
    TiffRaster raster;
    if (!ReadTiffRasterForBox(path, raster, static_cast<uint32_t>(std::max<LONG>(m_position.Width(), 0)),
                              static_cast<uint32_t>(std::max<LONG>(m_position.Height(), 0))))
        return;
    m_width = raster.width;
    m_height = raster.height;
    // A size beyond what we ever allocate stands for a raster that could not be had.
    if (!imagelimits::SizeAllowed(m_width, m_height)) return;
    auto surface = std::make_unique<CDibSection>();
    surface->Create(static_cast<int>(m_width), static_cast<int>(m_height), 32);
    if (!surface->IsValid()) return;
    // Rows the library could not read leave the surface black, at its right size.
    if (raster.pixels) {
        for (uint32_t line = 0; line < m_height; ++line) {
            CopyRasterLine(raster.pixels.get() + uint64_t{line} * m_width, surface->Row(static_cast<int>(line)),
                           m_width);
        }
    }
    m_surface = std::move(surface);
}

void CDrawTiff::DrawPicture(QPainter& dc, const RECT& target, bool halftone) const {
    if (!m_surface || target.IsEmpty()) return;
    // Only the picture's own columns: the surface's rows are padded to 4 pixels.
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    dc.drawImage(QRectF(target.left, target.top, target.Width(), target.Height()), m_surface->Image(),
                 QRectF(0, 0, m_width, m_height));
    dc.restore();
}
