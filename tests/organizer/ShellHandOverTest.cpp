/*
 * Tests CShellHandOver, which takes lists of paths written as string values under a shared
 * registry key and, on each PollShellCommands, takes the value away and sends the paths to a
 * folder, warns, shows the window or gives a hint. The fixture builds HandOverActions whose
 * callbacks record each copy, warning, shown window, hint and refresh, while the copy itself does
 * a real transfer. Each test writes a value with Hand, polls, then checks that the value is gone
 * and which callbacks ran.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "organizer/PhotoRotation.h"
#include "organizer/FileTransfer.h"
#include "organizer/ShellHandOver.h"
#include "platform/Registry.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

// Writes one value as the handing side would, creating the key's parents if needed; the value's
// name picks the kind of list, and each path in the list ends with a "|".
void Hand(const std::string& name, const std::string& value) {
    platform::Registry::User().WriteValue(platform::RootKey::LocalMachine, kSharedKeyPath, name,
                                          platform::RegValue::String(value),
                                          platform::KeyDisposition::CreateWithParents);
}

// True while the value still exists, that is, while no poll has taken it.
bool Waiting(const std::string& name) {
    return platform::Registry::User()
        .ReadValue(platform::RootKey::LocalMachine, kSharedKeyPath, name)
        .has_value();
}

class ShellHandOverTest : public ::testing::Test {
protected:
    std::string root_ = testenv::MakeTempFolder("Folder-Album");
    std::string source_ = testenv::MakeTempFolder("outside");
    std::vector<std::pair<std::vector<std::string>, std::string>> copies_;
    std::vector<std::string> warnings_;
    int shown_ = 0, hints_ = 0, refreshes_ = 0;
    bool loggedIn_ = false;
    std::function<void()> duringCopy_;
    // Declared after root_ and the recorders because members start up in declaration order:
    // Actions() makes the three folders under root_, and its callbacks write those members.
    CShellHandOver poll_{Actions()};

    HandOverActions Actions() {
        HandOverActions actions;
        actions.loggedIn = [this] { return loggedIn_; };
        actions.organizerDir = MakeFolder(root_, "Photo Organizer");
        actions.protectorDir = MakeFolder(root_, "Photo Protector");
        actions.musicDir = MakeFolder(root_, "Background Music");
        // The duringCopy_ hook runs before the transfer, so a test can act while a copy is under
        // way; the result is whether every path arrived.
        actions.copy = [this](const std::vector<std::string>& paths, const std::string& folder) {
            copies_.emplace_back(paths, folder);
            if (duringCopy_) duringCopy_();
            return TransferIntoFolder(nullptr, paths, folder, true).AllArrived();
        };
        actions.warn = [this](const std::string& text) { warnings_.push_back(text); };
        actions.showWindow = [this] { ++shown_; };
        actions.ejpDropHint = [this] { ++hints_; };
        actions.refresh = [this] { ++refreshes_; };
        return actions;
    }
};

TEST_F(ShellHandOverTest, EachListGoesToItsFolderOrIsRefusedWithItsMessage) {
    const std::string photo = MakeFile(source_, "beach.jpg");
    const std::string song = MakeFile(source_, "song.mp3");
    const std::string ejp = MakeFile(source_, "locked.jpg.ejp");
    struct Case {
        std::string value, list;
        bool loggedIn;
        std::string copiedInto;  // folder name, or empty
        std::string warning;     // expected text, or empty
        int hints, refreshes;
    };
    // Each value name accepts only its own files. A list mixing a song into cpline is refused
    // whole, with no partial copy. The encline value with a plain photo is refused while logged
    // out but copied in while logged in. An .ejp list handed over while logged in only gives the
    // hint.
    const std::vector<Case> cases = {
        {"cpline", photo + "|", false, "Photo Organizer", "", 0, 1},
        {"cpline", photo + "|" + song + "|", false, "", LoadResString(57785), 0, 0},
        {"musicline", song + "|", false, "Background Music", "", 0, 1},
        {"musicline", photo + "|", false, "", LoadResString(57786), 0, 0},
        {"encline", ejp + "|", false, "Photo Protector", "", 0, 0},
        {"encline", photo + "|", false, "", LoadResString(57722), 0, 0},
        {"encline", photo + "|", true, "Photo Protector", "", 0, 1},
        {"encline", ejp + "|", true, "", "", 1, 0},
    };
    for (const Case& c : cases) {
        copies_.clear();
        warnings_.clear();
        // The fixture lives through the whole loop, so the recorders are reset for each case.
        hints_ = refreshes_ = 0;
        loggedIn_ = c.loggedIn;
        Hand(c.value, c.list);
        poll_.PollShellCommands();
        SCOPED_TRACE(c.value + " " + c.list);
        // A refused list is taken away too, not left to be refused again on every poll.
        EXPECT_FALSE(Waiting(c.value));
        ASSERT_EQ(copies_.size(), c.copiedInto.empty() ? 0u : 1u);
        if (!c.copiedInto.empty()) {
            EXPECT_EQ(fs::path(copies_[0].second).filename(), c.copiedInto);
        }
        EXPECT_EQ(warnings_, c.warning.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.warning});
        EXPECT_EQ(hints_, c.hints);
        EXPECT_EQ(refreshes_, c.refreshes);
    }
}

TEST_F(ShellHandOverTest, SecondStartShowsTheWindowAndUninstallWarns) {
    // The "login" command only shows the window; "UNINSTALL" shows it as well and warns.
    Hand("cmdline", "login");
    poll_.PollShellCommands();
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(warnings_.empty());
    Hand("cmdline", "UNINSTALL");
    poll_.PollShellCommands();
    EXPECT_EQ(shown_, 2);
    EXPECT_EQ(warnings_, std::vector<std::string>{LoadResString(57776)});
}

TEST_F(ShellHandOverTest, AValueWrittenDuringAPollIsTakenByTheNextOneAndPollsDoNotNest) {
    const std::string first = MakeFile(source_, "first.jpg");
    const std::string second = MakeFile(source_, "second.jpg");
    Hand("cpline", first + "|");
    int innerCopies = -1;
    // Stands in for a timer firing inside the copy's modal loop. The inner poll sees IsPolling
    // true, and innerCopies stays at 1, so the inner poll copied nothing; the second value waits
    // for the outer poll to finish.
    duringCopy_ = [&] {
        // The file manager hands over again while the copy's progress runs its modal loop,
        // and the timer fires inside it.
        Hand("cpline", second + "|");
        EXPECT_TRUE(poll_.IsPolling());
        poll_.PollShellCommands();
        innerCopies = static_cast<int>(copies_.size());
        duringCopy_ = nullptr;
    };
    poll_.PollShellCommands();
    EXPECT_EQ(innerCopies, 1) << "the inner poll ran while the copy was running";
    EXPECT_TRUE(Waiting("cpline")) << "the new value waits for the next poll";
    poll_.PollShellCommands();
    ASSERT_EQ(copies_.size(), 2u);
    EXPECT_EQ(copies_[1].first, std::vector<std::string>{second});
    EXPECT_TRUE(fs::exists(root_ + "/Photo Organizer/first.jpg"));
    EXPECT_TRUE(fs::exists(root_ + "/Photo Organizer/second.jpg"));
}

TEST_F(ShellHandOverTest, LongListsAreTakenAndUnsafePathsRefused) {
    // Far beyond the 8 KB a fixed buffer would read.
    std::string list;
    std::vector<std::string> expected;
    // 150 names of about 40 characters each, plus the folder's path, push the list past 8192
    // bytes.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "photo number " + std::to_string(i) + " with a long name.jpg";
        list += MakeFile(source_, name) + "|";
        expected.push_back(name);
    }
    // A relative path and one stepping out through ".." follow the good ones; the 150 good paths
    // are still copied in one call, and a single warning names the refused entries.
    list += "relative/x.jpg|" + source_ + "/../escape.jpg|";
    ASSERT_GT(list.size(), 8192u);
    Hand("cpline", list);
    poll_.PollShellCommands();
    EXPECT_FALSE(Waiting("cpline"));
    ASSERT_EQ(copies_.size(), 1u);
    EXPECT_EQ(copies_[0].first.size(), 150u);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("relative/x.jpg"), std::string::npos);
    for (const std::string& name : expected)
        EXPECT_TRUE(fs::exists(root_ + "/Photo Organizer/" + name)) << name;
}

TEST_F(ShellHandOverTest, AFolderHoldingALinkLoopIsCheckedAndCopiedWithoutItsLinks) {
    const std::string folder = MakeFolder(source_, "trip");
    MakeFile(folder, "day.jpg");
    MakeFile(folder, "locked.jpg.ejp");
    fs::create_directory_symlink(folder, folder + "/again");
    fs::create_directory_symlink("../trip", folder + "/and again");
    Hand("cpline", folder + "|");
    // One .ejp file inside a handed-over folder refuses the whole list before any copy.
    poll_.PollShellCommands();
    ASSERT_EQ(copies_.size(), 0u) << "an .ejp file is no photo of the organizer";
    EXPECT_EQ(warnings_, std::vector<std::string>{LoadResString(57785)});

    fs::remove(folder + "/locked.jpg.ejp");
    warnings_.clear();
    // As the file manager's action hands a folder over: marked with a separator at its end.
    // The links are no photos: left out, and named.
    orgfixture::Boxes boxes;
    // The trailing separator is how a folder arrives from the file manager's action; both links
    // are left out of the copy, and one message box names the one whose target is relative.
    Hand("cpline", folder + "/|");
    poll_.PollShellCommands();
    EXPECT_TRUE(warnings_.empty());
    const std::string copied = root_ + "/Photo Organizer/trip";
    EXPECT_TRUE(fs::exists(copied + "/day.jpg"));
    // symlink_status is used so that a link counts as present even if its target does not resolve.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copied + "/again")));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(folder + "/and again"), std::string::npos) << boxes.texts[0];

    const std::string locked = MakeFolder(source_, "locked");
    MakeFile(locked, "x.jpg.ejp");
    MakeFile(locked, "qiv_set.dat");
    fs::create_directory_symlink(locked, locked + "/loop");
    // .ejp files, the qiv_set.dat file and a link that loops back still count as encrypted files
    // only, so the loop does not stop the check.
    EXPECT_TRUE(CShellHandOver::AllEncryptedFiles({locked}));
}

}  // namespace

namespace {

// Names from an old camera card or another system's archive: listed by their bytes, they are
// rotated, deleted, copied and handed over by the same bytes.
TEST_F(ShellHandOverTest, NamesThatAreNotUtf8WorkEverywhere) {
    const fs::path trash = orgfixture::EmptiedTrash();
    const std::vector<std::string> names = {"caf\xe9.jpg", "\xff\xfe.jpg", "bad\x80name.jpg"};
    orgfixture::Boxes boxes;
    orgfixture::YesToFileQuestions yes;
    const std::string organizer = root_ + "/Photo Organizer";
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        const std::string photo = source_ + "/" + name;
        // The photo is made 8 wide and 6 high under a plain name, then renamed to the non-UTF-8
        // bytes.
        fs::rename(MakePhoto(source_, "plain.jpg", 8, 6), photo);
        boxes.texts.clear();

        EXPECT_TRUE(RotatePhotoKeepingDescription(photo, nullptr));
        // Looked at under a plain name: the photo now stands 6 wide and 8 high.
        testenv::WriteFile(source_ + "/turned.jpg", testenv::ReadFile(photo));
        UINT width = 0, height = 0;
        CSilentSink sink;
        EXPECT_TRUE(ReadJpegSize(source_ + "/turned.jpg", width, height, sink));
        EXPECT_EQ(width, 6u);
        EXPECT_EQ(height, 8u);

        EXPECT_TRUE(TransferIntoFolder(nullptr, {photo}, MakeFolder(root_, "copies"), true).AllArrived());
        EXPECT_EQ(testenv::ReadFile(root_ + "/copies/" + name), testenv::ReadFile(photo));

        Hand("cpline", photo + "|");
        poll_.PollShellCommands();
        EXPECT_EQ(testenv::ReadFile(organizer + "/" + name), testenv::ReadFile(photo));

        // A sidecar with the photo's stem: substr drops the four bytes of ".jpg".
        MakeFile(source_, name.substr(0, name.size() - 4) + ".x9k");
        // Only the photo is in the returned list, yet its sidecar goes to the trash with it.
        EXPECT_EQ(DeleteAlbumItems(nullptr, {photo}, false), std::vector<std::string>{photo});
        EXPECT_FALSE(fs::exists(photo));
        EXPECT_TRUE(fs::exists(trash / name));
        EXPECT_TRUE(fs::exists(trash / (name.substr(0, name.size() - 4) + ".x9k")));
        // None of these steps may raise a message box or a warning over the odd bytes.
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        EXPECT_TRUE(warnings_.empty());
    }
}

}  // namespace
