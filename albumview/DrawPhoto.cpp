/*
 * Draws, places and fits photos for the JPEG and TIFF classes, which supply HasPicture,
 * DrawPicture and the decoded width and height; drawing returns early when no picture was decoded.
 */
#include "albumview/DrawPhoto.h"

#include "albumview/AlbumView.h"
#include "albumview/PictureFit.h"

#include <QPainter>

namespace {

constexpr QRgb kFrameColor = qRgb(192, 192, 192);

// One pixel just outside the rectangle on every side.
void DrawPhotoFrame(QPainter& dc, const RECT& r) {
    // For the rectangle {10, 10, 20, 20} the frame spans 9 to 21 and is made of four 1-pixel
    // strips, each 12 long.
    const int left = r.left - 1, top = r.top - 1, right = r.right + 1, bottom = r.bottom + 1;
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) return;
    const QColor color(kFrameColor);
    dc.fillRect(QRect(left, top, width, 1), color);
    dc.fillRect(QRect(left, bottom - 1, width, 1), color);
    dc.fillRect(QRect(left, top, 1, height), color);
    dc.fillRect(QRect(right - 1, top, 1, height), color);
}

}  // namespace

void CDrawPhoto::Draw(QPainter& dc) {
    if (!HasPicture()) return;
    DrawPicture(dc, m_position, m_bSmooth || m_bFrame);
    if (m_bFrame) DrawPhotoFrame(dc, m_position);
}

// Draws into the given rectangle, always smoothly and without the frame, and leaves m_position
// unchanged.
void CDrawPhoto::DrawAt(QPainter& dc, int left, int top, int right, int bottom) {
    if (!HasPicture()) return;
    DrawPicture(dc, RECT{left, top, right, bottom}, true);
}

void CDrawPhoto::FitToView(const IAlbumView& view) {
    // Fits the decoded size into the view's photo rectangle, filling that rectangle when the view
    // enlarges photos.
    m_position = view.EnlargesPhotos() ? FitPictureFilling(view.GetPhotoRect(), m_width, m_height)
                                       : FitPictureCentred(view.GetPhotoRect(), m_width, m_height);
}

void CDrawPhoto::FitAfterLoad(bool preview) {
    if (preview) {
        m_position = FitPictureAtCorner(m_position, m_width, m_height);
        m_bSmooth = true;
    } else {
        m_position = FitPictureCentred(m_position, m_width, m_height);
    }
}
