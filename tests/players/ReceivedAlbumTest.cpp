// A received album started as its receiver starts it: the built player with the album behind it,
// a program of its own. One that did not arrive whole must not end unseen and as a success.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <QTest>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/players/AlbumFixture.h"

using namespace playertest;

namespace {

// The album program of `player` with a small album, written by the suite's package writer; one
// that asks for `password` first when one is given.
std::string AlbumProgramOf(const std::string& player, const std::string& work, const std::string& password = "") {
    EXPECT_TRUE(WriteAlbumArchive(work + "/$$$tmp", PlayableAlbum("[attrib]\r\n")));
    CAlbumPackage package;
    if (!password.empty()) {
        EXPECT_TRUE(WriteAlbumPasswordRecord(work + "/qiv_pwd1", password, "a hint"));
        EXPECT_TRUE(package.AddFile(work + "/qiv_pwd1"));
    }
    EXPECT_TRUE(package.AddFile(work + "/$$$tmp"));
    EXPECT_EQ(package.Build(testenv::BuiltProgram(player), work + "/Photo_Album.exe"), kAlbumPackageDone);
    return work + "/Photo_Album.exe";
}

// `whole` cut in the middle of its album of `albumBytes`, the player whole.
std::string CutShort(const std::string& whole, size_t albumBytes, const std::string& work) {
    const std::string bytes = testenv::ReadFile(whole);
    const std::string cut = work + "/Cut_Album.exe";
    EXPECT_TRUE(testenv::WriteFile(cut, bytes.substr(0, bytes.size() - albumBytes / 2)));
    EXPECT_EQ(chmod(cut.c_str(), 0755), 0);
    return cut;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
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

// A received album runs on a machine the suite is not on, and leaves nothing in its temp folder:
// played and closed, asking for its password, or telling its damage. On a maker's machine the
// suite's temp folder that was there before, or that another program of the suite uses, stays.
TEST(ReceivedAlbum, LeavesNothingInTheTempFolder) {
    const std::string tempName = "mnemora-" + std::to_string(geteuid());
    for (const char* player : {"zelcab", "pocketreel", "zelsaver"}) {
        const std::string work = testenv::MakeTempFolder(player);
        const std::string album = AlbumProgramOf(player, work);
        const std::string damaged = CutShort(album, testenv::ReadFile(work + "/$$$tmp").size(), work);
        const std::string locked = AlbumProgramOf(player, testenv::MakeTempFolder(player), "Secret");
        struct Case {
            const char* name;
            std::string program;
            bool thereBefore = false, usedBeside = false;
        } const cases[] = {
            {"played", album},
            {"asking for its password", locked},
            {"damaged", damaged},
            {"played where the folder was there before", album, true},
            {"played beside a program of the suite that uses the folder", album, false, true},
        };
        for (const Case& c : cases) {
            if (player == std::string("zelsaver") && c.program == locked)
                continue;  // a saver album has no password
            SCOPED_TRACE(std::string(player) + ", " + c.name);
            const std::string temp = testenv::MakeTempFolder("receiver-tmp");
            if (c.thereBefore)
                ASSERT_EQ(mkdir((temp + "/" + tempName).c_str(), 0700), 0);
            std::optional<testenv::ChildProgram> beside;
            if (c.usedBeside) {  // a program of the suite holds the folder while it runs
                ASSERT_EQ(mkdir((temp + "/" + tempName).c_str(), 0700), 0);
                const std::string ready = work + "/holding";
                std::filesystem::remove(ready);
                beside.emplace("/bin/sh", std::vector<std::string>{"-c", "exec 7<\"$0\" && flock -s 7 && touch \"$1\" && exec sleep 600",
                                                                   temp + "/" + tempName, ready});
                ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(ready); }, testenv::kEventLimitMs));
            }
            testenv::ChildProgram run(c.program, {}, {"TMPDIR=" + temp});
            ASSERT_TRUE(run.Started());
            EXPECT_TRUE(run.WaitForFirstWindow(testenv::kEventLimitMs)) << run.Output();
            run.Signal(SIGTERM);
            ASSERT_TRUE(run.WaitForEnd(testenv::kEventLimitMs).has_value());
            const std::vector<std::string> left = NamesIn(temp);
            if (c.thereBefore || c.usedBeside) {
                EXPECT_EQ(left, std::vector<std::string>{tempName});
                EXPECT_EQ(NamesIn(temp + "/" + tempName), std::vector<std::string>{});
            } else {
                EXPECT_EQ(left, std::vector<std::string>{}) << run.Output();
            }
        }
    }
}
