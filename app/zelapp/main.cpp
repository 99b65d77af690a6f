// ZELapp, the main program: the application object runs the start-up, the event loop runs the
// main window, and the application object's exit runs the shut-down.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "albumview/AlbumViewFactory.h"
#include "albumview/ZELDoc.h"
#include "core/MessageSink.h"
#include "core/ZELApp.h"
#include "protector/EjpCommandLine.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_signalPipe[1], &byte, 1);
}

// A log-off or a kill ends the program the way closing its window does: the window saves its
// settings and the exit releases the instance lock and the scratch folder.
void CloseOnTerminationSignals(QApplication& application) {
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte;
        while (read(g_signalPipe[0], &byte, 1) > 0) {
        }
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CloseOnTerminationSignals(application);
    // Qt has taken its own options out; what is left is the program's command line.
    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(given[i].toStdString());

    // The album document and the sink of unreadable photos outlive the main frame and its views.
    CZELDoc albumDocument;
    CSilentSink unreadablePhotos;

    zel::ZelAppParts parts;
    parts.ejpLogin = RunEjpLoginDialog;
    parts.albumView = MakeAlbumViewFactory(albumDocument, unreadablePhotos);
    zel::CZELApp app(std::move(parts));
    const int exitCode = app.InitInstance(arguments) ? QApplication::exec() : 0;
    return app.ExitInstance(exitCode);
}
