#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ui/ZelMessageBox.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

class DirTreeActionsTest : public ::testing::Test {
protected:
    std::string root_ = testenv::MakeTempFolder("Folder-Album");
    std::string organizer_ = MakeFolder(root_, "Photo Organizer");
    std::string protector_ = MakeFolder(root_, "Photo Protector");
    std::string music_ = MakeFolder(root_, "Background Music");
    QWidget view_;
    CDirTree* tree_ = new CDirTree(nullptr, &view_);
    CDirTreeActions* actions_ = nullptr;
    std::vector<std::string> boxes_;
    zel::MessageBoxAnswerer previous_ = zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string&, uint32_t) {
            boxes_.push_back(text);
            return 1;
        });

    void SetUp() override {
        tree_->SetRoots({organizer_, protector_, music_});
        tree_->Rebuild();
        // No Photo Protector account: its root stays locked.
        actions_ = new CDirTreeActions(*tree_, {&view_, nullptr});
    }
    ~DirTreeActionsTest() override { zel::SetZelMessageBoxAnswerer(previous_); }
    QTreeWidgetItem* Item(const std::string& path) {
        tree_->RefreshAll();
        return tree_->ItemOfPath(path);
    }
};

TEST_F(DirTreeActionsTest, FoldersMoveBetweenAlbumsButNeverIntoThemselves) {
    const std::string trip = MakeFolder(organizer_, "Trip");
    MakePhoto(trip, "a.jpg");
    const std::string days = MakeFolder(trip, "Days");
    const std::string other = MakeFolder(organizer_, "Other");

    // Into itself or below itself: refused and said, nothing moves.
    EXPECT_TRUE(actions_->DropFiles({trip}, Item(trip), false).empty());
    EXPECT_TRUE(actions_->DropFiles({trip}, Item(days), false).empty());
    ASSERT_EQ(boxes_.size(), 2u);
    for (const std::string& box : boxes_)
        EXPECT_NE(box.find("cannot be put into itself"), std::string::npos) << box;
    EXPECT_TRUE(fs::exists(trip + "/a.jpg") && fs::is_directory(days));

    // A move to where it already is changes nothing and asks nothing.
    boxes_.clear();
    EXPECT_TRUE(actions_->DropFiles({days}, Item(trip), false).empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(fs::is_directory(days));

    EXPECT_EQ(actions_->DropFiles({trip}, Item(other), false).size(), 1u);
    EXPECT_TRUE(fs::exists(other + "/Trip/a.jpg"));
    EXPECT_TRUE(fs::exists(other + "/Trip/Days"));
    EXPECT_FALSE(fs::exists(trip));
}

TEST_F(DirTreeActionsTest, TheLockedPhotoProtectorTakesNothing) {
    const std::string photo = MakePhoto(root_, "private.jpg");
    EXPECT_TRUE(actions_->DropFiles({photo}, Item(protector_), true).empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(fs::exists(protector_ + "/private.jpg"));
}

}  // namespace
