#include "core/ui/DisplayLoss.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <atomic>
#include <mutex>

namespace {

using ConnectionErrorFunction = int (*)(xcb_connection_t*);

std::mutex g_actLock;
std::function<void()> g_lastAct;
std::atomic<bool> g_lost{false};
std::atomic<bool> g_watching{false};
std::once_flag g_actOnce;
QtMessageHandler g_previousHandler = nullptr;
xcb_connection_t* g_connection = nullptr;
ConnectionErrorFunction g_connectionError = nullptr;

void RunLastAct() {
    g_lost = true;
    std::function<void()> act;
    {
        std::lock_guard<std::mutex> guard(g_actLock);
        act = g_lastAct;
    }
    if (act)
        act();
}

// Qt says why it ends before it calls exit(1); the connection itself tells whether the break is
// the reason, whatever the words.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    g_previousHandler(type, context, text);
    thread_local bool acting = false;  // the act's own messages
    if (acting || !g_watching.load() || g_connectionError(g_connection) == 0)
        return;
    acting = true;
    // A second thread that meets the break waits here until the act is done, and with it the end
    // it is about to make.
    std::call_once(g_actOnce, RunLastAct);
    acting = false;
}

// The application is going and takes the connection with it.
void StopWatching() {
    g_watching = false;
}

bool StartWatching() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    // libxcb is there already, loaded with Qt's X11 support; asked through it, the programs do
    // not link it themselves.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    g_connectionError =
        xcb ? reinterpret_cast<ConnectionErrorFunction>(dlsym(xcb, "xcb_connection_has_error"))
            : nullptr;
    if (!g_connectionError)
        return false;
    g_connection = x11->connection();
    g_watching = true;
    qAddPostRoutine(StopWatching);
    g_previousHandler = qInstallMessageHandler(OnQtMessage);
    return true;
}

}  // namespace

void SetDisplayLossAct(std::function<void()> lastAct) {
    {
        std::lock_guard<std::mutex> guard(g_actLock);
        g_lastAct = std::move(lastAct);
    }
    static const bool watching = StartWatching();
    (void)watching;
}

bool DisplayLost() {
    return g_lost.load();
}
