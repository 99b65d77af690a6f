#include "albumview/PageTurnRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// A frame of the album's size (about 1000 × 700) is drawn on up to this many helper threads
// beside the one that asks for it: with four threads the slowest frame takes a fraction of the
// 8 ms it may, and more would mostly take cores from the rest of the machine.
constexpr int kMaxCurlHelpers = 3;
constexpr int64_t kMinCurlPixelsForHelpers = 200 * 1000;

bool IsCurlFormat(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

}  // namespace

void CPageTurnRenderer::Init() {
    DropAhead();
    shadow = 1;
    shadowWidth = 6;
    shadowPower = 200;
    shadowBottom = 6;
    shadowTop = 9;
    lightArc = 0;
    m_light = 0;
    m_lightLeft = 100;
    m_lightRight = 200;
    m_lightPower = 30;
    m_swing = 0;
}

bool CPageTurnRenderer::Begin(const QImage& screen, const RECT& area, const QImage* page, int swing,
                              const QImage* target, const QRect& source,
                              const QPoint& destination) {
    DropAhead();
    // A swing beyond the largest scaled length cannot come from a flip file; bounding it keeps
    // the shadow rows below from overflowing.
    m_swing = std::clamp(swing, 0, kMaxCurlSwing);
    shadowBottom = m_swing + 6;
    shadowTop = m_swing + 9;
    // Without a page no frame can be drawn, not even of an earlier turn.
    m_page = !page || page->isNull() ? QImage()
             : IsCurlFormat(*page)   ? *page
                                     : page->convertToFormat(QImage::Format_RGB32);
    if (m_page.isNull())
        return false;

    const QRect rect(area.left, area.top, area.Width(), area.Height());
    if (rect.width() <= 0 || rect.height() <= 0) {
        FreeBuffers();
        return false;
    }
    // The capture and the frame are kept from turn to turn and made anew only when the area's
    // size changed (the window was resized): making and first touching some megabytes cost
    // more than drawing a whole frame, so a fresh frame buffer made every turn's first frame
    // its slowest. The frame buffer is made and touched here, before the first frame.
    if (m_background.size() != rect.size()) {
        FreeBuffers();
        m_background = QImage(rect.size(), QImage::Format_RGB32);
        if (m_background.isNull())
            return false;
    }
    if (m_work.size() != rect.size() || !m_work.isDetached()) {
        m_work = QImage(rect.size(), QImage::Format_RGB32);
        if (m_work.isNull()) {
            FreeBuffers();
            return false;
        }
        m_work.fill(Qt::black);
    }
    m_background.fill(Qt::black);
    QPainter painter(&m_background);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), screen, rect);
    if (target && !target->isNull())
        painter.drawImage(destination, *target, source);
    painter.end();
    m_area = area;
    return true;
}

void CPageTurnRenderer::SetLighting(int light, int lightLeft, int lightRight, int lightPower) {
    DropAhead();
    m_light = light;
    m_lightLeft = lightLeft;
    m_lightRight = lightRight;
    m_lightPower = lightPower;
}

const QImage* CPageTurnRenderer::DrawFrame(const RECT& turningPage) {
    if (m_ahead.valid()) {
        const RECT ahead = m_aheadPage;
        const bool drawn = m_ahead.get();
        if (ahead.left == turningPage.left && ahead.right == turningPage.right &&
            ahead.top == turningPage.top && ahead.bottom == turningPage.bottom) {
            if (!drawn)
                return nullptr;
            ++m_takenFromAhead;
            return &m_work;
        }
    }
    return Draw(turningPage) ? &m_work : nullptr;
}

void CPageTurnRenderer::DrawFrameAhead(const RECT& turningPage) {
    DropAhead();
    m_aheadPage = turningPage;
    try {
        m_ahead = std::async(std::launch::async, [this, turningPage] { return Draw(turningPage); });
    } catch (const std::system_error&) {
        m_ahead = {};  // no thread to be had: DrawFrame draws it
    }
}

void CPageTurnRenderer::DropAhead() {
    if (m_ahead.valid())
        m_ahead.get();
}

bool CPageTurnRenderer::Draw(const RECT& turningPage) {
    if (m_background.isNull() || m_page.isNull())
        return false;
    // Begin made the frame buffer, and the frame refills every row of it from the capture.
    // Should a caller have kept a copy of an earlier frame, a buffer of our own is made first.
    if (m_work.size() != m_background.size() || !m_work.isDetached()) {
        m_work = QImage(m_background.size(), QImage::Format_RGB32);
        if (m_work.isNull())
            return false;
    }
    const CurlPixels work(m_work);
    const CurlPixels page = CurlPixels::ReadOnly(m_page);
    // A turning page wider than the page itself is not provided for: it would need columns
    // the page does not have.
    const int turnWidth =
        std::clamp(static_cast<int>(turningPage.Width()), 0, std::min(page.Width(), work.Width()));
    const CurlLight light{m_lightLeft, m_lightRight, m_lightPower, lightArc};
    const CurlShadow shade{shadowWidth, shadowPower, shadowBottom, shadowTop};
    m_frame.Prepare(work, CurlPixels::ReadOnly(m_background), page, turnWidth, m_swing,
                    m_light ? &light : nullptr, shadow ? &shade : nullptr);
    m_workers.Run(m_frame.BandCount(), HelpersFor(m_work),
                  [this](int band) { m_frame.DrawBand(band); });
    return true;
}

int CPageTurnRenderer::HelpersFor(const QImage& frame) const {
    if (m_helpers >= 0)
        return m_helpers;
    // Small frames (the page preview's) take less than waking a thread is worth.
    if (static_cast<int64_t>(frame.width()) * frame.height() < kMinCurlPixelsForHelpers)
        return 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, kMaxCurlHelpers);
}

void CPageTurnRenderer::SetHelperThreads(int helpers) {
    DropAhead();
    m_helpers = std::max(helpers, -1);
}

const QImage* CPageTurnRenderer::Finish(TurnDirection direction) {
    DropAhead();
    if (m_background.isNull())
        return nullptr;
    if (direction == TurnDirection::Backward && !m_page.isNull()) {
        const CurlPixels background(m_background);
        const CurlPixels page = CurlPixels::ReadOnly(m_page);
        const int first = (background.Height() - page.Height()) / 2;
        const size_t bytes = 4 * static_cast<size_t>(std::min(page.Width(), background.Width()));
        for (int r = 0; r < page.Height(); ++r) {
            if (first + r >= 0 && first + r < background.Height())
                std::memcpy(background.Row(first + r), page.Row(r), bytes);
        }
    }
    return &m_background;
}

void CPageTurnRenderer::FreeBuffers() {
    DropAhead();
    m_background = QImage();
    m_work = QImage();
    m_frame.FreeMemory();
    m_workers.Stop();
}
