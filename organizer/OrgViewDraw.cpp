// Painting the organizer: the frame's skin, the album page colour and its inside-page strip
// behind the controls, the labels, the preview boxes and the edges around the tree and list.

#include "organizer/OrgView.h"

#include "albumview/PageGeometry.h"
#include "core/formats/SkinArchive.h"
#include "core/image/DibPainters.h"
#include "organizer/DirTree.h"
#include "organizer/OrgLayout.h"

#include <QPainter>

namespace {

QColor FromColorRef(COLORREF color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

constexpr QRect kStripSource(0, 0, 60, 622);

}  // namespace

void COrgView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int W = width(), H = height();
    if (const PackedDib* skin = m_host.FrameSkin(); skin && !skin->IsNull())
        DrawDibAt(painter, *skin, 0, 0);
    else
        painter.fillRect(rect(), QColor(0xF5, 0xEF, 0xDC));
    // Until the controls are made the cover lies over the page: the skin is all there is to see,
    // and the controls follow once it is on the screen.
    if (!m_built) {
        BuildAfterThisPaint();
        return;
    }
    const PageGeometry geometry = ComputePageGeometry(W, H);
    const QRect page = ToQRect(geometry.page);
    painter.fillRect(page, FromColorRef(m_host.OrganizerPageColor()));
    if (m_pInsideStrip.isNull()) {
        if (CSkinArchive* skin = m_host.Skin())
            m_pInsideStrip = skin->LoadSkinImage("Insidepg\\" + m_host.OrganizerInsideTheme() + ".bmp");
    }
    if (!m_pInsideStrip.isNull())
        painter.drawImage(QRect(page.left(), page.top(), InsideStripWidth(W), page.height()), m_pInsideStrip,
                          kStripSource);
    DrawPreviewLabels(painter);
    DrawPreviewBoxes(painter);

    const RECT tree = TreeRect(), list = ListRect();
    painter.fillRect(QRect(tree.left - 1, tree.top - 3, tree.right - tree.left + 1, 3), Qt::white);
    // A raised edge along the top of the list.
    const int top = list.top - 2;
    painter.setPen(QColor(0xFF, 0xFF, 0xFF));
    painter.drawLine(list.left - 2, top, list.right, top);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(list.left - 2, top + 1, list.right, top + 1);
    painter.setPen(QColor(0xEF, 0xEF, 0xEF));
    const QPoint outline[] = {{tree.right, tree.bottom}, {tree.left - 1, tree.bottom}, {tree.left - 1, tree.top - 3},
                              {list.right, tree.top - 3}, {list.right, list.bottom}};
    painter.drawPolyline(outline, 5);
}
