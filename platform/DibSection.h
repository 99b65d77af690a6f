#pragma once
// An off-screen drawing surface whose pixels the program also writes directly: the stand-in
// for a memory device context holding a DIB section. The pixels are a QImage that a QPainter
// draws on; rows are reached in the DIB order (row 0 is the bottom line) through Row().
//
// The surface is as wide as asked rounded up to a multiple of 4 pixels, like the DIB section
// it stands for, so callers step rows by RowLength() bytes.

#include <QImage>

#include <cstdint>

class CDibSection {
public:
    CDibSection() = default;
    virtual ~CDibSection();
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // Makes a surface of width × height at 24 or 32 bits a pixel (black). Afterwards IsValid()
    // tells whether the pixels could be had.
    void Create(int width, int height, int bitsPerPixel);
    // Back to the empty surface.
    void Destroy();

    bool IsValid() const { return !m_image.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int AlignedWidth() const { return m_alignedWidth; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    int RowLength() const { return IsValid() ? static_cast<int>(m_image.bytesPerLine()) : 0; }

    // Row `index` in the DIB order (0 = bottom line); pixels as blue, green, red (and an unused
    // fourth byte at 32 bits). Null outside the surface.
    uint8_t* Row(int index);
    // The surface to draw on with a QPainter (top line first).
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    int m_alignedWidth = 0;
    int m_bitsPerPixel = 0;
};
