#include "organizer/PhotoTurnJob.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

#include "core/files/LogFile.h"
#include "core/files/ResString.h"
#include "core/ui/InputHold.h"
#include "core/ui/ProcessingDialog.h"
#include "core/ui/WorkerRun.h"
#include "organizer/PhotoRotation.h"

namespace {

// As long as a file job waits before its window shows: a quick turn flashes nothing.
constexpr int kWindowDelayMs = 500;

std::atomic<bool> g_turning{false};

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool TurnPhotoOnWorker(const std::string& photo, QWidget* owner) {
    // Input is held while a turn runs, so a second one comes only from the program itself: it
    // would turn the photo under the first one's feet.
    if (g_turning.exchange(true)) {
        AppendLogLine("A turn of [%s] was asked while another ran", photo.c_str());
        return false;
    }
    PhotoTurnOutcome outcome;
    {
        // Clicks and keys meanwhile would act on a list that is about to change.
        CInputHold hold;
        std::unique_ptr<QObject> window;
        QTimer showWindow;
        showWindow.setSingleShot(true);
        QObject::connect(&showWindow, &QTimer::timeout, [&] {
            window = CreateProcessingWindow(owner, LoadResString(57612), NameOf(photo), 1, 0);
        });
        showWindow.start(kWindowDelayMs);
        RunOnWorker([&] { outcome = TurnPhotoKeepingDescription(photo); });
    }
    g_turning = false;
    // Told once the turn and its window are gone: a box shown while the turn ran would have the
    // window come up over it.
    if (!outcome.turned)
        TellPhotoNotTurned(owner, photo, outcome.why);
    return outcome.turned;
}
