#pragma once
// A left-button drag over a widget, as the pointer gives it: press, four moves, release.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace testenv {

// Drags over `view` from `from` by `by` (widget coordinates).
inline void Drag(QWidget& view, QPoint from, QPoint by) {
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

}  // namespace testenv
