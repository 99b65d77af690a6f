#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/PathUtils.h"
#include "core/files/ResString.h"
#include "core/ui/ShellFileOperation.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DropChoice.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "organizer/FileTransfer.h"
#include "organizer/FolderContents.h"
#include "organizer/PhotoRotation.h"
#include "organizer/ZeldeskIni.h"
#include "platform/Messages.h"
#include "tests/common/OtherFileSystemFolder.h"
#include "tests/common/TestEnvironment.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::ViewStandIn;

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

    // A folder holding a link loop is checked and moved without walking the loop; the link is
    // no photo: it stays behind, with its folder, and is named.
    const std::string trip = MakeFolder(outside_, "day two");
    MakePhoto(trip, "c.jpg");
    fs::create_directory_symlink(trip, trip + "/loop");
    boxes_.clear();
    EXPECT_TRUE(actions_->DropFiles({trip}, false).empty()) << "its folder did not leave";
    EXPECT_TRUE(fs::exists(album + "/day two/c.jpg"));
    EXPECT_FALSE(fs::exists(trip + "/c.jpg"));
    EXPECT_TRUE(fs::is_symlink(trip + "/loop"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(album + "/day two/loop")));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(trip + "/loop"), std::string::npos) << boxes_[0];
    EXPECT_EQ(list_.RowCount(), 2) << "the folder's row shows what did arrive";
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

// The list is switched to another album while a paste still copies (as a click on the tree
// taken in the copy's progress did): the photos land where they were pasted and so do their
// rows; the album shown by then keeps its rows and its order file as they were.
TEST_F(FileListActionsTest, RowsOfAPasteLandOnlyInTheFolderTheFilesWentTo) {
    const std::string organizer = MakeFolder(root_, "Photo Organizer");
    const std::string into = MakeFolder(organizer, "Sample Folder 2");
    const std::string other = MakeFolder(organizer, "Sample Album 1");
    MakePhoto(other, "kept.jpg");
    ASSERT_TRUE(list_.FillFolder(other, 0));
    ASSERT_TRUE(list_.FillFolder(into, 0));
    const std::string otherOrder = testenv::ReadFile(OrderFilePath(other));
    ASSERT_FALSE(otherOrder.empty());
    std::vector<std::string> photos;
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) photos.push_back(MakePhoto(outside_, name));
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData(photos, false));
    QTimer::singleShot(0, &list_, [&] { list_.FillFolder(other, 0); });
    actions_->OnCommand(CFileListActions::kPaste);

    ASSERT_NE(list_.Contents(), nullptr);
    EXPECT_EQ(list_.Contents()->GetFolderPath(), other) << "the switch happened during the copy";
    ASSERT_EQ(list_.RowCount(), 1);
    EXPECT_EQ(fs::path(list_.ItemAt(0)->GetPath()).filename(), "kept.jpg");
    EXPECT_EQ(testenv::ReadFile(OrderFilePath(other)), otherOrder);
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) EXPECT_TRUE(fs::exists(into + "/" + name)) << name;
    ASSERT_TRUE(list_.FillFolder(into, 0));
    ASSERT_EQ(list_.RowCount(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(GetParentFolder(list_.ItemAt(row)->GetPath()), into + "/");
}

// A photo and its page offered together (as the list's own Copy offers them) are one item: the
// page goes with its photo, so a replace is asked once, for the photo.
TEST_F(FileListActionsTest, APhotoPastedWithItsPageIsAskedAboutOnce) {
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    MakePhoto(album, "a.jpg");
    MakeFile(album, "a.x9k");
    const std::string photo = MakePhoto(outside_, "a.jpg", 16, 12);
    const std::string page = MakeFile(outside_, "a.x9k", 30);
    ASSERT_TRUE(list_.FillFolder(album, 0));
    int questions = 0;
    CShellFileOperation::SetAskerOverride([&](const platform::FileOpQuestion&) {
        ++questions;
        return platform::FileOpAnswer::Yes;
    });
    EXPECT_EQ(actions_->DropFiles({photo, page}, true).size(), 1u);
    CShellFileOperation::SetAskerOverride(nullptr);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(testenv::ReadFile(album + "/a.jpg"), testenv::ReadFile(photo));
}

// A file the user chose to keep in the target's place is not the one that was sent: nothing
// arrived, and a declined move is no move.
TEST_F(FileListActionsTest, ATransferTheUserDeclinedIsNotReportedAsArrived) {
    const std::string to = MakeFolder(root_, "to");
    CShellFileOperation::SetAskerOverride(
        [](const platform::FileOpQuestion&) { return platform::FileOpAnswer::No; });
    for (const bool copy : {true, false}) {
        const std::string photo = MakeFile(outside_, "same.jpg", 20);
        MakeFile(to, "same.jpg", 30);
        const TransferOutcome outcome = TransferIntoFolder(nullptr, {photo}, to, copy);
        EXPECT_EQ(outcome.targets, std::vector<std::string>{""}) << copy;
        EXPECT_TRUE(outcome.userCancelled);
        EXPECT_TRUE(outcome.failed.empty()) << "the user's own No is not a failure";
        EXPECT_EQ(fs::file_size(to + "/same.jpg"), 30u);
        EXPECT_TRUE(fs::exists(photo));
    }
    CShellFileOperation::SetAskerOverride(nullptr);
    EXPECT_TRUE(boxes_.empty());
}

// A folder holding a pipe named like a photo: every photo arrives, and the user is told which
// items were left out.
TEST_F(FileListActionsTest, SpecialFilesInADroppedFolderAreNamedAndTheRestArrives) {
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    ASSERT_TRUE(list_.FillFolder(album, 0));
    const std::string day = MakeFolder(outside_, "day");
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}) MakePhoto(day, name);
    ASSERT_EQ(mkfifo((day + "/pipe.jpg").c_str(), 0600), 0);
    EXPECT_EQ(actions_->DropFiles({day}, true).size(), 1u);
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
        EXPECT_TRUE(fs::exists(album + "/day/" + name)) << name;
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(day + "/pipe.jpg"), std::string::npos) << boxes_[0];
    // The pipe dropped on its own: nothing blocks, nothing arrives, and it is named.
    EXPECT_TRUE(actions_->DropFiles({day + "/pipe.jpg"}, true).empty());
    EXPECT_FALSE(fs::exists(album + "/pipe.jpg"));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_NE(boxes_[1].find(day + "/pipe.jpg"), std::string::npos) << boxes_[1];
}

// A cut folder on a memory card holds a pipe, which is never moved: the photos arrive, but the
// folder stays on the card, so the cut did not arrive whole and stays on the clipboard.
TEST_F(FileListActionsTest, AMoveWhoseFolderStayedBehindIsNoArrivalAndKeepsTheCut) {
    const testenv::OtherFileSystemFolder card(root_);
    if (card.Path().empty()) GTEST_SKIP() << "no second file system (/dev/shm) here";
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    ASSERT_TRUE(list_.FillFolder(album, 0));
    const std::string day = MakeFolder(card.Path(), "day");
    for (const char* name : {"1.jpg", "2.jpg"}) MakePhoto(day, name);
    ASSERT_EQ(mkfifo((day + "/pipe.jpg").c_str(), 0600), 0);
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({day}, true));
    actions_->OnCommand(CFileListActions::kPaste);
    for (const char* name : {"1.jpg", "2.jpg"}) {
        EXPECT_TRUE(fs::exists(album + "/day/" + name)) << name;
        EXPECT_FALSE(fs::exists(day + "/" + name)) << name;
    }
    EXPECT_TRUE(fs::is_fifo(day + "/pipe.jpg"));
    const ClipboardFiles left = ReadFileMimeData(QGuiApplication::clipboard()->mimeData());
    EXPECT_TRUE(left.cut && left.paths.accepted.size() == 1) << "the cut stays";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(day + "/pipe.jpg"), std::string::npos) << boxes_[0];
}

// F2, a new name, Enter, then Rotate: the row shows the turned photo, not the one it had before
// the rename, and so it does after any later change of the file.
TEST_F(FileListActionsTest, TheRowOfARenamedPhotoFollowsLaterChangesOfItsFile) {
    const std::string album = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");
    MakePhoto(album, "beach.jpg", 48, 36);
    ASSERT_TRUE(list_.FillFolder(album, 0));
    ASSERT_TRUE(orgfixture::WaitFor([&] { return list_.AllRowsMade(); }));
    const FileRow& row = list_.Model()->Row(0);
    ASSERT_EQ(row.details[3].rfind("48x36", 0), 0u) << row.details[3];
    list_.SelectOnly({0});
    actions_->OnCommand(CFileListActions::kRename);
    auto* edit = list_.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setText("sunset");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(list_.ItemAt(0)->GetPath(), album + "/sunset.jpg");

    ASSERT_TRUE(RotatePhotoKeepingDescription(album + "/sunset.jpg", nullptr));
    list_.UpdateRowColumns(0, true);
    EXPECT_TRUE(orgfixture::WaitFor([&] { return row.details[3].rfind("36x48", 0) == 0; }))
        << row.details[3];
    EXPECT_TRUE(list_.AllRowsMade());
}

// Files dropped from outside, with the drag's own data and proposed action, as the file manager
// hands them over.
class FileDropTest : public FileListActionsTest {
protected:
    std::string album_ = MakeFolder(MakeFolder(root_, "Photo Organizer"), "Trip");

    void SetUp() override {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) MakePhoto(album_, name);
        ASSERT_TRUE(list_.FillFolder(album_, 0));
        view_.resize(620, 420);
        list_.setGeometry(0, 0, 600, 400);
        view_.show();
        ASSERT_EQ(list_.RowCount(), 5);
    }
    // A point in the upper half of the row: dropped rows go before it.
    QPoint UpperHalfOf(int row) const {
        const QRect rect = list_.visualRect(list_.Model()->index(row, 0));
        return QPoint(rect.center().x(), rect.top() + 1);
    }
    std::string NameAt(int row) const { return fs::path(list_.ItemAt(row)->GetPath()).filename().string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < list_.RowCount(); ++row) names.push_back(NameAt(row));
        return names;
    }
    void Drop(const std::vector<std::string>& paths, QPoint at, Qt::DropActions possible,
              Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMimeData* data = MakeFileMimeData(paths, false);
        // As in a real drag the pointer enters first: later events go to whoever took it.
        QDragEnterEvent enter(at, possible, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(list_.viewport(), &enter);
        QDragMoveEvent move(at, possible, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(list_.viewport(), &move);
        dropLineShown_ = list_.DropPosition();
        QDropEvent drop(at, possible, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(list_.viewport(), &drop);
        delete data;
    }
    int dropLineShown_ = -1;
};

TEST_F(FileDropTest, ADropDoesWhatTheSourceProposesAndKeepsTheOriginalsOfACopy) {
    struct Case {
        Qt::DropActions possible;
        Qt::KeyboardModifiers keys;
        bool originalStays;
    } cases[] = {
        {Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, true},  // the source proposes a copy
        {Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, false},  // the user asks for a move
        {Qt::MoveAction, Qt::NoModifier, false},                       // the source allows only a move
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string photo = MakePhoto(outside_, "new" + std::to_string(n++) + ".jpg");
        Drop({photo}, UpperHalfOf(0), c.possible, c.keys);
        EXPECT_EQ(fs::exists(photo), c.originalStays) << photo;
        EXPECT_TRUE(fs::exists(album_ + "/" + fs::path(photo).filename().string())) << photo;
    }
}

TEST(DropChoice, BetweenFileSystemsAProposedMoveCopiesUnlessTheUserAsksForAMove) {
    const auto both = Qt::CopyAction | Qt::MoveAction;
    struct Case {
        Qt::DropAction proposed;
        Qt::DropActions possible;
        Qt::KeyboardModifiers keys;
        bool between;
        Qt::DropAction expected;
    } cases[] = {
        {Qt::CopyAction, both, Qt::NoModifier, false, Qt::CopyAction},
        {Qt::MoveAction, both, Qt::NoModifier, false, Qt::MoveAction},
        {Qt::MoveAction, both, Qt::NoModifier, true, Qt::CopyAction},
        {Qt::MoveAction, both, Qt::ShiftModifier, true, Qt::MoveAction},
        {Qt::MoveAction, both, Qt::ControlModifier, false, Qt::CopyAction},
        {Qt::MoveAction, Qt::MoveAction, Qt::NoModifier, true, Qt::MoveAction},
        {Qt::CopyAction, Qt::CopyAction, Qt::ShiftModifier, false, Qt::CopyAction},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideDropAction(c.proposed, c.possible, c.keys, c.between), c.expected)
            << c.proposed << " " << c.keys << " " << c.between;
    const std::string here = testenv::MakeTempFolder("here");
    EXPECT_FALSE(AnyOnOtherFileSystem({MakeFile(here, "a.jpg")}, here));
    EXPECT_TRUE(AnyOnOtherFileSystem({"/proc/self/status"}, here));
}

TEST_F(FileDropTest, DroppedFilesLandAtTheDropLineAndAreSelected) {
    const std::string x = MakePhoto(outside_, "x.jpg");
    const std::string y = MakePhoto(outside_, "y.jpg");
    Drop({x, y}, UpperHalfOf(2), Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(dropLineShown_, 2) << "the line showed where the rows would go";
    EXPECT_EQ(list_.DropPosition(), -1) << "and is gone after the drop";
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "x.jpg", "y.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(list_.SelectedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(list_.ItemAt(2)->GetIndex(), 3);
    // The order is the album's: it is what the folder shows next time.
    CFileList again(nullptr);
    ASSERT_TRUE(again.FillFolder(album_, 0));
    EXPECT_EQ(fs::path(again.ItemAt(2)->GetPath()).filename(), "x.jpg");
    // Below the last row: at the end.
    const QRect last = list_.visualRect(list_.Model()->index(list_.RowCount() - 1, 0));
    Drop({MakePhoto(outside_, "z.jpg")}, QPoint(last.center().x(), last.bottom() + 20), Qt::CopyAction);
    EXPECT_EQ(NameAt(list_.RowCount() - 1), "z.jpg");
    EXPECT_EQ(list_.SelectedRows(), std::vector<int>{list_.RowCount() - 1});
}

TEST_F(FileDropTest, ACutIsCompletedWhenItsFilesAreMovedAway) {
    const std::string other = MakeFolder(root_ + "/Photo Organizer", "Other");
    // Another program pastes the cut: it moves the files and takes the cut off the clipboard.
    list_.clearSelection();
    for (int row : {1, 2})
        list_.selectionModel()->select(list_.Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    actions_->OnCommand(CFileListActions::kCut);
    Posted();
    fs::rename(album_ + "/b.jpg", other + "/b.jpg");
    fs::rename(album_ + "/c.jpg", other + "/c.jpg");
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(orgfixture::WaitFor([&] { return list_.RowCount() == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.jpg", "d.jpg", "e.jpg"}));
    const auto posted = Posted();
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::pair<unsigned, WPARAM>{UM_REFRESH_TREE, 0}),
              posted.end()) << "the tree shows where they went";

    // One that leaves the cut on the clipboard: the folder's change completes it, and the
    // clipboard is emptied once every cut file left.
    list_.clearSelection();
    list_.selectionModel()->select(list_.Model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    actions_->OnCommand(CFileListActions::kCut);
    fs::rename(album_ + "/a.jpg", other + "/a.jpg");
    EXPECT_TRUE(orgfixture::WaitFor([&] { return list_.RowCount() == 2; }));
    EXPECT_TRUE(orgfixture::WaitFor([] {
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        return !now || !now->hasFormat(kUriListFormat);
    }));
}

}  // namespace
