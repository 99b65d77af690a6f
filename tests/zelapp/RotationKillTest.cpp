// A rotation killed at any moment (SIGKILL, a power cut) leaves nothing of the photo outside the
// Photo Protector and no plain hidden file inside it, once the next start has cleaned up. The
// rotation runs over and over in a child process of this test, which kills it mid-way.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "core/files/MarkedFileJournal.h"
#include "core/files/RunFolderRemoval.h"
#include "core/image/PhotoDescription.h"
#include "organizer/PhotoRotation.h"
#include "platform/Paths.h"
#include "protector/ProtectorLeftovers.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/create/SolidPhoto.h"

namespace fs = std::filesystem;

namespace {

constexpr char kRotationVariable[] = "MNEMORA_TEST_ROTATION";
constexpr int kKillsPerPhoto = 6;
// Long enough for several turns of the photo.
constexpr int kTurnsWithoutNameMs = 500;

// Files below `folder` that begin as a JPEG does, with their bytes, but those below `except`.
std::map<std::string, std::string> JpegFilesBelow(const std::string& folder, const std::string& except) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::end(it); it.increment(error)) {
        const std::string path = it->path().string();
        if (path.starts_with(except)) {
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || it->is_symlink(error))
            continue;
        std::string bytes = testenv::ReadFile(path);
        if (bytes.starts_with("\xFF\xD8\xFF"))
            found.emplace(path, std::move(bytes));
    }
    return found;
}

// The JPEGs below `folder` but `except` that are new or changed since `before`: other tests of the
// same process may have left photos of their own in the sandbox.
std::vector<std::string> JpegFilesMadeSince(const std::map<std::string, std::string>& before,
                                            const std::string& folder, const std::string& except) {
    std::vector<std::string> made;
    for (const auto& [path, bytes] : JpegFilesBelow(folder, except)) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != bytes)
            made.push_back(path);
    }
    return made;
}

std::vector<std::string> HiddenFilesBelow(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            found.push_back(entry.path().string());
    return found;
}

// Kills the child as soon as a new name appears in the folder, or when the turns go on a while
// without one (a turn that names nothing there).
void KillAtNextNewName(testenv::ChildProgram& child, const std::string& folder) {
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    pollfd ready{watch, POLLIN, 0};
    poll(&ready, 1, kTurnsWithoutNameMs);
    child.Signal(SIGKILL);
    close(watch);
}

}  // namespace

TEST(RotationKill, AKilledRotationLeavesNoCopyOfAProtectorPhotoAfterTheNextStart) {
    const std::string protector = testenv::MakeHomeFolder("Photo Protector");
    fs::create_directory(protector + "/Family");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::map<std::string, std::string> earlierJpegs = JpegFilesBelow(testenv::SandboxRoot(), protector);
    std::mt19937 random(12345);
    for (const std::string name : {"beach.jpg", "caf\xe9.jpg"}) {
        SCOPED_TRACE(name);
        // Saved under a name of text, then given its name of bytes.
        const std::string photo = protector + "/Family/" + name;
        fs::rename(createtest::SavePicture(protector + "/Family/new.jpg", 2400, 1800, Qt::red), photo);
        ASSERT_TRUE(WritePhotoDescription(photo, "Grandma's birthday"));
        for (int kill = 0; kill < kKillsPerPhoto; ++kill) {
            const std::string ready = testenv::MakeTempFolder("ready") + "/ready";
            // The child's sandbox is its own; its temp folder and its journal's state folder are
            // this process's, where the clean-up below looks.
            testenv::ChildProgram child(
                self,
                {"--gtest_filter=RotationKill.DISABLED_RotatingChild", "--gtest_also_run_disabled_tests"},
                {std::string(kRotationVariable) + "=" + std::getenv("TMPDIR") + "|" + ready + "|" + photo,
                 "XDG_STATE_HOME=" + fs::path(MarkedFileJournalPlace()).parent_path().parent_path().string()});
            ASSERT_TRUE(child.Started());
            const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
            while (!fs::exists(ready) && !child.WaitForEnd(0) && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(fs::exists(ready)) << "the child never turned the photo:\n" << child.Output();
            // At the worst moments: as soon as a turn gives a file a name beside the photo, or in
            // the temp folder; else somewhere inside a turn.
            if (kill % 3 == 0)
                KillAtNextNewName(child, protector + "/Family");
            else if (kill % 3 == 1)
                KillAtNextNewName(child, platform::TempFolder().value());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
            child.Signal(SIGKILL);
            ASSERT_TRUE(child.WaitForEnd(testenv::kEventLimitMs));
            fs::remove_all(testenv::ReadFile(ready));

            // What a start cleans up: the runs' folders in the temp folder, the Protector's partial copies.
            RemoveLeftRunFolders();
            RemovePartialCopies(protector);

            EXPECT_EQ(HiddenFilesBelow(protector), std::vector<std::string>{}) << "plain hidden files";
            EXPECT_EQ(JpegFilesMadeSince(earlierJpegs, testenv::SandboxRoot(), protector), std::vector<std::string>{})
                << "copies outside the Photo Protector";
            std::string description;
            EXPECT_TRUE(ReadPhotoDescription(photo, description)) << "the photo is whole";
        }
    }
}

// The child of the test above: turns the photo it is told over and over until it is killed,
// saying once that the first turn is done.
TEST(RotationKill, DISABLED_RotatingChild) {
    const char* given = std::getenv(kRotationVariable);
    if (!given)
        GTEST_SKIP();
    std::vector<std::string> parts;
    for (std::stringstream fields(given); parts.size() < 3;) {
        std::string field;
        std::getline(fields, field, '|');
        parts.push_back(field);
    }
    setenv("TMPDIR", parts[0].c_str(), 1);
    const std::string ready = parts[1], photo = parts[2];
    // As ZELapp does at its start: a kill in the instant the turn's file has its marked name
    // leaves it to the next start only through this journal.
    KeepMarkedFileJournal();
    ASSERT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
    testenv::WriteFile(ready + ".part", testenv::SandboxRoot());
    fs::rename(ready + ".part", ready);
    for (;;)
        ASSERT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
}
