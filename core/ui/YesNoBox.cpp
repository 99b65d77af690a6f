#include "core/ui/YesNoBox.h"

#include "core/files/YesNoQuestion.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"

void AskYesNoInTheSuitesBox() {
    SetYesNoAnswerer([](const std::string& text, const std::string& caption) {
        // The box carries a worker's question to the GUI thread and waits there for the answer.
        return zel::ZelMessageBox(nullptr, text, caption, MB_YESNO | MB_ICONWARNING | MB_TOPMOST) == IDYES;
    });
}
