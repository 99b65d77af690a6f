#include "core/ui/WindowIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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

}  // namespace

void ShowWindowsAsTheirEntry(const std::string& program) {
    const ProgramEntry* entry = EntryOfProgram(program);
    if (entry) {
        QString file = entry->launcherFile;
        file.chop(static_cast<int>(QString(".desktop").size()));
        QGuiApplication::setDesktopFileName(file);
    }
    QGuiApplication::setWindowIcon(SuiteIcon(entry ? entry->icon : "mnemora"));
}
