// Loaded into a program of the suite by the window identity tests: once the program's event loop
// runs, it notes the desktop entry the program named and whether it gave its windows an icon, as
// the program itself holds them (Qt writes no X property for the entry's name).
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>

namespace {

void NoteIdentity() {
    const QString path = qEnvironmentVariable("MNEMORA_IDENTITY_PROBE");
    if (path.isEmpty())
        return;
    QFile notes(path);
    if (!notes.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const bool icon = !QGuiApplication::windowIcon().isNull();
    notes.write(QStringLiteral("desktop=%1 icon=%2\n")
                    .arg(QGuiApplication::desktopFileName(), icon ? "1" : "0")
                    .toUtf8());
}

// Called while the application object is made; the note waits for the loop, by which time the
// program's main has named its entry.
void NoteOnceTheLoopRuns() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &NoteIdentity, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(NoteOnceTheLoopRuns)
