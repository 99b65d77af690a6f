// The file-manager actions' helper: hands the selection to ZELapp through libzelctrl.so.
#include <QApplication>
#include <string>
#include <vector>

#include "core/ui/TerminationSignals.h"
#include "core/ui/ZelStrings.h"
#include "shellext/FileManagerHelper.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    zel::RegisterZelStrings();
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(given[i].toStdString());
    return zelctrl::RunFileManagerHelper(arguments);
}
