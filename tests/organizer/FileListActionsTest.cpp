#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/ResString.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DropChoice.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "platform/Messages.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;

// The organizer view's side: the user messages the list posts.
class ViewStandIn : public QWidget {
public:
    std::vector<std::pair<unsigned, WPARAM>> messages;

protected:
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType()) return QWidget::event(e);
        auto* message = static_cast<platform::CUserMessageEvent*>(e);
        messages.emplace_back(message->Message(), message->WParam());
        return true;
    }
};

class FileListActionsTest : public ::testing::Test {
protected:
    std::string root_ = testenv::MakeTempFolder("Folder-Album");
    std::string outside_ = testenv::MakeTempFolder("outside");
    ViewStandIn view_;
    CFileList list_{nullptr, &view_};
    bool loggedIn_ = false;
    CFileListActions* actions_ = new CFileListActions(
        list_, {&view_, [this] { return loggedIn_; }, root_ + "/Photo Protector"});
    std::vector<std::string> boxes_;
    zel::MessageBoxAnswerer previous_ = zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string&, uint32_t) {
            boxes_.push_back(text);
            return 1;
        });

    ~FileListActionsTest() override { zel::SetZelMessageBoxAnswerer(previous_); }
    std::vector<std::pair<unsigned, WPARAM>> Posted() {
        QApplication::processEvents();
        return std::exchange(view_.messages, {});
    }
};

TEST_F(FileListActionsTest, DroppedPhotosArriveAndOtherFilesAreRefused) {
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    ASSERT_TRUE(list_.FillFolder(album, 0));
    const std::string photo = MakePhoto(outside_, "beach.jpg");
    const std::string text = MakeFile(outside_, "notes.txt");

    EXPECT_EQ(actions_->DropFiles({photo}, true).size(), 1u);
    EXPECT_TRUE(fs::exists(album + "/beach.jpg"));
    EXPECT_TRUE(fs::exists(photo)) << "a copy leaves the original";
    EXPECT_EQ(list_.RowCount(), 1);

    EXPECT_TRUE(actions_->DropFiles({MakePhoto(outside_, "b.jpg"), text}, false).empty());
    Posted();
    EXPECT_TRUE(actions_->DropFiles({text}, false).empty());
    EXPECT_EQ(Posted(), (std::vector<std::pair<unsigned, WPARAM>>{{UM_UNSUPPORTED_DROP, 0}}));
    EXPECT_TRUE(fs::exists(text));
    EXPECT_EQ(list_.RowCount(), 1);

    // A folder holding a link loop is checked and moved without walking the loop.
    const std::string trip = MakeFolder(outside_, "day two");
    MakePhoto(trip, "c.jpg");
    fs::create_directory_symlink(trip, trip + "/loop");
    EXPECT_EQ(actions_->DropFiles({trip}, false).size(), 1u);
    EXPECT_TRUE(fs::exists(album + "/day two/c.jpg"));
    EXPECT_FALSE(fs::exists(trip));
}

TEST_F(FileListActionsTest, TheLockedPhotoProtectorTakesNothingAndEjpFilesGetTheHint) {
    const std::string protector = MakeFolder(root_, "Photo Protector");
    ASSERT_TRUE(list_.FillFolder(protector, 1));
    const std::string photo = MakePhoto(outside_, "private.jpg");
    EXPECT_TRUE(actions_->DropFiles({photo}, true).empty());
    EXPECT_EQ(boxes_, std::vector<std::string>{LoadResString(57722)});
    loggedIn_ = true;
    EXPECT_TRUE(actions_->DropFiles({MakeFile(outside_, "old.jpg.ejp")}, true).empty());
    EXPECT_EQ(Posted(), (std::vector<std::pair<unsigned, WPARAM>>{{UM_EJP_DROP_HINT, 0}}));
    EXPECT_EQ(actions_->DropFiles({photo}, true).size(), 1u);
}

TEST_F(FileListActionsTest, CutInTheListPastedElsewhereAndPastedCutClearsOnlyItsOwnClipboard) {
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    const std::string other = MakeFolder(root_ + "/Photo Organizer", "Other");
    MakePhoto(album, "a.jpg");
    ASSERT_TRUE(list_.FillFolder(album, 0));
    list_.selectAll();
    actions_->OnCommand(CFileListActions::kCut);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(kKdeCutSelectionFormat), "1");

    ASSERT_TRUE(list_.FillFolder(other, 0));
    actions_->OnCommand(CFileListActions::kPaste);
    EXPECT_TRUE(fs::exists(other + "/a.jpg"));
    EXPECT_FALSE(fs::exists(album + "/a.jpg")) << "a pasted cut moves";
    const QMimeData* after = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!after || !after->hasFormat(kUriListFormat)) << "the pasted cut is taken off";
}

TEST(DropChoice, APlainDropMovesAndCtrlCopies) {
    // The copy cursor Ctrl shows is what the drop does.
    QMimeData data;
    QWidget target;
    const QDropEvent plain(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
    const QDropEvent ctrl(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::ControlModifier);
    EXPECT_EQ(ChooseDropAction(&target, plain), std::optional<bool>(false));
    EXPECT_EQ(ChooseDropAction(&target, ctrl), std::optional<bool>(true));
}

}  // namespace
