/*
 * Decodes JPEG files or in-memory bytes into a block of ready rows and draws it. Every loader gets
 * RGB pixels from a JpegFile reader and passes them to TakeRgb, which turns them into padded,
 * bottom-up BGR rows. Draw wraps those rows in a QImage over the stored bytes and stretches it
 * through DrawBottomUpImage.
 */
#include "albumview/JpegPixelBlock.h"

#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>


namespace {

constexpr int kFallbackScreenWidth = 3840;
constexpr int kFallbackScreenHeight = 2160;

}  // namespace

bool CJpegPixelBlock::Load(const std::string& path, IMessageSink& sink) {
    UINT width = 0, height = 0;
    // The reader sets width and height; an empty buffer marks a failed decode.
    RgbBuffer rgb = ReadJpegToRgb(path, width, height, sink);
    return TakeRgb(std::move(rgb), width, height);
}

bool CJpegPixelBlock::LoadForBox(const std::string& path, UINT boxWidth, UINT boxHeight, IMessageSink& sink) {
    UINT width = 0, height = 0;
    RgbBuffer rgb = ReadJpegToRgbScaled(path, width, height, boxWidth, boxHeight, sink);
    return TakeRgb(std::move(rgb), width, height);
}

QSize CJpegPixelBlock::ScreenBox() {
    QSize largest(0, 0);
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size() * screen->devicePixelRatio());
    // Without a screen (no display yet) a page is never shown larger than this.
    if (largest.isEmpty()) largest = QSize(kFallbackScreenWidth, kFallbackScreenHeight);
    return largest;
}

bool CJpegPixelBlock::LoadBytesForBox(std::string_view bytes, UINT boxWidth, UINT boxHeight, IMessageSink& sink) {
    UINT width = 0, height = 0;
    RgbBuffer rgb = ReadJpegBytesToRgbScaled(bytes, width, height, boxWidth, boxHeight, sink);
    return TakeRgb(std::move(rgb), width, height);
}

bool CJpegPixelBlock::LoadForScreen(const std::string& path, IMessageSink& sink) {
    const QSize box = ScreenBox();
    return LoadForBox(path, static_cast<UINT>(box.width()), static_cast<UINT>(box.height()), sink);
}

bool CJpegPixelBlock::TakeRgb(RgbBuffer rgb, UINT width, UINT height) {
    // The block is emptied first, so any failure below leaves an empty block rather than the
    // previous picture.
    m_bits.reset();
    m_width = m_height = m_rowLength = 0;
    if (!rgb || width == 0 || height == 0) return false;
    // The order matters: red and blue are swapped in place, then rows are padded (3 pixels of 3
    // bytes, 9 bytes, become a 12-byte row), then flipped bottom-up.
    SwapRedBlue(rgb.get(), width, height);
    UINT rowLength = 0;
    RgbBuffer rows = MakeDwordAlignedRows(rgb.get(), width, height, rowLength);
    if (!rows) return false;
    FlipRowsVertically(rows.get(), rowLength, height);
    m_bits = std::move(rows);
    m_width = width;
    m_height = height;
    m_rowLength = rowLength;
    return true;
}

void CJpegPixelBlock::Draw(QPainter& dc, const RECT& target, bool halftone) const {
    if (IsNull() || target.IsEmpty()) return;
    // The QImage only views m_bits and does not copy it, so it must not outlive the block; its
    // rows are stored bottom-up, which DrawBottomUpImage undoes.
    const QImage rows(m_bits.get(), static_cast<int>(m_width), static_cast<int>(m_height),
                      static_cast<qsizetype>(m_rowLength), QImage::Format_BGR888);
    DrawBottomUpImage(dc, QRect(target.left, target.top, target.Width(), target.Height()), rows,
                      QRect(0, 0, static_cast<int>(m_width), static_cast<int>(m_height)), halftone);
}
