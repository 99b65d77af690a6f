#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/formats/MediaTypes.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "platform/Messages.h"
#include "protector/ProtectorFolder.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::ViewStandIn;
using orgfixture::WaitFor;

class DirTreeActionsTest : public ::testing::Test {
protected:
    std::string root_ = testenv::MakeTempFolder("Folder-Album");
    std::string organizer_ = MakeFolder(root_, "Photo Organizer");
    std::string protector_ = MakeFolder(root_, "Photo Protector");
    std::string music_ = MakeFolder(root_, "Background Music");
    // No Photo Protector login unless a test logs in: its root stays locked.
    AccountRecord account_;
    // Built from account_, so account_ must stay declared above it; members are initialised in
    // declaration order.
    CProtectorFolder protectorFolder_{account_, protector_};
    ViewStandIn view_;
    // Made at construction from view_, which is declared earlier; the roots are set only in SetUp.
    CDirTree* tree_ = new CDirTree(nullptr, &view_);
    // Created in SetUp, after the roots are set and the tree is rebuilt.
    CDirTreeActions* actions_ = nullptr;
    std::vector<std::string> boxes_;
    // Installed while the fixture is constructed, so it is already in place for SetUp and every
    // test; the old answerer is kept for the destructor.
    zel::MessageBoxAnswerer previous_ = zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string&, uint32_t) {
            boxes_.push_back(text);
            return 1;
        });

    void SetUp() override {
        tree_->SetRoots({organizer_, protector_, music_});
        tree_->Rebuild();
        // The actions get the view, which receives posted messages, and the protector folder,
        // whose locked or unlocked state decides what that root accepts.
        actions_ = new CDirTreeActions(*tree_, {&view_, &protectorFolder_});
    }
    ~DirTreeActionsTest() override { zel::SetZelMessageBoxAnswerer(previous_); }
    QTreeWidgetItem* Item(const std::string& path) {
        // Refreshes first so that folders the test made after SetUp have items to look up.
        tree_->RefreshAll();
        return tree_->ItemOfPath(path);
    }
    // The tree on screen, `height` pixels high, with the Photo Organizer's folders showing.
    void ShowTree(int height) {
        view_.resize(260, height);
        tree_->setGeometry(view_.rect());
        tree_->RefreshAll();
        // Expands the Photo Organizer root so its subfolders have visible rows; the drag helpers
        // need visible rows to find a point over them.
        tree_->ItemOfPath(organizer_)->setExpanded(true);
        view_.show();
    }
    // A drag of a photo from outside, where the window system puts it in the tree's viewport.
    void DragOver(QTreeWidgetItem* item, QEvent::Type type = QEvent::DragMove) {
        DragOver(tree_->visualItemRect(item).center(), type);
    }
    void DragOver(QPoint point, QEvent::Type type = QEvent::DragMove) {
        // Every drag carries the one URL root_/a.jpg; these tests look only at expanding and
        // scrolling, not at what arrives.
        dragData_.setUrls({QUrl::fromLocalFile(QString::fromStdString(root_ + "/a.jpg"))});
        // Offers both copy and move with the left button held; callers pass DragEnter for the
        // first event and DragMove after it.
        QDragMoveEvent event(point, Qt::CopyAction | Qt::MoveAction, &dragData_, Qt::LeftButton,
                             Qt::NoModifier, type);
        QCoreApplication::sendEvent(tree_->viewport(), &event);
    }
    void DragLeave() {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(tree_->viewport(), &event);
    }
    // A fixture member rather than a local, so the pointer the events hold stays valid for as long
    // as the tree might read it.
    QMimeData dragData_;
};

TEST_F(DirTreeActionsTest, FoldersMoveBetweenAlbumsButNeverIntoThemselves) {
    const std::string trip = MakeFolder(organizer_, "Trip");
    MakePhoto(trip, "a.jpg");
    const std::string days = MakeFolder(trip, "Days");
    const std::string other = MakeFolder(organizer_, "Other");

    // Into itself or below itself: refused and said, nothing moves.
    EXPECT_TRUE(actions_->DropFiles({trip}, Item(trip), false).empty());
    // The second argument is the drop target, and false asks for a move; Days lies inside Trip, so
    // this is "below itself" and is refused like the drop onto Trip itself.
    EXPECT_TRUE(actions_->DropFiles({trip}, Item(days), false).empty());
    ASSERT_EQ(boxes_.size(), 2u);
    // One box for each of the two refusals, and each must give this reason.
    for (const std::string& box : boxes_)
        EXPECT_NE(box.find("cannot be put into itself"), std::string::npos) << box;
    EXPECT_TRUE(fs::exists(trip + "/a.jpg") && fs::is_directory(days));

    // A move to where it already is changes nothing and asks nothing.
    boxes_.clear();
    // Days already sits directly in Trip, so this move would change nothing; it returns no paths
    // and shows no box.
    EXPECT_TRUE(actions_->DropFiles({days}, Item(trip), false).empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(fs::is_directory(days));

    // One arrived path, the moved Trip; its photo and subfolder go with it, and nothing is left at
    // the old place.
    EXPECT_EQ(actions_->DropFiles({trip}, Item(other), false).size(), 1u);
    EXPECT_TRUE(fs::exists(other + "/Trip/a.jpg"));
    EXPECT_TRUE(fs::exists(other + "/Trip/Days"));
    EXPECT_FALSE(fs::exists(trip));
}

TEST_F(DirTreeActionsTest, TheLockedPhotoProtectorTakesNothing) {
    const std::string photo = MakePhoto(root_, "private.jpg");
    // account_ was never logged in, so the protector root is locked; even a copy (true) is refused
    // with exactly one box.
    EXPECT_TRUE(actions_->DropFiles({photo}, Item(protector_), true).empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(fs::exists(protector_ + "/private.jpg"));
}

TEST_F(DirTreeActionsTest, ADragRestingOnACollapsedFolderOpensIt) {
    MakeFolder(MakeFolder(organizer_, "Other"), "Inside");
    MakeFolder(MakeFolder(organizer_, "Trip"), "Days");
    ShowTree(300);
    QTreeWidgetItem* trip = tree_->ItemOfPath(organizer_ + "/Trip");
    QTreeWidgetItem* other = tree_->ItemOfPath(organizer_ + "/Other");
    ASSERT_TRUE(trip && other);
    ASSERT_FALSE(trip->isExpanded() || other->isExpanded());

    // Passing over folders on the way opens none of them.
    DragOver(other, QEvent::DragEnter);
    // Hovers alternate trip, other, trip at half the expand delay each, so the pointer never rests
    // a full delay on one folder. After about 1.5 delays, neither folder may be open.
    for (int pass = 0; pass < 3; ++pass) {
        QTest::qWait(CDirTreeActions::kExpandDelayMs / 2);
        DragOver(pass % 2 ? other : trip);
    }
    EXPECT_FALSE(other->isExpanded());
    EXPECT_FALSE(trip->isExpanded());

    // Resting on one opens it, and only it.
    EXPECT_TRUE(WaitFor([&] { return trip->isExpanded(); }, testenv::kEventLimitMs));
    EXPECT_FALSE(other->isExpanded());

    // A drag that went away opens nothing more.
    DragOver(other);
    // The leave must cancel the pending expand of other, even after twice the delay.
    DragLeave();
    QTest::qWait(2 * CDirTreeActions::kExpandDelayMs);
    EXPECT_FALSE(other->isExpanded());
}

TEST_F(DirTreeActionsTest, ADragAtTheTopOrBottomEdgeScrollsTheTree) {
    // Thirty folders named Album 100 to Album 129 in a tree 120 pixels high give the scroll bar a
    // range above zero.
    for (int i = 0; i < 30; ++i) MakeFolder(organizer_, "Album " + std::to_string(100 + i));
    ShowTree(120);
    QScrollBar* bar = tree_->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Three pixels above the viewport's bottom edge, inside the edge band that scrolls.
    const int bottom = tree_->viewport()->height() - 3;

    DragOver(QPoint(40, bottom), QEvent::DragEnter);
    EXPECT_TRUE(WaitFor([&] { return bar->value() >= 3; }, testenv::kEventLimitMs));
    DragOver(QPoint(40, 3));
    const int down = bar->value();
    // Near the top edge the tree must scroll back up, below the value it had reached.
    EXPECT_TRUE(WaitFor([&] { return bar->value() < down; }, testenv::kEventLimitMs));
    // Away from the edges it stays where it is.
    DragOver(QPoint(40, bottom / 2));
    const int rested = bar->value();
    // Half-way down the viewport, 300 ms with no scroll change shows the edge scrolling stopped.
    QTest::qWait(300);
    EXPECT_EQ(bar->value(), rested);
    DragLeave();
}

// The tree's Paste is offered only for what the folder would take: any folder, photos and
// videos for both kinds of photo folder, music for Background Music, extensions in any case.
// The file list of the same folder offers the same.
TEST_F(DirTreeActionsTest, PasteIsOfferedOnlyForWhatTheFolderTakes) {
    // The login query says yes, so the protector root is unlocked and its menu can offer Paste.
    tree_->SetLoginQuery([] { return true; });
    tree_->RefreshAll();
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string folder = MakeFolder(outside, "Trip");
    const std::string photo = MakePhoto(outside, "Beach.JPG");
    const std::string song = MakeFile(outside, "theme.Mp3");
    const std::string video = MakeFile(outside, "clip.AVI");
    const std::string text = MakeFile(outside, "note.txt");
    struct Case {
        const char* what;
        std::string path;
        // Whether Paste should be offered into the Photo Organizer, the Photo Protector and
        // Background Music.
        bool organizer, protector, music;
    };
    const Case cases[] = {
        {"folder", folder, true, true, true},
        {"photo", photo, true, true, false},
        {"music", song, false, false, true},
        {"video", video, true, true, false},
        {"text", text, false, false, false},
        {"album page", MakeFile(outside, "Lone.X9K"), true, true, false},
        {"encrypted photo", MakeFile(outside, "Beach.jpg.ejp"), false, true, false},
    };
    // Finds the menu's Paste entry by its text and reports whether it is enabled; a menu without
    // Paste fails the test.
    const auto pasteOffered = [](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->text() == "Paste") return action->isEnabled();
        ADD_FAILURE() << "no Paste in the menu";
        return false;
    };
    CFileList list(nullptr, &view_);
    auto* listActions = new CFileListActions(list, {&view_, [] { return true; }, protector_});
    for (const Case& c : cases) {
        // false puts the file on the clipboard as a copy, not a cut.
        QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({c.path}, false));
        const std::pair<std::string, bool> folders[] = {
            {organizer_, c.organizer}, {protector_, c.protector}, {music_, c.music}};
        // The index picks the root and is also passed to the list as its category, in the order
        // organizer, protector, music.
        for (int category = 0; category < 3; ++category) {
            const auto& [root, offered] = folders[category];
            SCOPED_TRACE(std::string(c.what) + " into " + root);
            std::unique_ptr<QMenu> menu(tree_->BuildContextMenu(tree_->ItemOfPath(root)));
            ASSERT_TRUE(menu);
            EXPECT_EQ(pasteOffered(menu.get()), offered);
            ASSERT_TRUE(list.FillFolder(root, category));
            // The file list over the same folder must agree with the tree's menu about the same
            // clipboard data.
            EXPECT_EQ(listActions->CanPaste(QGuiApplication::clipboard()->mimeData()), offered);
        }
    }
}

// What a paste (the menu's or Ctrl+V) and a drop do with a lone album page file and an .ejp file,
// in the tree and in the list alike: the page arrives in both kinds of photo folder as a photo
// would, and is refused for music; an .ejp file arrives nowhere, and the Photo Protector says how
// such files come in.
TEST_F(DirTreeActionsTest, ALonePageFileArrivesInPhotoFoldersAndAnEjpFileIsExplained) {
    // Logged in through both the account and the tree's login query, so a refusal in the protector
    // comes from the file type, not from a lock.
    account_.m_bLoggedIn = 1;
    tree_->SetLoginQuery([] { return true; });
    tree_->RefreshAll();
    const std::string outside = testenv::MakeTempFolder("outside");
    CFileList list(nullptr, &view_);
    auto* listActions = new CFileListActions(list, {&view_, [] { return true; }, protector_});
    using Message = std::pair<unsigned, WPARAM>;
    using Messages = std::vector<Message>;
    const std::function<void(const std::string&, const std::string&, int)> ways[] = {
        [&](const std::string& path, const std::string& folder, int) {
            QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({path}, false));
            tree_->setCurrentItem(Item(folder));
            tree_->OnCommand(CDirTree::kPaste);
        },
        [&](const std::string& path, const std::string& folder, int) {
            // Tree drop asking for a copy, so the source file stays.
            actions_->DropFiles({path}, Item(folder), true);
        },
        [&](const std::string& path, const std::string& folder, int category) {
            // List Ctrl+V: the list shows the folder, then gets the key press that pastes.
            QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({path}, false));
            ASSERT_TRUE(list.FillFolder(folder, category));
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(&list, &paste);
        },
        [&](const std::string& path, const std::string& folder, int category) {
            // List drop asking for a copy.
            ASSERT_TRUE(list.FillFolder(folder, category));
            listActions->DropFiles({path}, true, -1);
        },
    };
    const char* const wayNames[] = {"tree paste", "tree drop", "list Ctrl+V", "list drop"};
    // What the view was asked to tell the user (choosing a tree folder posts messages of its own).
    const auto refusals = [&] {
        // Delivers posted messages to the view first, takes the whole list (leaving it empty) and
        // keeps only the two refusal kinds.
        QApplication::processEvents();
        Messages told;
        for (const Message& message : std::exchange(view_.messages, {}))
            if (message.first == UM_UNSUPPORTED_DROP || message.first == UM_EJP_DROP_HINT)
                told.push_back(message);
        return told;
    };
    const std::string folders[] = {organizer_, protector_, music_};
    // Expected refusal of an .ejp file for each category in order; for music the same message is
    // also what a page file gets, with WPARAM 2.
    const Message refusedFor[] = {{UM_UNSUPPORTED_DROP, 0}, {UM_EJP_DROP_HINT, 0}, {UM_UNSUPPORTED_DROP, 2}};
    for (int way = 0; way < 4; ++way)
        for (int category = 0; category < 3; ++category) {
            SCOPED_TRACE(std::string(wayNames[way]) + " into " + folders[category]);
            // Way and category make each name unique, e.g. way 2 into category 1 uses Lone21.x9k
            // and Beach21.jpg.ejp, so no earlier arrival is in the way.
            const std::string tag = std::to_string(way) + std::to_string(category);
            const std::string page = MakeFile(outside, "Lone" + tag + ".x9k");
            const std::string ejp = MakeFile(outside, "Beach" + tag + ".jpg.ejp");
            // Called only to throw away messages left by earlier steps, such as choosing a tree
            // folder.
            refusals();
            boxes_.clear();

            ways[way](page, folders[category], category);
            const Messages pageRefusals = refusals();
            const bool photoFolder = category != kCategoryMusic;
            EXPECT_EQ(fs::exists(folders[category] + "/" + fs::path(page).filename().string()), photoFolder);
            EXPECT_TRUE(fs::exists(page)) << "a paste or this drop copies";
            // A page brings no refusal into a photo folder; into music (category 2) it brings
            // refusedFor[2].
            EXPECT_EQ(pageRefusals, photoFolder ? Messages{} : Messages{refusedFor[category]});
            // boxes_.front() is read only when the check fails, that is, when some box was shown.
            EXPECT_TRUE(boxes_.empty()) << boxes_.front();

            ways[way](ejp, folders[category], category);
            const Messages ejpRefusals = refusals();
            // An .ejp file arrives in no folder, the unlocked Photo Protector included.
            EXPECT_FALSE(fs::exists(folders[category] + "/" + fs::path(ejp).filename().string()));
            EXPECT_EQ(ejpRefusals, Messages{refusedFor[category]});
        }
}

}  // namespace
