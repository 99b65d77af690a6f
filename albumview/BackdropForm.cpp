#include "albumview/BackdropForm.h"

#include <QGuiApplication>

namespace {

std::optional<BackdropForm>& ForcedForm() {
    static std::optional<BackdropForm> forced;
    return forced;
}

}  // namespace

BackdropForm BackdropFormFor(const QString& platformName) {
    // Every Wayland flavour of the plugin ("wayland-egl", "wayland-brcm") starts so.
    return platformName.startsWith("wayland") ? BackdropForm::PaintedRound
                                              : BackdropForm::SeparateWindow;
}

BackdropForm CurrentBackdropForm() {
    if (const std::optional<BackdropForm> forced = ForcedForm())
        return *forced;
    return BackdropFormFor(QGuiApplication::platformName());
}

void ForceBackdropForm(std::optional<BackdropForm> form) { ForcedForm() = form; }
