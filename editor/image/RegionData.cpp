/*
 * Converts between a QRegion and the RGNDATA byte form. RegionToData writes the header and then
 * every rectangle of the region with exclusive right and bottom edges. RegionFromData checks the
 * header's size and type fields and that the rectangle count fits the buffer. It then reads the
 * rectangles, drops the empty ones, clips the rest to the picture's bounds in 64-bit arithmetic,
 * and unites the survivors with a divide-and-conquer merge.
 */
#include "editor/image/RegionData.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include "platform/wintypes.h"

namespace {

constexpr size_t kHeaderSize = sizeof(RGNDATAHEADER);
constexpr size_t kRectSize = sizeof(RECT);

// Unites the rectangles pairwise, so a long list costs n log n rather than n squared.
QRegion Unite(const std::vector<QRect>& rects, size_t first, size_t last) {
    // The range [first, last) is never empty here: RegionFromData calls this only with a non-empty
    // vector, and each split leaves at least one rectangle per half.
    if (last - first == 1)
        return QRegion(rects[first]);
    // For example, five rectangles split into [0, 2) and [2, 5), and those split again until
    // single rectangles remain.
    const size_t middle = first + (last - first) / 2;
    return Unite(rects, first, middle).united(Unite(rects, middle, last));
}

}  // namespace

std::vector<uint8_t> RegionToData(const QRegion& region) {
    const size_t count = static_cast<size_t>(region.rectCount());
    // The buffer is zero-filled and the header is laid out as size, type, count, rectangle bytes
    // and then the bounding box, each field 4 bytes little-endian.
    std::vector<uint8_t> data(kHeaderSize + count * kRectSize, 0);
    const QRect bound = region.boundingRect();
    uint8_t* h = data.data();
    le::Write32(h, kHeaderSize);
    le::Write32(h + 4, RDH_RECTANGLES);
    le::Write32(h + 8, static_cast<uint32_t>(count));
    le::Write32(h + 12, static_cast<uint32_t>(count * kRectSize));
    le::WriteS32(h + 16, bound.left());
    le::WriteS32(h + 20, bound.top());
    // Right and bottom are exclusive: QRect(10, 20, 5, 5) is written as 10, 20, 15, 25.
    le::WriteS32(h + 24, bound.left() + bound.width());
    le::WriteS32(h + 28, bound.top() + bound.height());
    uint8_t* r = h + kHeaderSize;
    // Iterating a QRegion yields its rectangles, the same ones rectCount counted, so the loop
    // fills exactly count * kRectSize bytes.
    for (const QRect& rect : region) {
        le::WriteS32(r, rect.left());
        le::WriteS32(r + 4, rect.top());
        le::WriteS32(r + 8, rect.left() + rect.width());
        le::WriteS32(r + 12, rect.top() + rect.height());
        r += kRectSize;
    }
    return data;
}

std::optional<QRegion> RegionFromData(const uint8_t* data, size_t size, const QRect& bounds) {
    if (!data || size < kHeaderSize)
        return std::nullopt;
    if (le::Read32(data) != kHeaderSize || le::Read32(data + 4) != RDH_RECTANGLES) {
        return std::nullopt;
    }
    // The count is held in 64 bits so count * kRectSize cannot wrap. For example, 48 bytes of data
    // allow one 16-byte rectangle after the 32-byte header.
    const uint64_t count = le::Read32(data + 8);
    if (count * kRectSize > size - kHeaderSize)
        return std::nullopt;
    std::vector<QRect> rects;
    rects.reserve(static_cast<size_t>(count));
    const uint8_t* r = data + kHeaderSize;
    for (uint64_t i = 0; i < count; ++i, r += kRectSize) {
        // The edges are widened to 64 bits so right - left cannot overflow even for edges at the
        // int32 extremes.
        const int64_t left = le::ReadS32(r);
        const int64_t top = le::ReadS32(r + 4);
        const int64_t right = le::ReadS32(r + 8);
        const int64_t bottom = le::ReadS32(r + 12);
        // Empty rectangles add nothing; ones too large for a QRect are not a region we wrote.
        if (right <= left || bottom <= top)
            continue;
        if (right - left > INT32_MAX || bottom - top > INT32_MAX)
            return std::nullopt;
        // Cut to the bounds in 64 bits, before any QRect sums the edges.
        const int64_t x1 = std::max<int64_t>(left, bounds.left());
        const int64_t y1 = std::max<int64_t>(top, bounds.top());
        const int64_t x2 = std::min<int64_t>(right, int64_t{bounds.left()} + bounds.width());
        const int64_t y2 = std::min<int64_t>(bottom, int64_t{bounds.top()} + bounds.height());
        if (x2 <= x1 || y2 <= y1)
            continue;
        rects.emplace_back(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                           static_cast<int>(y2 - y1));
    }
    // A list with no surviving rectangle gives an empty region rather than nothing, since the data
    // itself was valid.
    return rects.empty() ? QRegion() : Unite(rects, 0, rects.size());
}
