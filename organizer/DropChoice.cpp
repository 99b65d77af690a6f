#include "organizer/DropChoice.h"

#include <QDropEvent>
#include <QMenu>
#include <QWidget>

std::optional<bool> ChooseDropAction(QWidget* widget, const QDropEvent& drop) {
    const Qt::KeyboardModifiers keys = drop.modifiers();
    const bool ctrl = keys & Qt::ControlModifier;
    const bool ask = (keys & Qt::AltModifier) || ((keys & Qt::ShiftModifier) && ctrl) ||
                     drop.proposedAction() == Qt::LinkAction;
    if (!ask) return ctrl;
    QMenu menu;
    QAction* copyHere = menu.addAction("Copy Here");
    QAction* moveHere = menu.addAction("Move Here");
    menu.addSeparator();
    menu.addAction("Cancel");
    const QAction* chosen = menu.exec(widget->mapToGlobal(drop.position().toPoint()));
    if (chosen != copyHere && chosen != moveHere) return std::nullopt;
    return chosen == copyHere;
}
