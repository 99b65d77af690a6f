/*
 * Shows text in a topmost warning box with an OK button and a caption loaded from resources.
 */
#include "organizer/WarningBox.h"

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"

namespace zel {

void OrganizerWarning(QWidget* owner, const std::string& text) {
    ZelMessageBox(owner, text, LoadResString(57810), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

}  // namespace zel
