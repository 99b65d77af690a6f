#include "core/ui/BoxText.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "core/ui/MsgBoxLayout.h"

namespace {

constexpr int kUnbounded = 1 << 20;
// What a window manager may add around a box: a title bar and borders, at a larger scale too.
constexpr int kWindowFrame = 64;
// A text that scrolls shows at least this much of itself.
constexpr int kLeastTextRoom = 48;

// Lays the text out in `layout` in lines at most `width` wide, each below the one before; answers
// the size they take.
QSize LayOutLines(QTextLayout& layout, const QString& text, int width) {
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal top = 0, widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, top));
        top += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSize(int(std::ceil(widest)), int(std::ceil(top)));
}

}  // namespace

QSize BoxTextSize(const QFont& font, const QString& text, int maxWidth) {
    QTextLayout layout(QString(), font);
    return LayOutLines(layout, text, maxWidth);
}

CBoxText::CBoxText(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize CBoxText::sizeHint() const {
    return BoxTextSize(font(), text(), kUnbounded);
}

QSize CBoxText::minimumSizeHint() const {
    // Any line breaks down to single characters.
    return QSize(fontMetrics().maxWidth(), fontMetrics().height());
}

int CBoxText::heightForWidth(int width) const {
    return BoxTextSize(font(), text(), width).height();
}

void CBoxText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout(QString(), font());
    LayOutLines(layout, text(), contentsRect().width());
    layout.draw(&painter, contentsRect().topLeft());
}

int BoxTextRoom(int screenHeight, int otherHeight) {
    return std::max(screenHeight - otherHeight - kWindowFrame, kLeastTextRoom);
}

int ScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QScrollArea* ScrollingBoxText(const QString& text, QSize size, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text is laid out once, at the width left beside the scroll bar, and keeps its height.
    auto* shown = new CBoxText(text, area);
    const int width = std::max(size.width() - ScrollBarWidth(), 1);
    shown->setFixedSize(width, shown->heightForWidth(width));
    area->setWidget(shown);
    area->resize(size);
    return area;
}

void BreakLongWordsIn(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || Qt::mightBeRichText(label->text()))
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    const QSize screen = box.screen() ? box.screen()->availableGeometry().size() : QSize(1024, 768);
    const int iconWidth = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width();
    const int width = std::min(BoxTextSize(label->font(), label->text(), kUnbounded).width(),
                               MsgBoxMaxTextWidth(screen.width(), iconWidth));
    // Qt's box puts its buttons below the text and little else: a few lines' room for those.
    const int room = BoxTextRoom(screen.height(), 4 * box.fontMetrics().lineSpacing());
    QWidget* text = nullptr;
    if (BoxTextSize(label->font(), label->text(), width).height() > room) {
        text = ScrollingBoxText(label->text(), QSize(width + ScrollBarWidth(), room), &box);
        text->setFixedSize(width + ScrollBarWidth(), room);
    } else {
        text = new CBoxText(label->text(), &box);
        text->setMinimumWidth(width);
    }
    text->setObjectName(QStringLiteral("box_text"));
    label->hide();
    grid->addWidget(text, row, column, rowSpan, columnSpan);
}
