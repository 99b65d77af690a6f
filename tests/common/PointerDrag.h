#pragma once
// A left-button drag over a widget, as the pointer gives it: press, four moves, release. The
// pointer moves on the screen: each event's position in the widget is taken from where the widget
// is at that moment, so a widget that follows the pointer meets it where it is.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include <functional>

namespace testenv {

// Drags over `view` from `from` (widget coordinates at the press) by `by`; `halfway`, when given,
// runs after the second move, while the button is still down.
inline void Drag(QWidget& view, QPoint from, QPoint by, const std::function<void()>& halfway = {}) {
    const QPoint start = view.mapToGlobal(from);
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, view.mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        send(QEvent::MouseMove, start + by * step / 4, Qt::LeftButton);
        if (step == 2 && halfway)
            halfway();
    }
    send(QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

}  // namespace testenv
