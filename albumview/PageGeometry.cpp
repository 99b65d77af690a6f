/*
 * Works out where an album page's parts lie for a client area. Each design measure is scaled by
 * the client width less the frame edge (14 pixels in the book, 10 in the compact layout) over the
 * 994-pixel design width, then rounded half up. The compact layout keeps the book's photo measures
 * but has its own header height. Its page left edge and inside strip use a 499-unit design width
 * instead. Each rectangle depends only on the size and layout passed in.
 */
#include "albumview/PageGeometry.h"

namespace {

constexpr double kDesignWidth = 994.0;
constexpr int kHeaderHeight = 64;
// The compact book: 10-pixel edges, a 36-pixel header, the page's left edge and the inside strip
// on a 499-unit design width.
constexpr int kCompactEdge = 10, kCompactHeader = 36;
constexpr double kCompactDesignWidth = 499.0;

PageGeometry ComputeCompactGeometry(int clientWidth, int clientHeight) {
    const int w = clientWidth - kCompactEdge;
    const auto scaled = [w](int design) { return RoundPageMeasure(w * design / kDesignWidth); };
    PageGeometry g{};
    g.page = RECT{RoundPageMeasure(w * 7.5 / kCompactDesignWidth) + 1, kCompactHeader + 1, w,
                  clientHeight - kCompactEdge};
    const int left = scaled(185);
    const int top = scaled(39) + kCompactHeader;
    int height = scaled(546);
    if (height % 2 != 0)
        ++height;
    g.photo = RECT{left, top, left + scaled(728), top + height};
    g.insideStrip = RECT{g.page.left, g.page.top,
                         g.page.left + RoundPageMeasure(w * 45 / kCompactDesignWidth), g.page.bottom};
    g.header = RECT{0, 0, clientWidth, kCompactHeader};
    return g;
}

}  // namespace

int RoundPageMeasure(double value) { return static_cast<int>(value + 0.5); }

PageGeometry ComputePageGeometry(int clientWidth, int clientHeight, PageLayout layout) {
    if (layout == PageLayout::Compact)
        return ComputeCompactGeometry(clientWidth, clientHeight);
    const int w = clientWidth - 14;
    const auto scaled = [w](int design) { return RoundPageMeasure(w * design / kDesignWidth); };

    PageGeometry g{};
    g.page = RECT{scaled(15) + 1, kHeaderHeight + 1, w, clientHeight - 14};

    const int left = scaled(185);
    const int top = scaled(39) + kHeaderHeight;
    // With clientWidth 1014, w is 1000 and 546 × 1000 / 994 = 549.3 rounds to 549, which is odd,
    // so the photo is 550 high.
    int height = scaled(546);
    // An even height keeps the photo's halves equal for the page turn.
    if (height % 2 != 0)
        ++height;
    g.photo = RECT{left, top, left + scaled(728), top + height};

    g.insideStrip = RECT{g.page.left, g.page.top, g.page.left + scaled(90), g.page.bottom};
    g.header = RECT{0, 0, clientWidth, kHeaderHeight};
    return g;
}
