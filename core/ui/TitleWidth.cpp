#include "core/ui/TitleWidth.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "core/ui/WindowSystem.h"

namespace {

// The window buttons (close, maximize, minimize) of a drawn title bar, with their spacing and
// the bar's edge: the centred title keeps clear of them on both sides.
constexpr int kButtonsWidth = 3 * 28 + 2 * 5 + 8;

int NeededWidth(const QWidget& box) {
    const int needed = WidthForTitle(box.windowTitle());
    const QScreen* screen = box.screen();
    return screen ? std::min(needed, screen->availableGeometry().width()) : needed;
}

// Widens each dialog before it is placed: its own show handler centres it at the new width.
class CDialogTitleKeeper : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            // A dialog already as wide keeps its own size rules (its layout may still grow it).
            auto* dialog = qobject_cast<QDialog*>(object);
            if (dialog && dialog->isWindow() && dialog->width() < NeededWidth(*dialog))
                WidenToTitle(*dialog);
        }
        return false;
    }
};

}  // namespace

int TitleBarWidthFor(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 2 * kButtonsWidth;
}

int WidthForTitle(const QString& title) {
    return ProgramDrawsTitleBars() ? TitleBarWidthFor(title) : 0;
}

void WidenToTitle(QWidget& box) {
    const int needed = NeededWidth(box);
    if (needed == 0)
        return;
    if (box.maximumWidth() < needed)
        box.setMaximumWidth(needed);
    box.setMinimumWidth(std::max(box.minimumWidth(), needed));
    if (box.width() < needed)
        box.resize(needed, box.height());
}

void KeepDialogTitlesWhole() {
    static QPointer<CDialogTitleKeeper> keeper;
    if (keeper)
        return;
    keeper = new CDialogTitleKeeper;
    keeper->setParent(qApp);  // goes with the application object
    qApp->installEventFilter(keeper);
}
