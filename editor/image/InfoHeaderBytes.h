/*
 * Converts between BITMAPINFOHEADER and its 40-byte little-endian form, reading or writing each
 * field at its fixed offset, so neither struct padding nor the host's byte order reaches the
 * bytes.
 */
#pragma once
// BITMAPINFOHEADER in its little-endian file form, field by field.

#include "platform/ByteOrder.h"
#include "platform/wintypes.h"

// `in` must hold at least 40 bytes; width, height and densities are read signed, so a negative
// height (top-down rows) comes through.
inline BITMAPINFOHEADER LoadInfoHeader(const uint8_t* in) {
    BITMAPINFOHEADER h;
    h.biSize = le::Read32(in);
    h.biWidth = le::ReadS32(in + 4);
    h.biHeight = le::ReadS32(in + 8);
    h.biPlanes = le::Read16(in + 12);
    h.biBitCount = le::Read16(in + 14);
    h.biCompression = le::Read32(in + 16);
    h.biSizeImage = le::Read32(in + 20);
    h.biXPelsPerMeter = le::ReadS32(in + 24);
    h.biYPelsPerMeter = le::ReadS32(in + 28);
    h.biClrUsed = le::Read32(in + 32);
    h.biClrImportant = le::Read32(in + 36);
    return h;
}

// Writes exactly 40 bytes; bytes after them are left as they are.
inline void StoreInfoHeader(const BITMAPINFOHEADER& h, uint8_t* out) {
    le::Write32(out, h.biSize);
    le::WriteS32(out + 4, h.biWidth);
    le::WriteS32(out + 8, h.biHeight);
    le::Write16(out + 12, h.biPlanes);
    le::Write16(out + 14, h.biBitCount);
    le::Write32(out + 16, h.biCompression);
    le::Write32(out + 20, h.biSizeImage);
    le::WriteS32(out + 24, h.biXPelsPerMeter);
    le::WriteS32(out + 28, h.biYPelsPerMeter);
    le::Write32(out + 32, h.biClrUsed);
    le::Write32(out + 36, h.biClrImportant);
}
