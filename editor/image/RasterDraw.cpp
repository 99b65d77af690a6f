// Drawing an image onto a surface and the exchange with bitmaps (QImage). A painter stands for
// the device context: it draws into a QImage, a CDibSection's image or a widget.
#include <QPainter>

#include <cstring>

#include "editor/image/LargeBlocks.h"
#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"

namespace {

// RGBQUAD keeps blue first, and qRgb sets the alpha to 0xFF.
QRgb ToQRgb(RGBQUAD c) {
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// The picture as 32-bit pixels; pixels of the transparent colour get alpha 0 when asked.
QImage OpaqueOrKeyed(const CRaster& image, bool keyed) {
    // Only the keyed case needs ARGB32, so that single pixels can be given alpha 0.
    QImage bitmap =
        image.MakeBitmap().convertToFormat(keyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!keyed || bitmap.isNull())
        return bitmap;
    // Masking with 0xFFFFFF compares colour alone, since every ARGB32 pixel here has 0xFF in its
    // top byte: red becomes 0xFF0000 on both sides.
    const QRgb key = ToQRgb(image.TransparentColor()) & 0xFFFFFF;
    for (int y = 0; y < bitmap.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            // A matching pixel becomes 0, which is transparent black.
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
        }
    }
    // The zeroed pixels stay 0 after premultiplying, and the others keep alpha 0xFF, so their
    // colours are unchanged.
    return bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage CRaster::MakeBitmap() const {
    if (!m_dib)
        return {};
    const int32_t width = Width(), height = Height();
    const int bits = BitCount();
    QList<QRgb> table;
    for (uint32_t i = 0; i < ColorsUsed(); ++i) table.append(ToQRgb(PaletteEntry(i)));
    // 24 bits become RGB32 and 1 bit Mono; every other depth becomes Indexed8, one index a byte,
    // which ReadPixelIndex fills.
    QImage bitmap = LargeImage(
        width, height,
        bits == 24 ? QImage::Format_RGB32 : (bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8));
    if (bitmap.isNull())
        return {};
    // The colour table built above is used only below 24 bits.
    if (bits < 24)
        bitmap.setColorTable(table);
    // ParallelBands hands out bands of rows [begin, end). Each band writes only its own scan
    // lines, so the bands need no locking between them.
    ParallelBands(height, width, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            const uint8_t* in = Row(y);
            uint8_t* out = bitmap.scanLine(y);
            if (bits == 24) {
                QRgb* line = reinterpret_cast<QRgb*>(out);
                for (int32_t x = 0; x < width; ++x) {
                    // Source pixels are 3 bytes in blue, green, red order: x = 2 reads bytes 6 to
                    // 8, with red at 8.
                    line[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                }
            } else if (bits == 1) {
                // Width 10 copies (10 + 7) / 8 = 2 bytes a row.
                std::memcpy(out, in, size_t(width + 7) / 8);  // both keep the first pixel in bit 7
            } else {
                for (int32_t x = 0; x < width; ++x) out[x] = ReadPixelIndex(x, y);
            }
        }
    });
    return bitmap;
}

void CRaster::CreateFromBitmap(const QImage* bitmap) {
    // The old contents go first, so a null or empty bitmap leaves this image empty.
    FreeContents();
    if (!bitmap || bitmap->isNull())
        return;
    const QImage::Format format = bitmap->format();
    // MonoLSB counts as 1 bit; converting to Format_Mono below puts the first pixel in bit 7.
    const bool mono = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    const bool indexed = format == QImage::Format_Indexed8 || format == QImage::Format_Grayscale8;
    // Every other format, alpha included, becomes 24 bits through RGB32, and its alpha is dropped.
    const int bits = mono ? 1 : (indexed ? 8 : 24);
    if (!CreateBuffer(bitmap->width(), bitmap->height(), bits, kImageUnknown))
        return;
    const QImage pixels = bitmap->convertToFormat(
        mono ? QImage::Format_Mono : (bits == 8 ? bitmap->format() : QImage::Format_RGB32));
    if (pixels.isNull()) {
        SetLastError(ImagerString(IDS_BITMAP_COPY_FAILED));
        return;
    }
    // Grayscale8 carries no colour table, so the palette is built as gray instead.
    if (format == QImage::Format_Grayscale8) {
        MakeGrayPalette();
    } else if (bits < 24) {
        const QList<QRgb> table = pixels.colorTable();
        // At most ColorsUsed entries are copied, with blue first as RGBQUAD needs.
        for (int i = 0; i < table.size() && uint32_t(i) < ColorsUsed(); ++i) {
            SetPaletteEntry(uint32_t(i), RGBQUAD{BYTE(qBlue(table[i])), BYTE(qGreen(table[i])),
                                                 BYTE(qRed(table[i])), 0});
        }
    }
    const int32_t width = Width();
    for (int32_t y = 0; y < Height(); ++y) {
        const uint8_t* in = pixels.constScanLine(y);
        uint8_t* out = Row(y);
        if (bits == 24) {
            const QRgb* line = reinterpret_cast<const QRgb*>(in);
            for (int32_t x = 0; x < width; ++x) {
                out[3 * x] = BYTE(qBlue(line[x]));
                out[3 * x + 1] = BYTE(qGreen(line[x]));
                out[3 * x + 2] = BYTE(qRed(line[x]));
            }
        } else {
            // A mono row is (width + 7) / 8 bytes and an indexed row is one byte a pixel.
            std::memcpy(out, in, bits == 1 ? size_t(width + 7) / 8 : size_t(width));
        }
    }
}

int CRaster::Draw(QPainter* dc, int x, int y, int width, int height) const {
    // 0 means nothing was drawn; 1 means drawn, or skipped because nothing of it could show.
    if (!m_dib || !dc || width == 0 || height == 0 || !m_info.enabled)
        return 0;
    // A negative size means the picture's own size, while 0 draws nothing.
    if (width < 0)
        width = Width();
    if (height < 0)
        height = Height();
    const QRect target(x, y, width, height);
    const bool keyed = TransparentIndex() >= 0;
    // A keyed picture wholly outside the clip would show nothing, so the conversion is skipped and
    // the call still answers 1.
    if (keyed && dc->hasClipping() && !dc->clipRegion().intersects(target))
        return 1;
    QImage bitmap = OpaqueOrKeyed(*this, keyed);
    if (bitmap.isNull())
        return 0;
    if (width != Width() || height != Height()) {
        // The halftone stretch: every target pixel averages the source pixels it covers.
        bitmap = bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    dc->save();
    // Keyed pixels blend so that the transparent ones leave the surface as it was, while Source
    // overwrites the target outright.
    dc->setCompositionMode(keyed ? QPainter::CompositionMode_SourceOver
                                 : QPainter::CompositionMode_Source);
    dc->drawImage(target.topLeft(), bitmap);
    // save and restore give the caller's painter back its own composition mode.
    dc->restore();
    return 1;
}
