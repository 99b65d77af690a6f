// The file-manager actions' helper: hands the selection to ZELapp through libzelctrl.so.
#include <QApplication>
#include <string>
#include <vector>

#include "core/ui/TerminationSignals.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "core/ui/ZelStrings.h"
#include "platform/FirstWindowSignal.h"
#include "platform/Strings.h"
#include "shellext/FileManagerHelper.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    ShowWindowsAsTheirEntry("zelctrl");
    KeepDialogTitlesWhole();
    zel::RegisterZelStrings();
    // The helper is ZELapp's: it speaks ZELapp's language file beside it.
    platform::StringTable::LoadLanguageFor("zelapp");
    // The selected paths as the file manager gave their bytes (Qt has taken its own options
    // out): a name that is no valid UTF-8 would not survive a trip through text.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return zelctrl::RunFileManagerHelper(arguments);
}
