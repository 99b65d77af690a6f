// A copy or move that takes photos out of the Photo Protector puts them where anyone who may read
// that folder sees them, and they stay there through every logout: the organizer asks first, as
// the outputs do, whichever gesture asked for it.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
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

// The question's first words for one photo, and for items holding photos (a copy, a move).
constexpr const char* kOnePhoto = "The photo ";
constexpr const char* kPhotos = "What you copy holds photos kept in the Photo Protector";
constexpr const char* kMovedPhotos = "What you move holds photos kept in the Photo Protector";
// The album outputs' words, which a copy has no business with.
constexpr const char* kOutputWords = "A Photo Album File";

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
        // The sandbox's desktop, emptied: each test sees only what it put there itself.
        desktop_ = platform::DesktopFolder();
        fs::remove_all(desktop_);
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

// Whether the one question asked is the one expected (none when `expected` is null), naming what
// takes the photos out (the copy or the move) and where they would lie.
void ExpectAsked(const std::vector<std::string>& asked, const char* expected, bool copy, const std::string& into) {
    if (!expected) {
        EXPECT_TRUE(asked.empty()) << asked.front();
        return;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(expected), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(copy ? "The copy puts" : "The move takes"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(into), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].find(kOutputWords), std::string::npos) << asked[0];
}

// Every copy and move of the organizer goes through one transfer: Copy to Desktop, a paste or
// drop into another album, the file manager's "Copy to Photo Organizer". Only what leaves the
// Photo Protector plain is asked about: a transfer inside it, one from elsewhere, and ciphered
// photos (a locked Protector's) are not. No writes and moves nothing.
TEST_F(ProtectorCopyOut, ATransferOutOfThePhotoProtectorAsksAndNoWritesNothing) {
    const std::string family = MakeFolder(protector_, "Family");
    const std::string photo = MakePhoto(family, "Canon_40D.jpg");
    MakePhoto(family, "Nikon.jpg");
    const std::string locked = MakeFolder(protector_, "Locked");
    MakeFile(locked, "old.jpg.ejp");
    const std::string organizerPhoto = MakePhoto(MakeFolder(organizer_, "Trip"), "beach.jpg");
    const std::string album = MakeFolder(organizer_, "Album");
    // A folder holding the whole Photo Protector, as a user's own folder that the account's
    // Photo Protector (a link in the Folder-Album) leads into.
    const std::string elsewhere = testenv::MakeHomeFolder("elsewhere");
    const std::string holder = MakeFolder(elsewhere, "Private");
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string into;
        bool copy;
        const char* asked;  // the question's first words, or null: none
    };
    const Case cases[] = {
        {"one photo copied to the desktop", {photo}, desktop_, true, kOnePhoto},
        {"one photo copied into an album outside", {photo}, album, true, kOnePhoto},
        {"one photo moved into an album outside", {photo}, album, false, kOnePhoto},
        {"two photos copied to the desktop", {photo, family + "/Nikon.jpg"}, desktop_, true, kPhotos},
        {"two photos moved into an album outside", {photo, family + "/Nikon.jpg"}, album, false, kMovedPhotos},
        {"a folder copied to the desktop", {family}, desktop_, true, kPhotos},
        {"a folder moved into an album outside", {family}, album, false, kMovedPhotos},
        {"the Photo Protector itself", {protector_}, desktop_, true, kPhotos},
        {"the Folder-Album holding the Photo Protector", {root_}, desktop_, true, kPhotos},
        {"one photo copied inside the Photo Protector", {photo}, locked, true, nullptr},
        {"one photo moved inside the Photo Protector", {photo}, locked, false, nullptr},
        {"a photo of the Photo Organizer", {organizerPhoto}, desktop_, true, nullptr},
        {"a photo of the Photo Organizer moved", {organizerPhoto}, album, false, nullptr},
        {"ciphered photos only", {locked}, desktop_, true, nullptr},
        {"ciphered photos moved", {locked}, album, false, nullptr},
    };
    const auto there = [](const Case& c, const std::string& path) {
        return c.into + "/" + fs::path(path).filename().string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asked) {
            answer_ = IDNO;
            const TransferOutcome declined = TransferIntoFolder(nullptr, c.paths, c.into, c.copy);
            ExpectAsked(Asked(), c.asked, c.copy, c.into);
            for (const std::string& path : c.paths) {
                EXPECT_FALSE(fs::exists(there(c, path))) << path;
                EXPECT_TRUE(fs::exists(path)) << "No moved it: " << path;
            }
            EXPECT_TRUE(declined.userCancelled);
            EXPECT_TRUE(declined.failed.empty());
            EXPECT_TRUE(others_.empty()) << "a No is the user's own: " << others_.front();
        }
        answer_ = IDYES;
        const TransferOutcome outcome = TransferIntoFolder(nullptr, c.paths, c.into, c.copy);
        ExpectAsked(Asked(), c.asked, c.copy, c.into);
        EXPECT_TRUE(outcome.AllArrived());
        for (const std::string& path : c.paths) {
            EXPECT_TRUE(fs::exists(there(c, path))) << path;
            EXPECT_EQ(fs::exists(path), c.copy) << path;
            // Whatever was moved comes back for the next case.
            if (c.copy)
                fs::remove_all(there(c, path));
            else
                fs::rename(there(c, path), path);
        }
    }

    // The Photo Protector reached through a link: the folder holding its real place carries it.
    fs::rename(protector_, holder + "/Photo Protector");
    fs::create_directory_symlink(holder + "/Photo Protector", protector_);
    answer_ = IDNO;
    TransferIntoFolder(nullptr, {holder}, album, true);
    ExpectAsked(Asked(), kPhotos, true, album);
    EXPECT_FALSE(fs::exists(album + "/Private"));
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
        {"the tree's Photo Protector",
         [&] {
             tree->setCurrentItem(tree->ItemOfPath(protector_));
             tree->OnCommand(CDirTree::kCopyToDesktop);
         },
         kPhotos, desktop_ + "/Photo Protector/Family/Canon_40D.jpg"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        fs::remove_all(desktop_);
        fs::create_directories(desktop_);
        answer_ = IDNO;
        way.copyToDesktop();
        ExpectAsked(Asked(), way.asked, true, desktop_);
        // No wrote nothing there.
        for (const auto& entry : fs::recursive_directory_iterator(desktop_)) ADD_FAILURE() << entry.path();
        answer_ = IDYES;
        way.copyToDesktop();
        ExpectAsked(Asked(), way.asked, true, desktop_);
        EXPECT_TRUE(fs::exists(way.arrives));
    }
    EXPECT_TRUE(others_.empty()) << others_.front();
}


// Every gesture of the organizer that puts a Photo Protector photo (or a folder of them) into
// another album, through the entry point the user's hand reaches: a drop as the window system
// hands it over, the menu commands. A move asks as a copy does, No changes nothing (the photo
// stays in the Photo Protector, nothing arrives), Yes does what the gesture does.
class ProtectorGestures : public ProtectorCopyOut {
protected:
    void SetUp() override {
        ProtectorCopyOut::SetUp();
        list_ = new CFileList(nullptr, &view_);
        listActions_ = new CFileListActions(*list_, {&view_, [] { return true; }, protector_});
        tree_ = new CDirTree(nullptr, &view_);
        tree_->SetRoots({organizer_, protector_, root_ + "/Background Music"});
        tree_->SetLoginQuery([] { return true; });
        tree_->Rebuild();
        protectorFolder_ = std::make_unique<CProtectorFolder>(account_, protector_);
        new CDirTreeActions(*tree_, {&view_, protectorFolder_.get()});
        view_.resize(700, 500);
        tree_->setGeometry(0, 0, 300, 500);
        list_->setGeometry(300, 0, 400, 500);
        view_.show();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        ProtectorCopyOut::TearDown();
    }
    // The tree's row of the folder, shown.
    QTreeWidgetItem* ShownItem(const std::string& folder) {
        tree_->RefreshAll();
        for (const std::string& root : {organizer_, protector_})
            if (QTreeWidgetItem* item = tree_->ItemOfPath(root)) item->setExpanded(true);
        QTreeWidgetItem* item = tree_->ItemOfPath(folder);
        if (item) tree_->scrollToItem(item);
        return item;
    }
    // A drop of the paths on a widget's viewport as the window system hands it over. A drag of
    // the organizer's own proposes a move: without keys its synthetic stand-in offers only that.
    void DropOn(QWidget* viewport, QPoint at, const std::vector<std::string>& paths, Qt::KeyboardModifiers keys) {
        std::unique_ptr<QMimeData> data(MakeFileMimeData(paths, false));
        const Qt::DropActions possible = keys == Qt::NoModifier ? Qt::MoveAction : Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, possible, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, possible, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &drop);
    }
    void DropOnTree(const std::string& folder, const std::string& path, Qt::KeyboardModifiers keys) {
        QTreeWidgetItem* item = ShownItem(folder);
        ASSERT_NE(item, nullptr) << folder;
        DropOn(tree_->viewport(), tree_->visualItemRect(item).center(), {path}, keys);
    }
    void DropOnList(const std::string& folder, const std::string& path) {
        ASSERT_TRUE(list_->FillFolder(folder, kCategoryOrganizerPhotos));
        DropOn(list_->viewport(), QPoint(5, 5), {path}, Qt::NoModifier);
    }
    // Cut or Copy of the list's only row, then Paste in the list showing `folder`.
    void ListPaste(const std::string& from, const std::string& folder, bool cut) {
        ASSERT_TRUE(list_->FillFolder(from, kCategoryProtectorPhotos));
        list_->selectAll();
        listActions_->OnCommand(cut ? CFileListActions::kCut : CFileListActions::kCopy);
        ASSERT_TRUE(list_->FillFolder(folder, kCategoryOrganizerPhotos));
        listActions_->OnCommand(CFileListActions::kPaste);
    }
    void TreePaste(const std::string& source, const std::string& folder, bool cut) {
        tree_->setCurrentItem(ShownItem(source));
        tree_->OnCommand(cut ? CDirTree::kCut : CDirTree::kCopy);
        tree_->setCurrentItem(ShownItem(folder));
        tree_->OnCommand(CDirTree::kPaste);
    }

    ViewStandIn view_;
    CFileList* list_ = nullptr;
    CFileListActions* listActions_ = nullptr;
    CDirTree* tree_ = nullptr;
    std::unique_ptr<CProtectorFolder> protectorFolder_;
};

TEST_F(ProtectorGestures, EveryGestureThatTakesAPhotoOutAsksAndNoChangesNothing) {
    struct Gesture {
        const char* what;
        bool folder;  // a folder of the Photo Protector, else one photo of it
        bool move;
        std::function<void(const std::string& source, const std::string& album)> act;
    };
    const Gesture gestures[] = {
        {"a plain drag onto another album in the tree", false, true,
         [&](auto& source, auto& album) { DropOnTree(album, source, Qt::NoModifier); }},
        {"a Shift+drag onto another album in the tree", false, true,
         [&](auto& source, auto& album) { DropOnTree(album, source, Qt::ShiftModifier); }},
        {"a Ctrl+drag onto another album in the tree", false, false,
         [&](auto& source, auto& album) { DropOnTree(album, source, Qt::ControlModifier); }},
        {"a plain drag onto the open album's list", false, true,
         [&](auto& source, auto& album) { DropOnList(album, source); }},
        {"a drag of the tree's folder onto another album", true, true,
         [&](auto& source, auto& album) { DropOnTree(album, source, Qt::NoModifier); }},
        {"Cut and Paste in the list", false, true,
         [&](auto& source, auto& album) { ListPaste(fs::path(source).parent_path().string(), album, true); }},
        {"Copy and Paste in the list", false, false,
         [&](auto& source, auto& album) { ListPaste(fs::path(source).parent_path().string(), album, false); }},
        {"Cut and Paste in the tree", true, true, [&](auto& source, auto& album) { TreePaste(source, album, true); }},
        {"Copy and Paste in the tree", true, false, [&](auto& source, auto& album) { TreePaste(source, album, false); }},
    };
    int n = 0;
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        const std::string kept = MakeFolder(protector_, "Kept" + std::to_string(++n));
        const std::string photo = MakePhoto(kept, "photo" + std::to_string(n) + ".jpg");
        const std::string source = gesture.folder ? kept : photo;
        const std::string album = MakeFolder(organizer_, "Album" + std::to_string(n));
        const std::string arrives = album + "/" + fs::path(source).filename().string();
        const char* words = gesture.move ? "The move takes" : "The copy puts";

        answer_ = IDNO;
        gesture.act(source, album);
        std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), 1u) << "asked " << asked.size() << " times";
        EXPECT_NE(asked[0].find(words), std::string::npos) << asked[0];
        EXPECT_TRUE(fs::exists(photo)) << "No keeps the photo where it was";
        EXPECT_FALSE(fs::exists(arrives)) << "No writes nothing outside";

        answer_ = IDYES;
        gesture.act(source, album);
        asked = Asked();
        ASSERT_EQ(asked.size(), 1u) << "asked " << asked.size() << " times";
        EXPECT_TRUE(fs::exists(arrives));
        EXPECT_EQ(fs::exists(photo), !gesture.move) << "a move takes it away, a copy leaves it";
        EXPECT_TRUE(others_.empty()) << others_.front();
        QGuiApplication::clipboard()->clear();
    }
}


// A file manager that takes files from a drag or the clipboard copies or moves them itself, with
// no question: the open Photo Protector's photos and folders are handed only to this program,
// whose drops and pastes ask. What the Photo Organizer hands out any file manager reads.
TEST_F(ProtectorGestures, TheOpenPhotoProtectorHandsAFileManagerNothing) {
    const std::string kept = MakeFolder(protector_, "Kept");
    MakePhoto(kept, "photo.jpg");
    const std::string album = MakeFolder(organizer_, "Album");
    MakePhoto(album, "theirs.jpg");
    const auto offersFileManagers = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && (data->hasFormat(kUriListFormat) || data->hasFormat(kGnomeCopiedFilesFormat) ||
                        data->hasUrls() || data->hasText());
    };
    struct Way {
        const char* what;
        std::function<void()> give;
        bool fileManagersTake;
    };
    const Way ways[] = {
        {"the list's Copy of a Protector photo",
         [&] {
             ASSERT_TRUE(list_->FillFolder(kept, kCategoryProtectorPhotos));
             list_->selectAll();
             listActions_->OnCommand(CFileListActions::kCopy);
         },
         false},
        {"the list's Cut of a Protector photo",
         [&] {
             ASSERT_TRUE(list_->FillFolder(kept, kCategoryProtectorPhotos));
             list_->selectAll();
             listActions_->OnCommand(CFileListActions::kCut);
         },
         false},
        {"the tree's Copy of a Protector folder",
         [&] {
             tree_->setCurrentItem(ShownItem(kept));
             tree_->OnCommand(CDirTree::kCopy);
         },
         false},
        {"the list's Copy of an album's photo",
         [&] {
             ASSERT_TRUE(list_->FillFolder(album, kCategoryOrganizerPhotos));
             list_->selectAll();
             listActions_->OnCommand(CFileListActions::kCopy);
         },
         true},
        {"the tree's Copy of an album", [&] {
             tree_->setCurrentItem(ShownItem(album));
             tree_->OnCommand(CDirTree::kCopy);
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        QGuiApplication::clipboard()->clear();
        way.give();
        EXPECT_EQ(offersFileManagers(), way.fileManagersTake);
        EXPECT_TRUE(OffersFiles(QGuiApplication::clipboard()->mimeData())) << "this program takes them";
    }
}

}  // namespace
