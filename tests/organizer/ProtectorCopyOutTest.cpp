// A copy that takes photos out of the Photo Protector lands where anyone who may read that folder
// sees them, and stays there through every logout: the organizer asks first, as the outputs do.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/formats/MediaTypes.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "organizer/FileTransfer.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "protector/ProtectorFolder.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::ViewStandIn;

constexpr const char* kOnePhoto = "This photo is kept in the Photo Protector";
constexpr const char* kPhotos = "The photos of this album are kept in the Photo Protector";

class ProtectorCopyOut : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testenv::MakeHomeFolder("account") + "/Folder-Album";
        organizer_ = MakeFolder(root_, "Photo Organizer");
        protector_ = MakeFolder(root_, "Photo Protector");
        MakeFolder(root_, "Background Music");
        account_.m_OptionBlock.root = root_;
        account_.m_bLoggedIn = 1;
        ASSERT_TRUE(account_.SaveOptionBlock());
        desktop_ = platform::DesktopFolder();
        fs::create_directories(desktop_);
        previous_ = zel::SetZelMessageBoxAnswerer([this](const std::string& text, const std::string&, uint32_t type) {
            if ((type & MB_TYPEMASK) != MB_YESNO) {
                others_.push_back(text);
                return IDOK;
            }
            questions_.push_back(text);
            return answer_;
        });
    }
    void TearDown() override { zel::SetZelMessageBoxAnswerer(previous_); }

    // What the user was asked since the last call.
    std::vector<std::string> Asked() { return std::exchange(questions_, {}); }

    std::string root_, organizer_, protector_, desktop_;
    AccountRecord account_;
    int answer_ = IDNO;
    std::vector<std::string> questions_, others_;
    zel::MessageBoxAnswerer previous_;
    orgfixture::YesToFileQuestions replace_;  // a copy already there is replaced
};

// Whether the one question asked is the one expected (none when `expected` is null).
void ExpectAsked(const std::vector<std::string>& asked, const char* expected) {
    if (!expected) {
        EXPECT_TRUE(asked.empty()) << asked.front();
        return;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(expected), std::string::npos) << asked[0];
    // It names what takes the photos out: the copy.
    EXPECT_NE(asked[0].find("The copy takes"), std::string::npos) << asked[0];
}

// Every copy goes through one transfer: Copy to Desktop, a paste or drop into another album, the
// file manager's "Copy to Photo Organizer". Only what leaves the Photo Protector plain is asked
// about: a copy inside it, one from elsewhere, and ciphered photos (a locked Protector's) are not.
TEST_F(ProtectorCopyOut, ACopyOutOfThePhotoProtectorAsksAndNoWritesNothing) {
    const std::string family = MakeFolder(protector_, "Family");
    const std::string photo = MakePhoto(family, "Canon_40D.jpg");
    MakePhoto(family, "Nikon.jpg");
    const std::string locked = MakeFolder(protector_, "Locked");
    MakeFile(locked, "old.jpg.ejp");
    const std::string organizerPhoto = MakePhoto(MakeFolder(organizer_, "Trip"), "beach.jpg");
    const std::string album = MakeFolder(organizer_, "Album");
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string into;
        const char* asked;  // the question's first words, or null: none
    };
    const Case cases[] = {
        {"one photo to the desktop", {photo}, desktop_, kOnePhoto},
        {"one photo into an album outside", {photo}, album, kOnePhoto},
        {"two photos to the desktop", {photo, family + "/Nikon.jpg"}, desktop_, kPhotos},
        {"a folder to the desktop", {family}, desktop_, kPhotos},
        {"the Photo Protector itself", {protector_}, desktop_, kPhotos},
        {"one photo inside the Photo Protector", {photo}, locked, nullptr},
        {"a photo of the Photo Organizer", {organizerPhoto}, desktop_, nullptr},
        {"ciphered photos only", {locked}, desktop_, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto arrived = [&] {
            bool all = true;
            for (const std::string& path : c.paths) all = all && fs::exists(c.into + "/" + fs::path(path).filename().string());
            return all;
        };
        if (c.asked) {
            answer_ = IDNO;
            const TransferOutcome declined = TransferIntoFolder(nullptr, c.paths, c.into, true);
            ExpectAsked(Asked(), c.asked);
            for (const std::string& path : c.paths)
                EXPECT_FALSE(fs::exists(c.into + "/" + fs::path(path).filename().string())) << path;
            EXPECT_TRUE(declined.userCancelled);
            EXPECT_TRUE(declined.failed.empty());
            EXPECT_TRUE(others_.empty()) << "a No is the user's own: " << others_.front();
            for (const std::string& path : c.paths) fs::remove_all(c.into + "/" + fs::path(path).filename().string());
        }
        answer_ = IDYES;
        const TransferOutcome outcome = TransferIntoFolder(nullptr, c.paths, c.into, true);
        ExpectAsked(Asked(), c.asked);
        EXPECT_TRUE(outcome.AllArrived());
        EXPECT_TRUE(arrived());
        for (const std::string& path : c.paths) fs::remove_all(c.into + "/" + fs::path(path).filename().string());
    }
}

// The user's Copy to Desktop, in the file list and in the folder tree.
TEST_F(ProtectorCopyOut, CopyToDesktopOfTheListAndTheTreeAsksFirst) {
    const std::string family = MakeFolder(protector_, "Family");
    MakePhoto(family, "Canon_40D.jpg");
    ViewStandIn view;
    CFileList list(nullptr, &view);
    auto* listActions = new CFileListActions(list, {&view, [] { return true; }, protector_});
    auto* tree = new CDirTree(nullptr, &view);
    tree->SetRoots({organizer_, protector_, root_ + "/Background Music"});
    tree->SetLoginQuery([] { return true; });
    tree->Rebuild();
    CProtectorFolder protectorFolder(account_, protector_);
    new CDirTreeActions(*tree, {&view, &protectorFolder});

    ASSERT_TRUE(list.FillFolder(family, kCategoryProtectorPhotos));
    list.selectAll();
    tree->setCurrentItem(tree->ItemOfPath(family));
    struct Way {
        const char* what;
        std::function<void()> copyToDesktop;
        const char* asked;
        std::string arrives;
    };
    const Way ways[] = {
        {"the list's photo", [&] { listActions->OnCommand(CFileListActions::kCopyToDesktop); }, kOnePhoto,
         desktop_ + "/Canon_40D.jpg"},
        {"the tree's folder", [&] { tree->OnCommand(CDirTree::kCopyToDesktop); }, kPhotos,
         desktop_ + "/Family/Canon_40D.jpg"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        fs::remove_all(desktop_);
        fs::create_directories(desktop_);
        answer_ = IDNO;
        way.copyToDesktop();
        ExpectAsked(Asked(), way.asked);
        // No wrote nothing there.
        for (const auto& entry : fs::recursive_directory_iterator(desktop_)) ADD_FAILURE() << entry.path();
        answer_ = IDYES;
        way.copyToDesktop();
        ExpectAsked(Asked(), way.asked);
        EXPECT_TRUE(fs::exists(way.arrives));
    }
    EXPECT_TRUE(others_.empty()) << others_.front();
}

}  // namespace
