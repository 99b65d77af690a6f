/*
 * Shows a BMP file at its natural size: the constructor loads and checks the bitmap once, and Draw
 * copies where the bitmap and the position overlap, starting from both top-left corners.
 */
#include "albumview/DrawBmp.h"

#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/PictureConversion.h"

#include <algorithm>

namespace {

CDrawObj* MakeDrawBmp() { return new CDrawBmp; }

}  // namespace

const CRuntimeClass CDrawBmp::classCDrawBmp{"CDrawBmp", 0, MakeDrawBmp};

CDrawBmp::CDrawBmp(const RECT& position) : CDrawPicture(position, std::string()) {}

CDrawBmp::CDrawBmp(const std::string& path, const RECT& position) : CDrawPicture(position, path) {
    // A bitmap that does not load is simply not shown; nobody is told.
    CSilentSink silent;
    m_bitmap = LoadBmpFile(path, silent);
    // A bitmap that fails the check is dropped, so HasPicture reports false and Draw returns at
    // once.
    if (!IsDibValid(m_bitmap)) m_bitmap.Reset();
}

void CDrawBmp::Draw(QPainter& dc) {
    if (m_bitmap.IsNull()) return;
    // A 100-pixel-wide position over a 300-pixel-wide bitmap copies only the bitmap's left 100
    // columns.
    const int width = std::min<int>(m_position.right - m_position.left, GetDibWidth(m_bitmap));
    const int height = std::min<int>(m_position.bottom - m_position.top, GetDibHeight(m_bitmap));
    if (width <= 0 || height <= 0) return;
    DrawDib(dc, QRect(m_position.left, m_position.top, width, height), m_bitmap, QRect(0, 0, width, height),
            false);
}
