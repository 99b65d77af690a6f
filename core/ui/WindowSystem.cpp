#include "core/ui/WindowSystem.h"

#include "core/ui/X11ManagerSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

WindowSystemStandIn& CurrentStandIn() {
    static WindowSystemStandIn standIn;
    return standIn;
}

bool IsStandingIn() { return !CurrentStandIn().name.isEmpty(); }

}  // namespace

QString WindowSystemName() {
    const WindowSystemStandIn& standIn = CurrentStandIn();
    return standIn.name.isEmpty() ? QGuiApplication::platformName() : standIn.name;
}

bool CompositorPlacesWindows() {
    return WindowSystemName().startsWith("wayland");
}

bool RunsThroughXWayland() {
    if (WindowSystemName() != "xcb")
        return false;
    if (IsStandingIn())
        return CurrentStandIn().xwayland;
    // An X11 program started in a Wayland session, as QT_QPA_PLATFORM=xcb does; XWayland names
    // its screens after itself.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().startsWith("XWAYLAND"))
            return true;
    return false;
}

bool WindowSystemCutsShapes() {
    return WindowSystemName() == "xcb" && !RunsThroughXWayland();
}

bool ProgramDrawsTitleBars() {
    return CompositorPlacesWindows();
}

bool WindowManagerMaximizes() {
    if (CompositorPlacesWindows())
        return true;
    if (WindowSystemName() != "xcb")
        return false;
    if (IsStandingIn())
        return CurrentStandIn().managerMaximizes;
    return X11ManagerSupports({"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

bool WindowSystemGrantsPointerGrabs() {
    return !CompositorPlacesWindows();
}

bool AskWindowManagerToMove(QWidget& window, Qt::Edges edges) {
    QWindow* handle = window.window()->windowHandle();
    if (!handle)
        return false;
    if (IsStandingIn()) {
        const SystemMoveRequest& systemMove = CurrentStandIn().systemMove;
        return systemMove && systemMove(*handle, edges);
    }
    // Qt's X11 plugin sends _NET_WM_MOVERESIZE where the manager named it when the program
    // started, and answers false where it did not; a manager that has ended since still seems to
    // name it, and nobody would answer the request.
    if (WindowSystemName() == "xcb" && !X11ManagerSupports({"_NET_WM_MOVERESIZE"}))
        return false;
    return edges ? handle->startSystemResize(edges) : handle->startSystemMove();
}

void StandInWindowSystemAs(WindowSystemStandIn standIn) {
    CurrentStandIn() = standIn.name.isEmpty() ? WindowSystemStandIn{} : std::move(standIn);
}
