#include "editor/app/DisplayCopy.h"

#include <QPainter>
#include <cmath>

#include "editor/image/LargeBlocks.h"
#include "editor/image/Raster.h"
#include "editor/app/ScreenLevel.h"

namespace {

// Each pixel the mean of a 2 x 2 block (premultiplied pixels average correctly too). Made on
// the calling thread: a level halved from the next larger one reads at most a quarter of the
// picture, a few milliseconds of work, and a paint that waited for helper threads would wait
// for the slowest of them on a busy machine.
QImage Halved(const QImage& source) {
    const int width = std::max(1, source.width() / 2), height = std::max(1, source.height() / 2);
    QImage half = LargeImage(width, height, source.format());
    if (half.isNull())
        return half;
    const int lastX = source.width() - 1, lastY = source.height() - 1;
    for (int y = 0; y < height; ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(2 * y, lastY)));
        const QRgb* b = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(2 * y + 1, lastY)));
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
            out[x] = qRgba(int((sum[1] + 2) / 4), int((sum[2] + 2) / 4), int((sum[3] + 2) / 4), int((sum[0] + 2) / 4));
        }
    }
    return half;
}

}  // namespace

bool CDisplayCopy::IsLarge(const CRaster& layer) {
    return int64_t{layer.Width()} * layer.Height() >= kLargeLayerPixels;
}

int CDisplayCopy::LevelFor(double zoom, int width, int height) {
    int level = 0;
    while (zoom * std::pow(2.0, level + 1) <= 1.0 && width >> (level + 1) > 0 &&
           height >> (level + 1) > 0)
        ++level;
    return level;
}

std::vector<QImage> CDisplayCopy::MakeLevels(const CRaster& layer, double zoom) {
    if (layer.IsEmpty())
        return {};
    std::vector<QImage> levels(size_t(LevelFor(zoom, layer.Width(), layer.Height())) + 1);
    levels.back() = ScreenLevel(layer, int(levels.size()) - 1);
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
    if (!m_source)
        return;
    m_source = &layer;
    m_sourcePixels = layer.Dib();
}

void CDisplayCopy::Refresh(const CRaster& layer) {
    if (m_source == &layer && m_sourcePixels == layer.Dib())
        return;
    m_levels.clear();
    m_source = &layer;
    m_sourcePixels = layer.Dib();
}

bool CDisplayCopy::Made(int index) const {
    return int(m_levels.size()) > index && !m_levels[size_t(index)].isNull();
}

const QImage& CDisplayCopy::Level(int index) {
    if (int(m_levels.size()) <= index)
        m_levels.resize(size_t(index) + 1);
    if (!m_levels[size_t(index)].isNull() || !m_source)
        return m_levels[size_t(index)];
    // A smaller level is halved down from the nearest larger one at hand, else made from the
    // rows.
    int larger = index - 1;
    while (larger >= 0 && m_levels[size_t(larger)].isNull()) --larger;
    if (larger < 0) {
        // Helpers only for a large layer: waiting for threads that a busy machine starts late
        // costs a small one more than its rows.
        m_levels[size_t(index)] = ScreenLevel(*m_source, index, IsLarge(*m_source));
        return m_levels[size_t(index)];
    }
    for (int k = larger + 1; k <= index; ++k) {
        if (m_levels[size_t(k)].isNull())
            m_levels[size_t(k)] = Halved(m_levels[size_t(k) - 1]);
    }
    return m_levels[size_t(index)];
}

const QImage* CDisplayCopy::NearestMade(int index) const {
    for (int k = std::min(index, int(m_levels.size()) - 1); k >= 0; --k) {
        if (!m_levels[size_t(k)].isNull())
            return &m_levels[size_t(k)];
    }
    for (int k = index + 1; k < int(m_levels.size()); ++k) {
        if (!m_levels[size_t(k)].isNull())
            return &m_levels[size_t(k)];
    }
    return nullptr;
}

std::optional<CDisplayCopy::LargeLevel> CDisplayCopy::LargeLevelToMake(const CRaster& layer, int drawnWidth) {
    if (layer.IsEmpty() || drawnWidth <= 0)
        return std::nullopt;
    Refresh(layer);
    const int index = LevelFor(double(drawnWidth) / layer.Width(), layer.Width(), layer.Height());
    if (index == 0 || Made(index))
        return std::nullopt;  // at index 0 the part shown is converted at each paint
    int larger = index - 1;
    while (larger >= 0 && !Made(larger)) --larger;
    if (larger < 0)
        return IsLarge(layer) ? std::optional<LargeLevel>(LargeLevel{index, -1, {}}) : std::nullopt;
    const QImage& source = m_levels[size_t(larger)];
    if (int64_t{source.width()} * source.height() < kLargeLayerPixels)
        return std::nullopt;
    return LargeLevel{index, larger, source};
}

QImage CDisplayCopy::MakeLevel(const CRaster& layer, const LargeLevel& level) {
    if (level.from < 0)
        return ScreenLevel(layer, level.index);
    QImage made = level.source;
    for (int k = level.from; k < level.index && !made.isNull(); ++k) made = Halved(made);
    return made;
}

void CDisplayCopy::Provide(const CRaster& layer, int index, QImage level) {
    if (level.isNull() || index < 0 || m_source != &layer || m_sourcePixels != layer.Dib())
        return;
    if (int(m_levels.size()) <= index)
        m_levels.resize(size_t(index) + 1);
    m_levels[size_t(index)] = std::move(level);
}

void CDisplayCopy::Draw(QPainter& painter, const CRaster& layer, const QRectF& target,
                        const QRect& visible) {
    if (layer.IsEmpty() || target.width() <= 0 || target.height() <= 0)
        return;
    Refresh(layer);
    const QRectF shown = target.intersected(QRectF(visible));
    if (shown.isEmpty())
        return;
    const double zoom = target.width() / double(layer.Width());
    const int index = LevelFor(zoom, layer.Width(), layer.Height());
    const QImage* pixels = nullptr;
    QImage part;
    QPointF partAt;
    if (index == 0 && !Made(0)) {
        // Closer than half size only the part shown is converted, at each paint: a full-size
        // copy of a large picture takes longer than a frame and as much memory again.
        const double sx = layer.Width() / target.width(), sy = layer.Height() / target.height();
        const QRect needed = QRectF((shown.x() - target.x()) * sx, (shown.y() - target.y()) * sy,
                                    shown.width() * sx, shown.height() * sy)
                                 .toAlignedRect()
                                 .adjusted(-1, -1, 1, 1);  // the pixels a smooth draw reads beside its edge
        m_partWarmUp.reset();
        part = ScreenPart(layer, needed, &m_partBuffer);
        partAt = QPointF(needed.intersected(QRect(0, 0, layer.Width(), layer.Height())).topLeft());
        pixels = &part;
    } else if (m_standIn && !Made(index)) {
        // Until the worker's level comes: the nearest level at hand, or nothing new drawn.
        pixels = NearestMade(index);
        if (!pixels)
            return;
    } else {
        pixels = &Level(index);
    }
    if (pixels->isNull())
        return;
    // The level's scale to the target, measured on the whole level (a part is of level 0).
    const double levelWidth = pixels == &part ? layer.Width() : pixels->width();
    const double levelHeight = pixels == &part ? layer.Height() : pixels->height();
    const double sx = levelWidth / target.width();
    const double sy = levelHeight / target.height();
    const QRectF source((shown.x() - target.x()) * sx - partAt.x(), (shown.y() - target.y()) * sy - partAt.y(),
                        shown.width() * sx, shown.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1.0);
    painter.drawImage(shown, *pixels, source);
    painter.restore();
}

void CDisplayCopy::ReservePart(QSize size) {
    if (size.isEmpty() || (m_partBuffer.width() >= size.width() && m_partBuffer.height() >= size.height()))
        return;
    // Any layer's screen pixels take 32 bits: the part of a see-through one reuses it as it is.
    m_partWarmUp.reset();
    m_partBuffer = QImage(size.expandedTo(m_partBuffer.size()), QImage::Format_RGB32);
    m_partWarmUp = std::make_unique<CPageWarmUp>(m_partBuffer.constBits(), size_t(m_partBuffer.sizeInBytes()));
}

bool CDisplayCopy::ReadyFor(const CRaster& layer, double zoom) const {
    if (m_source != &layer || m_sourcePixels != layer.Dib())
        return false;
    const int index = LevelFor(zoom, layer.Width(), layer.Height());
    return index == 0 || Made(index);
}

size_t CDisplayCopy::MemoryBytes() const {
    size_t bytes = 0;
    for (const QImage& level : m_levels) bytes += size_t(level.sizeInBytes());
    return bytes;
}
