#pragma once
// COpeningLevel: the level a view fitted to its window shows of a picture being opened, made by
// the decoder's threads band by band as the rows are finished, while they are still in the
// cache. The first paint then reads none of the picture's rows.

#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

#include "editor/app/ScreenLevel.h"
#include "editor/image/RowsWatcher.h"

class COpeningLevel final : public IRowsWatcher {
public:
    // For a view whose client area is `client` (empty: no level is made).
    explicit COpeningLevel(QSize client) : m_client(client) {}

    void RowsStarting(const CRaster& picture) override;
    void RowsReady(const CRaster& picture, int32_t begin, int32_t end) override;

    // The levels for CDisplayCopy::Adopt when they were made for `layer` (the opened picture,
    // its pixels where they were decoded): the rows no band held whole are made now. Empty when
    // none were made for it.
    std::vector<QImage> TakeLevels(const CRaster& layer);

private:
    QSize m_client;
    std::unique_ptr<CLevelRows> m_rows;
    const void* m_pixels = nullptr;
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_made;  // for each row of the level, whether a band made it
    std::atomic<bool> m_failed{false};
};
