#include "editor/app/OpeningLevel.h"

#include <algorithm>

#include "editor/app/DisplayCopy.h"
#include "editor/image/Raster.h"

void COpeningLevel::RowsStarting(const CRaster& picture) {
    m_rows.reset();
    if (picture.IsEmpty() || m_client.isEmpty())
        return;
    // As the view fits it: the zoom that shows all of it, and the level a draw at that size samples.
    const double zoom = std::min(double(m_client.width()) / picture.Width(), double(m_client.height()) / picture.Height());
    const int shownWidth = int(float(picture.Width()) * float(zoom));
    const int level = CDisplayCopy::LevelFor(double(shownWidth) / picture.Width(), picture.Width(), picture.Height());
    if (level <= 0)
        return;  // the full-size copy is made as it is drawn
    auto rows = std::make_unique<CLevelRows>(picture, level);
    if (rows->Image().isNull())
        return;
    m_made.assign(size_t(rows->Image().height()), 0);
    m_pixels = picture.Dib();
    m_width = picture.Width(), m_height = picture.Height();
    m_rows = std::move(rows);
}

void COpeningLevel::RowsReady(const CRaster& picture, int32_t begin, int32_t end) {
    if (!m_rows || m_failed.load(std::memory_order_relaxed))
        return;
    // The level's rows whose blocks lie wholly within the rows given; those across two bands'
    // rows are made at the end.
    const int32_t side = 1 << m_rows->Level();
    const int32_t first = (begin + side - 1) / side;
    const int32_t last = std::min(end / side, int32_t(m_made.size()));
    if (first >= last)
        return;
    if (!m_rows->Make(picture, first, last)) {
        m_failed.store(true);
        return;
    }
    std::fill(m_made.begin() + first, m_made.begin() + last, uint8_t{1});
}

std::vector<QImage> COpeningLevel::TakeLevels(const CRaster& layer) {
    if (!m_rows || m_failed.load() || layer.Dib() != m_pixels || layer.Width() != m_width ||
        layer.Height() != m_height)
        return {};
    for (size_t y = 0; y < m_made.size(); ++y) {
        if (!m_made[y] && !m_rows->Make(layer, int32_t(y), int32_t(y) + 1))
            return {};
    }
    std::vector<QImage> levels(size_t(m_rows->Level()) + 1);
    levels.back() = m_rows->Take();
    m_rows.reset();
    return levels;
}
