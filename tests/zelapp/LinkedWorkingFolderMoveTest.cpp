// A working folder linked to a folder on another disk (the Photo Protector above all): a move of
// the Folder-Album to another drive keeps it the account's folder, reached through a link at its
// new place, or refuses with the reason before anything moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/account/WorkingFolders.h"
#include "core/files/RegistryHelpers.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/Messages.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/ZELApp.h"

namespace linkedmove {

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

class LinkedWorkingFolderMove : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        zeltest::MakeProgramFolder({}, {});
        const std::string base = zeltest::MakeHomeFolder("linked");
        oldRoot_ = base + "/Folder-Album";
        newRoot_ = base + "/new drive/Folder-Album";
        elsewhere_ = base + "/other disk/Private";
        ASSERT_TRUE(WriteFile(oldRoot_ + "/Photo Organizer/Trip/a.jpg", "photo"));
        ASSERT_TRUE(WriteFile(elsewhere_ + "/Trip/secret.jpg.ejp", "locked photo"));
        fs::create_symlink(elsewhere_, oldRoot_ + "/Photo Protector");
    }
    // Moves the root to the new drive, the user answering Yes; whether it moved.
    bool Move(zeltest::ScriptedMessageBoxes&) {
        zel::ZelAppParts parts;
        parts.driveDialog = [this](bool, const std::string&) {
            fs::create_directories(newRoot_);
            return newRoot_;
        };
        app_ = std::make_unique<zel::CZELApp>(parts);
        app_->m_Account.m_OptionBlock.root = oldRoot_;
        app_->m_Account.SaveOptionBlock();
        const bool moved = app_->SetupAlbumRoot(false);
        app_->SetFolderGuard(false);
        return moved;
    }

    std::string oldRoot_, newRoot_, elsewhere_;
    std::unique_ptr<zel::CZELApp> app_;
};

TEST_F(LinkedWorkingFolderMove, TheMovedFolderAlbumsProtectorHoldsTheLinkedPhotos) {
    zeltest::ScriptedMessageBoxes boxes(IDYES);
    ASSERT_TRUE(Move(boxes));
    const std::string protector = FindWorkingFolders(app_->m_Account, newRoot_).protector;
    EXPECT_EQ(app_->m_szProtectorDir, protector);
    EXPECT_EQ(ReadFile(protector + "/Trip/secret.jpg.ejp"), "locked photo");
    EXPECT_EQ(ReadFile(elsewhere_ + "/Trip/secret.jpg.ejp"), "locked photo") << "the photos stay where they are";
    EXPECT_EQ(ReadFile(newRoot_ + "/Photo Organizer/Trip/a.jpg"), "photo");
    for (const auto& box : boxes.shown)
        EXPECT_EQ(box.text.find("left where"), std::string::npos) << "nothing was left behind: " << box.text;
    EXPECT_FALSE(fs::exists(fs::symlink_status(oldRoot_ + "/Photo Protector")));
}

// The disk the link leads to is not there: nothing moves, and the user reads which folder, where
// it leads and why.
TEST_F(LinkedWorkingFolderMove, ALinkThatLeadsNowhereRefusesTheMoveBeforeAnythingMoves) {
    fs::rename(elsewhere_, elsewhere_ + "-unplugged");
    zeltest::ScriptedMessageBoxes boxes(IDYES);
    EXPECT_FALSE(Move(boxes));
    EXPECT_EQ(app_->AlbumRoot(), oldRoot_);
    EXPECT_EQ(ReadFile(oldRoot_ + "/Photo Organizer/Trip/a.jpg"), "photo");
    EXPECT_TRUE(fs::is_symlink(oldRoot_ + "/Photo Protector"));
    EXPECT_FALSE(fs::exists(newRoot_ + "/Photo Organizer"));
    ASSERT_FALSE(boxes.shown.empty());
    const std::string& box = boxes.shown.back().text;
    EXPECT_NE(box.find(oldRoot_ + "/Photo Protector"), std::string::npos) << box;
    EXPECT_NE(box.find(elsewhere_), std::string::npos) << box;
    EXPECT_NE(box.find("No such file or directory"), std::string::npos) << box;
}

}  // namespace linkedmove
