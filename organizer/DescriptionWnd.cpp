/*
 * The description panel and the splitter bar of the organizer view. The panel shows text read-only
 * and passes a double-click to its parent view as UM_EDIT_DESCRIPTION. The bar paints a two-pixel
 * divider and follows a left-button drag with a rubber-band line on the parent. On release away
 * from the press point, it sends the parent the new x, in the parent's coordinates, as
 * UM_SPLITTER_MOVED.
 */
#include "organizer/DescriptionWnd.h"

#include "core/files/ResString.h"
#include "organizer/OrgViewStrings.h"
#include "platform/Messages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QTextBlock>

namespace {
constexpr int kLinesWithoutScrollBar = 4;
}

QFont DescriptionFont() {
    QFont font("Arial");
    font.setPixelSize(12);
    return font;
}

CDescriptionWnd::CDescriptionWnd(QWidget* view) : QPlainTextEdit(view) {
    zel::RegisterOrgViewStrings();
    setReadOnly(true);
    setFrameShape(QFrame::StyledPanel);
    setFont(DescriptionFont());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setToolTip(QString::fromStdString(LoadResString(57720)));
    SetDescription(LoadResString(57661));
}

void CDescriptionWnd::SetDescription(const std::string& text) {
    setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
    // Counts laid-out lines rather than paragraphs, so one long paragraph that wraps counts as
    // several lines. A block with no layout yet, or with zero lines, counts as one.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    setVerticalScrollBarPolicy(lines > kLinesWithoutScrollBar ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
}

void CDescriptionWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (parentWidget())
        platform::PostUserMessage(parentWidget(), UM_EDIT_DESCRIPTION);
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

COrgSplitterBar::COrgSplitterBar(QWidget* view) : QWidget(view) {
    setCursor(Qt::SplitHCursor);
}

QPoint COrgSplitterBar::ToView(QPoint local) const {
    return parentWidget() ? mapTo(parentWidget(), local) : local;
}

void COrgSplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Two one-pixel columns starting one pixel below the top, the left one darker than the right.
    painter.fillRect(QRect(0, 1, 1, height() - 1), QColor(0x70, 0x70, 0x70));
    painter.fillRect(QRect(1, 1, 1, height() - 1), QColor(0xC0, 0xC0, 0xC0));
}

void COrgSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    m_press = event->position().toPoint();
    m_dragging = true;
    // The rubber band is made once, as a child of the view so that its geometry is in the view's
    // coordinates, and later drags reuse it.
    if (!m_line)
        m_line = new QRubberBand(QRubberBand::Line, parentWidget());
    const QPoint at = ToView(m_press);
    // Three pixels wide and centred on the press x, spanning the bar's own top and height.
    m_line->setGeometry(at.x() - 1, geometry().top(), 3, height());
    m_line->show();
}

void COrgSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !m_line)
        return;
    // Only x follows the mouse; the view clamps the boundary on release.
    const QPoint at = ToView(event->position().toPoint());
    m_line->move(at.x() - 1, m_line->y());
}

void COrgSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_line)
        m_line->hide();
    const QPoint release = event->position().toPoint();
    // A click without movement moves nothing.
    if (release == m_press || !parentWidget())
        return;
    // The x travels as the WPARAM, already mapped into the parent's coordinates.
    platform::SendUserMessage(parentWidget(), UM_SPLITTER_MOVED,
                              static_cast<WPARAM>(ToView(release).x()));
}
