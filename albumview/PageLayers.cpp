#include "albumview/PageLayers.h"

#include "albumview/PageGeometry.h"
#include "core/image/DibHelpers.h"
#include "core/image/DibPainters.h"
#include "core/ui/SkinWords.h"

#include <QPainter>

#include <cstdlib>

namespace {

constexpr int kHeaderPictureWidth = 1008;
constexpr int kHeaderRightPart = 110;  // the header's right end, kept whole at every width

bool Usable(const PackedDib* dib) { return dib && IsDibValid(*dib); }

// The header picture's left part runs under the frame's key columns, so it is taken from where
// the skin leaves it showing; its right end always keeps the picture's last 110 columns.
void DrawHeader(QPainter& painter, int clientWidth, const PackedDib& header, int skinLeft,
                PageLayout layout) {
    const RECT band = ComputePageGeometry(clientWidth, 0, layout).header;
    const int height = band.bottom - band.top;
    if (layout == PageLayout::Compact) {
        // The compact header is one piece, as wide as the window.
        DrawDib(painter, QRect(0, 0, clientWidth, height), header, QRect(10 - skinLeft, 0, clientWidth, height),
                false);
        return;
    }
    const int leftWidth = clientWidth - kHeaderRightPart;
    if (leftWidth > 0)
        DrawDib(painter, QRect(0, 0, leftWidth, height), header,
                QRect(10 - skinLeft, 0, leftWidth, height), false);
    DrawDib(painter, QRect(leftWidth, 0, kHeaderRightPart, height), header,
            QRect(kHeaderPictureWidth - kHeaderRightPart, 0, kHeaderRightPart, height), false);
}

}  // namespace

void DrawPageLayers(QPainter& painter, int clientWidth, int clientHeight,
                    const PageLayerPictures& pictures, bool photoPage) {
    const PageGeometry geometry = ComputePageGeometry(clientWidth, clientHeight, pictures.layout);
    if (Usable(pictures.frameSkin))
        DrawDibAt(painter, *pictures.frameSkin, 0, 0);
    const COLORREF c = pictures.pageColor;
    painter.fillRect(ToQRect(geometry.page), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    if (Usable(pictures.header)) {
        DrawHeader(painter, clientWidth, *pictures.header, pictures.skinLeft, pictures.layout);
        // Over the band's left part, where the picture's column 10 - skinLeft is at x 0.
        if (pictures.headerCaption)
            DrawAlbumHeaderCaption(painter, QPointF(pictures.skinLeft - 10, 0));
    }
    if (photoPage && Usable(pictures.insideStrip)) {
        const PackedDib& strip = *pictures.insideStrip;
        DrawDib(painter, ToQRect(geometry.insideStrip), strip,
                QRect(0, 0, GetDibWidth(strip), std::abs(GetDibHeight(strip))), true);
    }
}
