#include "editor/app/BarsPaintedUnseen.h"

#include <QImage>
#include <QLayout>
#include <QMainWindow>

#include "editor/app/SettledFrames.h"

void PaintBarsOnceUnseen(QMainWindow& window) {
    // The bars take the sizes they will show at, as the window's first frame lays them out.
    SettleLayouts();
    if (QLayout* layout = window.layout())
        layout->activate();
    for (QWidget* part : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part == window.centralWidget() || part->isWindow() || !part->isVisibleTo(&window) ||
            part->size().isEmpty())
            continue;
        QImage scratch(part->size(), QImage::Format_RGB32);
        part->render(&scratch);
    }
}
