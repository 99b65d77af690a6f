#include "core/ui/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

struct StandIn {
    QString name;
    SystemMoveRequest systemMove;
};

StandIn& CurrentStandIn() {
    static StandIn standIn;
    return standIn;
}

}  // namespace

QString WindowSystemName() {
    const StandIn& standIn = CurrentStandIn();
    return standIn.name.isEmpty() ? QGuiApplication::platformName() : standIn.name;
}

bool CompositorPlacesWindows() {
    return WindowSystemName().startsWith("wayland");
}

bool WindowSystemCutsShapes() {
    return WindowSystemName() == "xcb";
}

bool AskCompositorToMove(QWidget& window, Qt::Edges edges) {
    QWindow* handle = window.window()->windowHandle();
    if (!handle)
        return false;
    if (const SystemMoveRequest& standIn = CurrentStandIn().systemMove)
        return standIn(*handle, edges);
    return edges ? handle->startSystemResize(edges) : handle->startSystemMove();
}

void StandInWindowSystem(const QString& name, SystemMoveRequest systemMove) {
    CurrentStandIn() = name.isEmpty() ? StandIn{} : StandIn{name, std::move(systemMove)};
}
