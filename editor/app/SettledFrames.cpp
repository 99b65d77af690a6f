#include "editor/app/SettledFrames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

// A pass may ask for another (a dock's new size asks its main window), hence the rounds; once
// all is settled a round finds nothing to do.
void SettleLayouts() {
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

namespace {

// Sees the window's frames coming: its first one (an exposure of the native window) and every
// later one (the update request the window's repaint manager sends itself).
class LayoutsBeforeFrames final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)
            SettleLayouts();
        return false;
    }
};

}  // namespace

void SettleLayoutsBeforeEachFrame(QWidget& window) {
    auto* filter = new LayoutsBeforeFrames(&window);
    window.installEventFilter(filter);
    if (QWindow* native = window.windowHandle())
        native->installEventFilter(filter);
}
