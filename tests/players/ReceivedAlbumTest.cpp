// A received album started as its receiver starts it: the built player with the album behind it,
// a program of its own. One that did not arrive whole must not end unseen and as a success.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include "core/formats/AlbumPackage.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

// The album program of `player` with a small album, written by the suite's package writer.
std::string AlbumProgramOf(const std::string& player, const std::string& work) {
    EXPECT_TRUE(WriteAlbumArchive(work + "/$$$tmp", PlayableAlbum("[attrib]\r\n")));
    CAlbumPackage package;
    EXPECT_TRUE(package.AddFile(work + "/$$$tmp"));
    EXPECT_EQ(package.Build(testenv::BuiltProgram(player), work + "/Photo_Album.exe"), kAlbumPackageDone);
    return work + "/Photo_Album.exe";
}

}  // namespace

// The box that tells the damage is a window: it shows, and once it is answered (here by the
// end request, which gives every box its do-nothing answer) the program ends with a failure.
TEST(ReceivedAlbum, OneThatDidNotArriveWholeIsToldAndEndsWithAFailure) {
    for (const char* player : {"zelcab", "pocketreel", "zelsaver"}) {
        SCOPED_TRACE(player);
        const std::string work = testenv::MakeTempFolder(player);
        const std::string whole = testenv::ReadFile(AlbumProgramOf(player, work));
        // Cut in the middle of the album, the player whole.
        const size_t album = testenv::ReadFile(work + "/$$$tmp").size();
        const std::string cutShort = work + "/Cut_Album.exe";
        ASSERT_TRUE(testenv::WriteFile(cutShort, whole.substr(0, whole.size() - album / 2)));
        ASSERT_EQ(chmod(cutShort.c_str(), 0755), 0);

        testenv::ChildProgram damaged(cutShort, {});
        ASSERT_TRUE(damaged.Started());
        EXPECT_TRUE(damaged.WaitForFirstWindow(testenv::kEventLimitMs)) << "the damage is told in a window\n"
                                                                        << damaged.Output();
        damaged.Signal(SIGTERM);
        const std::optional<int> end = damaged.WaitForEnd(testenv::kEventLimitMs);
        ASSERT_TRUE(end.has_value());
        EXPECT_TRUE(WIFEXITED(*end) && WEXITSTATUS(*end) != 0) << testenv::DescribeEnd(*end);
    }
}
