#include "platform/DibSection.h"

CDibSection::~CDibSection() { Destroy(); }

void CDibSection::Create(int width, int height, int bitsPerPixel) {
    Destroy();
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return;
    m_width = width;
    m_height = height;
    m_alignedWidth = (width + 3) / 4 * 4;
    m_bitsPerPixel = bitsPerPixel;
    // Byte order blue, green, red (x) as in a DIB: BGR888 at 24 bits, RGB32 is B,G,R,X in memory.
    m_image = QImage(m_alignedWidth, height,
                     bitsPerPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
    if (!m_image.isNull()) m_image.fill(Qt::black);
}

void CDibSection::Destroy() {
    m_image = QImage();
    m_width = m_height = m_alignedWidth = m_bitsPerPixel = 0;
}

uint8_t* CDibSection::Row(int index) {
    if (!IsValid() || index < 0 || index >= m_height) return nullptr;
    return m_image.scanLine(m_height - 1 - index);
}
