/*
 * Checks the keyboard guard behind IdleUIInit and IdleUITerm from three sides: the state
 * CurrentKeyboardGuard reports across unpaired and repeated calls on the offscreen platform, the
 * two calls the shared library exports, and a real grab that a separate probe program takes and
 * checks under Xvfb.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "keyguard/IdleUI.h"
#include "keyguard/KeyboardGuard.h"
#include "tests/common/WaitLimits.h"

namespace {

// The test programs run on the offscreen platform, which allows no keyboard grab.
TEST(KeyboardGuard, OffscreenReportsUnavailableAndPairsStayHarmless) {
    // Term with no guard taken must leave the state Released and not fail.
    IdleUITerm();  // without a guard: nothing to give back
    EXPECT_EQ(CurrentKeyboardGuard().state, KeyboardGuardState::Released);

    EXPECT_EQ(IdleUIInit(), 1);
    KeyboardGuardStatus status = CurrentKeyboardGuard();
    EXPECT_EQ(status.state, KeyboardGuardState::Unavailable);
    EXPECT_FALSE(status.reason.empty());
    // A second init while Unavailable still answers 1.
    EXPECT_EQ(IdleUIInit(), 1);

    IdleUITerm();
    status = CurrentKeyboardGuard();
    EXPECT_EQ(status.state, KeyboardGuardState::Released);
    EXPECT_TRUE(status.reason.empty());
}

TEST(KeyboardGuard, SharedLibraryExportsBothCalls) {
    void* library = dlopen(QIVIDLE_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    // The calls are found by their plain names, so the library must give them C linkage.
    auto init = reinterpret_cast<int (*)()>(dlsym(library, "IdleUIInit"));
    auto term = reinterpret_cast<void (*)()>(dlsym(library, "IdleUITerm"));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(init(), 1);
    term();
    // The guard's own workings stay inside the library.
    EXPECT_EQ(dlsym(library, "_Z17TakeKeyboardGuardv"), nullptr);
    dlclose(library);
}

TEST(KeyboardGuard, GrabsAndReleasesUnderXvfb) {
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // -a lets xvfb-run pick a free display; the probe gets the library's path and exits 0 only
    // when all its steps held.
    probe.start(xvfbRun, {"-a", "-s", "-screen 0 640x480x24", GRAB_PROBE, QIVIDLE_LIBRARY});
    ASSERT_TRUE(probe.waitForFinished(3 * testenv::kEventLimitMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
}

}  // namespace
