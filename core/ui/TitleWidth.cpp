#include "core/ui/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// The window buttons (close, maximize, minimize) of a drawn title bar, with their spacing and
// the bar's edge: the centred title keeps clear of them on both sides.
constexpr int kButtonsWidth = 3 * 28 + 2 * 5 + 8;

}  // namespace

int TitleBarWidthFor(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * kButtonsWidth;
}

void WidenToTitle(QWidget& box) {
    const int needed = TitleBarWidthFor(box.windowTitle());
    if (box.maximumWidth() < needed)
        box.setMaximumWidth(needed);
    box.setMinimumWidth(std::max(box.minimumWidth(), needed));
    if (box.width() < needed)
        box.resize(needed, box.height());
}
