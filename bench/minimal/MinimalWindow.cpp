// The reference for start-up: the smallest Qt Widgets program with a window, started the same
// way as ours and reporting its first window through the same signal.
#include <QApplication>
#include <QWidget>

#include "platform/FirstWindowSignal.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::SignalFirstWindowWhenAsked(application);
    QWidget window;
    window.resize(800, 572);
    window.show();
    return QApplication::exec();
}
