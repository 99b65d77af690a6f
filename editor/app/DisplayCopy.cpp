#include "editor/app/DisplayCopy.h"

#include <QPainter>
#include <cmath>

#include "editor/image/LargeBlocks.h"
#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"

QImage ScreenPixels(const CRaster& layer) {
    QImage pixels = layer.MakeBitmap();
    if (pixels.isNull())
        return pixels;
    if (layer.TransparentIndex() < 0)
        return pixels.format() == QImage::Format_RGB32 ? pixels
                                                       : pixels.convertToFormat(QImage::Format_RGB32);
    const RGBQUAD c = layer.TransparentColor();
    const QRgb key = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue) & 0xFFFFFF;
    QImage keyed = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
        }
    }
    return keyed;
}

namespace {

// Each pixel the mean of a 2 x 2 block (premultiplied pixels average correctly too).
QImage Halved(const QImage& source) {
    const int width = std::max(1, source.width() / 2), height = std::max(1, source.height() / 2);
    QImage half = LargeImage(width, height, source.format());
    const int lastX = source.width() - 1, lastY = source.height() - 1;
    ParallelBands(height, width, [&](int32_t begin, int32_t end) {
        for (int y = begin; y < end; ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(2 * y, lastY)));
            const QRgb* b =
                reinterpret_cast<const QRgb*>(source.constScanLine(std::min(2 * y + 1, lastY)));
            QRgb* out = reinterpret_cast<QRgb*>(half.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int x0 = std::min(2 * x, lastX), x1 = std::min(2 * x + 1, lastX);
                const QRgb p[4] = {a[x0], a[x1], b[x0], b[x1]};
                uint32_t sum[4] = {};
                for (QRgb v : p) {
                    sum[0] += qAlpha(v);
                    sum[1] += qRed(v);
                    sum[2] += qGreen(v);
                    sum[3] += qBlue(v);
                }
                out[x] = qRgba(int((sum[1] + 2) / 4), int((sum[2] + 2) / 4), int((sum[3] + 2) / 4),
                               int((sum[0] + 2) / 4));
            }
        }
    });
    return half;
}

}  // namespace

int CDisplayCopy::LevelFor(double zoom, int width, int height) {
    int level = 0;
    while (zoom * std::pow(2.0, level + 1) <= 1.0 && width >> (level + 1) > 0 &&
           height >> (level + 1) > 0)
        ++level;
    return level;
}

std::vector<QImage> CDisplayCopy::MakeLevels(const CRaster& layer, double zoom) {
    std::vector<QImage> levels;
    levels.push_back(ScreenPixels(layer));
    if (levels.front().isNull())
        return levels;
    const int wanted = LevelFor(zoom, levels.front().width(), levels.front().height());
    while (int(levels.size()) <= wanted) levels.push_back(Halved(levels.back()));
    return levels;
}

void CDisplayCopy::Adopt(const CRaster& layer, std::vector<QImage> levels) {
    if (levels.empty())
        return;
    m_levels = std::move(levels);
    m_source = &layer;
    m_sourcePixels = layer.Dib();
}

void CDisplayCopy::Carry(const CRaster& layer) {
    if (!m_source || m_levels.empty())
        return;
    m_source = &layer;
    m_sourcePixels = layer.Dib();
}

void CDisplayCopy::Refresh(const CRaster& layer) {
    if (m_source == &layer && m_sourcePixels == layer.Dib() && !m_levels.empty())
        return;
    m_levels.clear();
    m_levels.push_back(ScreenPixels(layer));
    m_source = &layer;
    m_sourcePixels = layer.Dib();
}

const QImage& CDisplayCopy::Level(int index) {
    while (int(m_levels.size()) <= index) m_levels.push_back(Halved(m_levels.back()));
    return m_levels[size_t(index)];
}

void CDisplayCopy::Draw(QPainter& painter, const CRaster& layer, const QRectF& target,
                        const QRect& visible) {
    if (layer.IsEmpty() || target.width() <= 0 || target.height() <= 0)
        return;
    Refresh(layer);
    if (m_levels.front().isNull())
        return;
    const QRectF shown = target.intersected(QRectF(visible));
    if (shown.isEmpty())
        return;
    const double zoom = target.width() / double(layer.Width());
    const QImage& pixels = Level(LevelFor(zoom, m_levels[0].width(), m_levels[0].height()));
    const double sx = pixels.width() / target.width();
    const double sy = pixels.height() / target.height();
    const QRectF source((shown.x() - target.x()) * sx, (shown.y() - target.y()) * sy,
                        shown.width() * sx, shown.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1.0);
    painter.drawImage(shown, pixels, source);
    painter.restore();
}

size_t CDisplayCopy::MemoryBytes() const {
    size_t bytes = 0;
    for (const QImage& level : m_levels) bytes += size_t(level.sizeInBytes());
    return bytes;
}
