// Uninstall: hands the uninstall to ZELapp, or removes the installation it was started from.
#include <QApplication>

#include "core/ui/TerminationSignals.h"
#include "core/ui/TitleWidth.h"
#include "core/ui/WindowIdentity.h"
#include "platform/CoreDumps.h"
#include "platform/FirstWindowSignal.h"
#include "uninstall/UninstallDlg.h"
#include "uninstall/UninstallStrings.h"

int main(int argc, char** argv) {
    platform::ForbidCoreDumps();  // before any password is typed or read
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    platform::SignalFirstWindowWhenAsked(application);
    ShowWindowsAsTheirEntry("uninstall");
    KeepDialogTitlesWhole();
    uninst::RegisterUninstallStrings();
    uninst::CUninstallDlg dialog;
    dialog.OnInitDialog();
    return 0;
}
