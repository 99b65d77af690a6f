#pragma once
// Regions in the RGNDATA form the paster files keep: a 32-byte RGNDATAHEADER followed by
// the rectangles (left, top, right, bottom as 32-bit little-endian values).

#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

std::vector<uint8_t> RegionToData(const QRegion& region);

// The region the data describes, or nothing when the data is not a rectangle list that fits
// in `size` bytes. Only its part inside `bounds` (the picture it belongs to) is kept: a rectangle
// reaching to the ends of the int range would overflow every later sum of its edges.
std::optional<QRegion> RegionFromData(const uint8_t* data, size_t size, const QRect& bounds);
