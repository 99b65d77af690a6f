/*
 * Exercises a progress dialog and the job runners that drive it from a worker thread. The helpers
 * find the bar and text line by object name and send UM_PROGRESS_STEP with a text pointer, the
 * same message a job's reporter produces. The tests check several behaviours: only a posted
 * IDCANCEL command closes the dialog, the bar's position is clamped to its range, and modal and
 * modeless runners deliver steps in order and close the window when the job ends. Further tests
 * cover a delayed window that appears only for long jobs and an animated hourglass read from a GIF
 * file.
 */
#include "core/ui/ProcessingDialog.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/ui/GifPlayer.h"
#include "core/ui/LongJob.h"
#include "platform/Messages.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/GifFixture.h"

namespace {

// Looks the bar up by its object name; Line below does the same for the label and dereferences the
// result without a check, so the label must exist.
QProgressBar* Bar(CProcessingDlg& dialog) {
    return dialog.findChild<QProgressBar*>("901");
}
QString Line(CProcessingDlg& dialog) {
    return dialog.findChild<QLabel*>("1002")->text();
}

// The text's address travels in LPARAM, so the string has to stay alive until the dialog has
// handled the message.
void Step(CProcessingDlg& dialog, const std::string& text) {
    platform::SendUserMessage(&dialog, UM_PROGRESS_STEP, 0, LPARAM(text.c_str()));
}

// Records the messages that reach the dialog, on the GUI thread, in order.
class CMessageLog : public QObject {
public:
    // Each entry is "step <text>", with " (hidden)" added when the dialog was not visible at that
    // moment, or "close" for any WM_COMMAND.
    std::vector<std::string> entries;

protected:
    // Always returns false, so the dialog still handles every event and the log only observes.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == platform::CUserMessageEvent::EventType()) {
            auto* m = static_cast<platform::CUserMessageEvent*>(e);
            auto* dialog = static_cast<QWidget*>(watched);
            if (m->Message() == UM_PROGRESS_STEP)
                entries.push_back(std::string("step ") +
                                  reinterpret_cast<const char*>(m->LParam()) +
                                  (dialog->isVisible() ? "" : " (hidden)"));
            else if (m->Message() == WM_COMMAND)
                entries.push_back("close");
        }
        return false;
    }
};

}  // namespace

// Escape, Return and close() must all leave the dialog open; only the posted IDCANCEL command
// hides it, and that command also becomes the result.
TEST(ProcessingDialogTest, OnlyTheJobsCancelClosesIt) {
    CProcessingDlg dialog;
    dialog.SetCaption("Processing!");
    dialog.SetText("Copying ...");
    dialog.Create(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Processing!");
    EXPECT_EQ(Line(dialog), "Copying ...");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    platform::PostUserMessage(&dialog, WM_COMMAND, IDCANCEL);
    // The command is posted, not sent, so it is handled only once the event loop runs; qWaitFor
    // spins the loop until the dialog hides or the limit passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, testenv::kEventLimitMs));
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(ProcessingDialogTest, StepsStopAtTheEndOfTheBar) {
    struct Case {
        int maximum;
        int steps;
    } cases[] = {{CProcessingDlg::kDefaultMaximum, 200}, {56, 56}};
    for (const Case& c : cases) {
        CProcessingDlg dialog;
        dialog.SetMaximum(c.maximum);
        dialog.Create(nullptr);
        for (int i = 1; i <= c.steps; ++i) {
            Step(dialog, "file" + std::to_string(i));
            // Each step adds one, clamped: with maximum 56, a 57th step would leave the value at
            // 56.
            EXPECT_EQ(Bar(dialog)->value(), std::min(i, c.maximum));
        }
        EXPECT_EQ(Bar(dialog)->value(), Bar(dialog)->maximum());
        // The line shows the last step's text even after the bar has stopped moving.
        EXPECT_EQ(Line(dialog), QString::fromStdString("file" + std::to_string(c.steps)));
    }
}

TEST(ProcessingDialogTest, SetProgressKeepsThePositionInRange) {
    CProcessingDlg dialog;
    dialog.SetMaximum(56);
    dialog.Create(nullptr);
    // SetProgress clamps into 0..maximum, so below 150 becomes 56 and -5 becomes 0.
    EXPECT_EQ(dialog.SetProgress(3), TRUE);
    EXPECT_EQ(Bar(dialog)->value(), 3);
    Step(dialog, "a");
    EXPECT_EQ(Bar(dialog)->value(), 4);  // steps go on from the position set
    dialog.SetProgress(150);
    EXPECT_EQ(Bar(dialog)->value(), 56);
    dialog.SetProgress(-5);
    EXPECT_EQ(Bar(dialog)->value(), 0);
}

TEST(ProcessingDialogTest, ModelessWindowForAJobOnTheGuiThread) {
    // Root move: 50 files plus 6 steps, starting at 3.
    std::unique_ptr<QObject> window =
        CreateProcessingWindow(nullptr, "Processing!", "Moving", 56, 3);
    // The returned object is the dialog itself, cast back to reach its bar and label.
    auto* dialog = static_cast<CProcessingDlg*>(window.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Bar(*dialog)->maximum(), 56);
    EXPECT_EQ(Bar(*dialog)->value(), 3);
    EXPECT_EQ(Line(*dialog), "Moving");
    Step(*dialog, "photo.jpg");
    EXPECT_EQ(Bar(*dialog)->value(), 4);
    window.reset();  // closes it
}

// A step on a hidden dialog sets the stay-on-top flag and updates the text but does not show the
// window.
TEST(ProcessingDialogTest, StepWhileHiddenGoesTopMostButStaysHidden) {
    CProcessingDlg dialog;
    dialog.Create(nullptr);
    dialog.hide();
    Step(dialog, "x");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Line(dialog), "x");
}

// RunModalJob runs the lambda on another thread; each reporter step reaches the dialog as a
// message, in order, followed by a close command, and the modal result is IDCANCEL.
TEST(LongJobTest, ModalJobStartsInsideTheLoopStepsAndCloses) {
    CProcessingDlg dialog;
    CMessageLog log;
    dialog.installEventFilter(&log);
    std::thread::id workerThread;
    const int result = RunModalJob(dialog, [&](const CProgressReporter& reporter) {
        workerThread = std::this_thread::get_id();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) reporter.Step(name);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    // No entry carries " (hidden)", so every step arrived while the modal dialog was visible.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"step a.jpg", "step b.jpg", "step c.jpg", "close"}));
    EXPECT_EQ(dialog.Position(), 3);
}

// A step with a count moves the bar by that count: 1 for a.jpg plus 5 for f.jpg gives 6. The next
// job on the same dialog starts from 6, and adding 1000 clamps to 10.
TEST(LongJobTest, ABatchOfStepsMovesTheBarByItsCountAndNeverPastTheEnd) {
    CProcessingDlg dialog;
    dialog.SetMaximum(10);
    RunModalJob(dialog, [](const CProgressReporter& reporter) {
        reporter.Step("a.jpg");
        reporter.Step("f.jpg", 5);
    });
    EXPECT_EQ(dialog.Position(), 6);
    EXPECT_EQ(Line(dialog), "f.jpg");
    RunModalJob(dialog, [](const CProgressReporter& reporter) { reporter.Step("z.jpg", 1000); });
    EXPECT_EQ(dialog.Position(), 10);
}

TEST(LongJobTest, ADelayedWindowShowsOnlyForAJobThatOutlastsTheDelay) {
    using namespace std::chrono_literals;
    // Tells the worker, across threads, that the window has been shown.
    class CShowWatch : public QObject {
    public:
        // Atomic because the filter sets it on the GUI thread while the worker polls it.
        std::atomic<bool> shown{false};

    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) shown = true;
            return false;
        }
    };
    struct Case {
        std::chrono::milliseconds delay;
        bool jobWaitsForTheWindow;
    };
    // A short job under a long delay ends at once with no window; a job that outlasts a short
    // delay sees the window come up, with its hourglass.
    for (const Case& c : {Case{10s, false}, Case{20ms, true}}) {
        SCOPED_TRACE(c.jobWaitsForTheWindow ? "long job" : "short job");
        CProcessingDlg dialog;
        dialog.SetShowDelay(c.delay);
        CShowWatch watch;
        dialog.installEventFilter(&watch);
        const auto start = std::chrono::steady_clock::now();
        // Bounds the worker's wait, so a window that never shows fails the test instead of hanging
        // it.
        const auto until = start + std::chrono::milliseconds(testenv::kEventLimitMs);
        const int result = RunModalJob(dialog, [&](const CProgressReporter& reporter) {
            reporter.Step("a.jpg");
            while (c.jobWaitsForTheWindow && !watch.shown &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(10ms);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(watch.shown.load(), c.jobWaitsForTheWindow);
        if (!c.jobWaitsForTheWindow) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, c.delay)
                << "ended before the delay";
        }
        EXPECT_FALSE(dialog.isVisible());
        // One step leaves position 1 in both cases, and the dialog is hidden once the job has
        // closed it.
        EXPECT_EQ(dialog.Position(), 1);
    }
}

// UM_BUILD_PACKAGE is posted before DoModal, so only the modal loop delivers it and the dialog is
// already visible. The handler starts the worker, whose step and close end DoModal with IDCANCEL.
TEST(LongJobTest, FrameStartsTheWorkerFromItsOwnStartMessage) {
    // The frame's handler of its build message runs inside the dialog's modal loop.
    class CFrame : public QObject {
    public:
        CProcessingDlg* dialog = nullptr;
        CJobWorker worker;
        bool startedWhileShown = false;

    protected:
        bool event(QEvent* e) override {
            if (e->type() != platform::CUserMessageEvent::EventType())
                return QObject::event(e);
            // Other user messages are swallowed without reaching QObject::event.
            if (static_cast<platform::CUserMessageEvent*>(e)->Message() != UM_BUILD_PACKAGE)
                return false;
            startedWhileShown = dialog->isVisible();
            worker.Start(*dialog,
                         [](const CProgressReporter& reporter) { reporter.Step("$$$tmp"); });
            return true;
        }
    } frame;
    CProcessingDlg dialog;
    frame.dialog = &dialog;
    platform::PostUserMessage(&frame, UM_BUILD_PACKAGE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Waits for the worker thread to finish before its effects are checked.
    frame.worker.Join();
    EXPECT_TRUE(frame.startedWhileShown);
    EXPECT_EQ(dialog.Text(), "$$$tmp");
}

// Writes a two-frame GIF with 1 cs delays as the hourglass source. The worker steps every 20 ms
// until the dialog's player reports a shown frame or the time limit passes.
TEST(LongJobTest, ModelessJobKeepsTheHourglassMoving) {
    const std::string gif = testenv::MakeTempFolder() + "/time.gif";
    using namespace giffixture;
    Frame a = Solid(0, 0, 8, 8, 1);
    a.delayCs = 1;
    Frame b = Solid(0, 0, 8, 8, 2);
    b.delayCs = 1;
    testenv::WriteFile(gif,
                       MakeGif(8, 8, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)}, {a, b}));
    // The source is static, so it applies to every dialog created after this call.
    CProcessingDlg::SetHourglassSource([gif] { return gif; });
    CProcessingDlg dialog;
    QImage seen;
    RunModelessJob(dialog, nullptr, [&](const CProgressReporter& reporter) {
        EXPECT_FALSE(std::filesystem::exists(gif));  // the extracted file is deleted once loaded
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
        while (seen.isNull() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            reporter.Step("step");
            if (dialog.Player())
                seen = dialog.Player()->ShownImage();
        }
    });
    // Cleared so dialogs created later in the process do not look for this test's deleted file.
    CProcessingDlg::SetHourglassSource(nullptr);
    EXPECT_FALSE(seen.isNull());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Player(), nullptr);  // released on close
}
