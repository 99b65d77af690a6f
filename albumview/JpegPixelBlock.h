#pragma once
// A decoded JPEG photo or album page file held as ready DIB rows (blue, green, red; rows
// padded to a multiple of 4 bytes; bottom row first), so that drawing a page is one stretch
// per picture.

#include "core/image/RgbRows.h"
#include "platform/wintypes.h"

#include <string>
#include <string_view>

class IMessageSink;
class QPainter;
class QSize;

class CJpegPixelBlock {
public:
    // Decodes the file at full size. False (and an empty block) when it cannot be decoded.
    bool Load(const std::string& path, IMessageSink& sink);
    // Decodes the file, at a reduced scale when it is at least twice the box.
    bool LoadForBox(const std::string& path, UINT boxWidth, UINT boxHeight, IMessageSink& sink);
    // As LoadForBox, from the file's bytes in memory (an archive's entry).
    bool LoadBytesForBox(std::string_view bytes, UINT boxWidth, UINT boxHeight, IMessageSink& sink);
    // Decodes the file for a page that may fill the largest screen: reduced only when it is at
    // least twice that.
    bool LoadForScreen(const std::string& path, IMessageSink& sink);
    // The box LoadForScreen decodes for: the largest screen in device pixels. Asked on the
    // user-interface thread; a decode on a worker takes it with LoadForBox.
    static QSize ScreenBox();

    bool IsNull() const { return m_bits == nullptr; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    UINT RowLength() const { return m_rowLength; }
    const uint8_t* Bits() const { return m_bits.get(); }

    // Stretches the whole picture into the target (right and bottom exclusive); smoothly with
    // `halftone`. Nothing for an empty block or target.
    void Draw(QPainter& dc, const RECT& target, bool halftone) const;

private:
    bool TakeRgb(RgbBuffer rgb, UINT width, UINT height);

    RgbBuffer m_bits;
    UINT m_width = 0;
    UINT m_height = 0;
    UINT m_rowLength = 0;
};
