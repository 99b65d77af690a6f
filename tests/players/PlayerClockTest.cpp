// ZELCab's "Opening!" window runs the clock compiled into the program, handed over as a file of
// the album's private folder that is gone again once the clock runs.

#include "players/PlayerClock.h"

#include <gtest/gtest.h>
#include <QTest>

#include <filesystem>

#include "core/ui/GifPlayer.h"
#include "players/PlayerProcessingDlg.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/core/GifFixture.h"

namespace {

TEST(PlayerClockTest, OpeningWindowRunsTheClockAndLeavesNoFileBehind) {
    const std::string folder = testenv::MakeTempFolder();
    // The picture lives in its own temp folder, so the checked folder only ever holds what
    // UseClockPicture hands over.
    const std::string picture = testenv::MakeTempFolder() + "/clock.gif";
    using namespace giffixture;
    // An 8 by 8 GIF of two full-frame solid frames, in palette colours 1 and 2.
    ASSERT_TRUE(testenv::WriteFile(
        picture, MakeGif(8, 8, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)},
                         {Solid(0, 0, 8, 8, 1), Solid(0, 0, 8, 8, 2)})));
    struct Case {
        const char* what;
        QString picture;
        bool clock;
    };
    const Case cases[] = {
        {"the program's clock", QString::fromStdString(picture), true},
        {"a program without one", QString::fromStdString(picture + ".missing"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source is cleared before each case and again after the loop, so every window starts
        // without one.
        CProcessingDlg::SetHourglassSource(nullptr);
        player::UseClockPicture(folder, c.picture);
        player::CProcessingDlg window(nullptr, "Opening! Please wait ...");
        window.Create(nullptr);
        ASSERT_NE(window.Player(), nullptr);
        // A player exists in both cases; it is playing only when the picture could be loaded.
        EXPECT_EQ(window.Player()->State() == CGifPlayer::kPlaying, c.clock);
        if (c.clock) {
            // Waits up to the event limit for the first frame to be shown.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Player()->ShownImage().isNull(); },
                                        testenv::kEventLimitMs));
            EXPECT_EQ(window.Player()->ShownImage().size(), QSize(8, 8));
        }
        // Holds in both cases, so a missing picture leaves nothing behind either.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the handed-over file is deleted once loaded";
    }
    CProcessingDlg::SetHourglassSource(nullptr);
}

}  // namespace
