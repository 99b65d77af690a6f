/*
 * Picks the backdrop form from the Qt platform name, unless a caller has forced one through a
 * process-wide optional.
 */
#include "albumview/BackdropForm.h"

#include "core/ui/WindowSystem.h"

namespace {

std::optional<BackdropForm>& ForcedForm() {
    // A function-local static, created on first use and shared by the getter and by
    // ForceBackdropForm.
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
    return BackdropFormFor(WindowSystemName());
}

void ForceBackdropForm(std::optional<BackdropForm> form) { ForcedForm() = form; }
