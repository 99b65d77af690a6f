#include "core/ui/WindowIdentity.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>
#include <QWindow>

#include "core/files/DesktopIntegration.h"

namespace {

// A PNG of the program's resources, read by Qt's own PNG reader: a reader left to find the
// format (as QIcon::addFile's is) first loads every image format plugin there is, which cost
// each start more than its icon.
QImage ResourcePng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The program's resources first (app/CMakeLists.txt puts them there), then the icon theme.
QIcon SuiteIcon(const char* name) {
    QIcon icon;
    for (const char* size : {"48x48", "128x128"}) {
        // A size the resources lack reads as a null picture.
        const QImage image = ResourcePng(QString(":/suite-icons/%1/%2.png").arg(size, name));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon.isNull() ? QIcon::fromTheme(name) : icon;
}

// X11 gives a window the class "instance", "Class" after the program's file unless told: a run
// that speaks for another program (ZELapp's for the uninstaller) names that program instead.
void NameTheWindowsClass(const QString& program) {
    QCoreApplication::setApplicationName(program);  // the class
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty() || arguments.front().section('/', -1) == program)
        return;
    // The instance: Qt's X11 side takes it from RESOURCE_NAME once, as it makes its first
    // window, so one is made now; the variable goes again before any program is started.
    const QByteArray before = qgetenv("RESOURCE_NAME");
    const bool had = qEnvironmentVariableIsSet("RESOURCE_NAME");
    qputenv("RESOURCE_NAME", program.toLocal8Bit());
    QWindow().create();
    if (had)
        qputenv("RESOURCE_NAME", before);
    else
        qunsetenv("RESOURCE_NAME");
}

}  // namespace

void ShowWindowsAsTheirEntry(const std::string& program) {
    NameTheWindowsClass(QString::fromStdString(program));
    const ProgramEntry* entry = EntryOfProgram(program);
    if (entry) {
        QString file = entry->launcherFile;
        file.chop(static_cast<int>(QString(".desktop").size()));
        QGuiApplication::setDesktopFileName(file);
    }
    QGuiApplication::setWindowIcon(SuiteIcon(entry ? entry->icon : "mnemora"));
}
