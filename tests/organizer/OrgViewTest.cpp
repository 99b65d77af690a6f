#include "organizer/OrgView.h"

#include "albumview/PagePreviewDlg.h"
#include "albumview/PagePreviewHost.h"
#include "core/files/FolderGuard.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/image/PackedDib.h"
#include "core/ui/ImageButton.h"
#include "core/ui/ZelMessageBox.h"
#include "organizer/DescriptionWnd.h"
#include "organizer/DirTree.h"
#include "organizer/DirTreeActions.h"
#include "organizer/FileClipboard.h"
#include "organizer/FileListActions.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/PreviewPictures.h"
#include "organizer/ZeldeskIni.h"
#include "tests/common/TestEnvironment.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "tests/organizer/GuiThreadFileCalls.h"
#include "tests/organizer/OrganizerFixture.h"


#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QMimeData>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace {

using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;

// Runs `command` as the program runs a user's: from inside the event loop, so the loop a job
// waits in nests in it, and what holds off until a job's end (the folder watch's look) does.
void RunAsTheProgramDoes(const std::function<void()>& command) {
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            command();
            loop.quit();
        },
        Qt::QueuedConnection);
    loop.exec();
}

// The closed album the organizer opens with: a cover picture read from a photo file.
class CoverHost : public IPagePreviewHost {
public:
    std::string coverPhoto;
    std::string UserCoverPageFile() const override { return {}; }
    std::string OrganizerCoverTheme() const override { return "Snowy Day"; }
    void SetOrganizerCoverTheme(const std::string&) override {}
    std::string DefaultCoverTheme() const override { return "Snowy Day"; }
    bool ReadSkinEntry(const std::string&, std::string& bytes) override {
        bytes = platform::ReadTextFile(coverPhoto).value_or("");
        return !bytes.empty();
    }
    PageTurnFiles OrganizerTurnFiles() override { return {}; }
};

// The program around the organizer, as far as these tests need it.
class FakeHost : public IOrganizerHost {
public:
    explicit FakeHost(const std::string& root)
        : organizer(root + "/Photo Organizer"), protector(root + "/Photo Protector"),
          music(root + "/Background Music") {
        for (const std::string* folder : {&organizer, &protector, &music})
            std::filesystem::create_directories(*folder);
    }
    std::string OrganizerFolder() const override { return organizer; }
    std::string ProtectorFolder() const override { return protector; }
    std::string MusicFolder() const override { return music; }
    bool IsFirstRun() const override { return firstRun; }
    bool IsLoggedIn() const override { return loggedIn; }
    CSkinArchive* Skin() override { return nullptr; }
    void SetFolderGuard(bool on) override {
        guard = on;
        guardsTaken += on ? 1 : 0;
        if (realGuards) guardFiles.SetFolderGuard(on, {organizer, music, protector});
    }
    void RenewFolderGuards() override {
        if (realGuards && guardFiles.GuardCount() > 0) guardFiles.Renew({organizer, music, protector});
    }
    void DeleteSkinTemp() override {}
    IPagePreviewHost* PagePreviewHost() override { return cover.coverPhoto.empty() ? nullptr : &cover; }
    QWidget* FrameWindow() override { return nullptr; }
    void SetPageList(const std::vector<std::string>& list) override { pages = list; }
    std::vector<std::string> PageList() const override { return pages; }
    void SetStartPage(int page) override { startPage = page; }
    void LoadWorkingSettings() override {}
    std::string WorkingInsideTheme() const override { return "Snowy Day"; }
    std::string OrganizerInsideTheme() const override { return "Snowy Day"; }
    std::string OrganizerMusicPath() const override { return {}; }
    COLORREF OrganizerPageColor() const override { return 0xFFF7E7; }
    const PackedDib* FrameSkin() const override { return nullptr; }
    int RegionForm() const override { return 1; }
    void UpdateFrameRegion(int, RECT&) override {}
    bool ShowAlbumView() override {
        ++albumShown;
        return true;
    }
    bool EditPhoto(const std::string&) override { return false; }
    bool EditAlbumPage(const std::string&) override { return false; }
    void MinimizeProgram() override {}
    void CloseProgram() override {}
    void ShowOpenAlbumFirst(QWidget*) override { ++openAlbumFirst; }
    void ShowOpenAlbumOrFolderFirst(QWidget*) override {}
    void ShowViewingTip(QWidget*) override { ++viewingTips; }
    void ShowStartingNotice(QWidget*) override { ++startingNotices; }
    void CheckUpdateReminder(QWidget*) override { ++reminderChecks; }

    std::string organizer, protector, music;
    CoverHost cover;  // no cover unless a test gives it a picture
    bool firstRun = true;
    bool loggedIn = false;
    bool guard = false;
    int guardsTaken = 0;
    // Guard files on disk, as the program keeps them.
    bool realGuards = false;
    CFolderGuard guardFiles{[](const std::string&) {}};
    std::vector<std::string> pages;
    int startPage = 0, albumShown = 0, openAlbumFirst = 0, viewingTips = 0, startingNotices = 0,
        reminderChecks = 0;
};

class OrgView : public ::testing::Test {
protected:
    void SetUp() override {
        root = testenv::MakeTempFolder("Folder-Album");
        host = std::make_unique<FakeHost>(root);
        album = MakeFolder(host->organizer, "Sample Folder 1/Sample Album 1");
        MakePhoto(album, "one.jpg", 40, 30);
        MakePhoto(album, "two.jpg", 40, 30);
        MakeFile(album, "clip.avi", 50);
        MakeFolder(host->organizer, "Other");
    }
    void Open() {
        frame = std::make_unique<QWidget>();
        frame->resize(800, 572);
        view = new COrgView(*host, frame.get());
        view->setGeometry(0, 0, 800, 572);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        platform::StringTable::DropLanguage();
        DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dsp");
        DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dsprv");
    }

    std::string root, album;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<QWidget> frame;
    COrgView* view = nullptr;
};

TEST_F(OrgView, FirstRunOpensTheSampleAlbumAndBuildsItsPageList) {
    Open();
    EXPECT_EQ(view->OpenFolder(), album);
    EXPECT_EQ(view->List()->RowCount(), 3);
    // Photos only, in Index order: the video has no page.
    ASSERT_EQ(host->pages.size(), 2u);
    EXPECT_EQ(host->pages[0], album + "/one.jpg");
    EXPECT_TRUE(host->guard);
    // Medium thumbnails on the first run.
    ASSERT_TRUE(WaitFor([&] { return view->List()->ViewMode() == 2; }));
    // Without a cover panel the start-up finishes at once and the starting notice follows.
    ASSERT_TRUE(WaitFor([&] { return host->startingNotices == 1; }));
    EXPECT_EQ(host->reminderChecks, 1);
}

// The sample folders keep the names their unpacking gave them whatever the language: one that
// renames them in its words still opens the sample album on the first run.
TEST_F(OrgView, FirstRunOpensTheSampleAlbumUnderALanguageThatRenamesIt) {
    const std::string lang = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(lang, "language\tde\n57912\tBeispielordner 1\n57913\tBeispielalbum 1\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(lang));
    Open();
    EXPECT_EQ(view->OpenFolder(), album);
    EXPECT_EQ(view->List()->RowCount(), 3);
}

// Whether the view had its controls, paint by paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(COrgView* view) : view_(view) { view->installEventFilter(this); }
    std::vector<bool> builtAtPaint;
    std::function<void()> onFirstPaint;  // after the view has handled its first paint

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        builtAtPaint.push_back(view_->IsBuilt());
        if (builtAtPaint.size() == 1 && onFirstPaint)
            QMetaObject::invokeMethod(view_, onFirstPaint, Qt::QueuedConnection);
        return false;
    }

private:
    COrgView* view_;
};

TEST_F(OrgView, WithACoverTheControlsAreMadeBehindItOnceItIsPainted) {
    host->cover.coverPhoto = MakePhoto(root, "cover.jpg", 64, 48);
    frame = std::make_unique<QWidget>();
    frame->resize(800, 572);
    view = new COrgView(*host, frame.get());
    view->setGeometry(0, 0, 800, 572);
    // Nothing that waits for the fonts or lists a folder comes before the window is seen.
    ASSERT_NE(view->PagePreview(), nullptr);
    EXPECT_FALSE(view->IsBuilt());
    EXPECT_EQ(view->List(), nullptr);
    EXPECT_EQ(view->Tree(), nullptr);
    EXPECT_FALSE(host->guard);
    int stepsRun = 0;
    view->WhenBuilt([&] { ++stepsRun; });
    PaintWatch watch(view);

    frame->show();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    ASSERT_FALSE(watch.builtAtPaint.empty());
    EXPECT_FALSE(watch.builtAtPaint.front());
    EXPECT_EQ(stepsRun, 1);
    view->WhenBuilt([&] { ++stepsRun; });  // once they exist, at once
    EXPECT_EQ(stepsRun, 2);
    // Behind the cover the organizer is as it is without one: the first run's album listed.
    EXPECT_EQ(view->OpenFolder(), album);
    EXPECT_EQ(view->List()->RowCount(), 3);
    EXPECT_TRUE(view->List()->isVisible());
    EXPECT_TRUE(view->Tree()->isVisible());
    EXPECT_TRUE(host->guard);
    // The cover still lies over it all, and the start's finish waits for its click.
    EXPECT_EQ(view->childAt(view->PagePreview()->geometry().center()), view->PagePreview());
    QCoreApplication::processEvents();
    EXPECT_EQ(host->reminderChecks, 0);
}

// The organizer is made behind the painted cover in steps, the window answering between them:
// an event posted at the first paint, and again each time it is handled, is handled between the
// steps before the organizer is whole (made in one go, not once; the first run's own command
// finishes the last steps at once).
TEST_F(OrgView, TheWindowAnswersWhileTheOrganizerIsMadeBehindTheCover) {
    host->cover.coverPhoto = MakePhoto(root, "cover.jpg", 64, 48);
    frame = std::make_unique<QWidget>();
    frame->resize(800, 572);
    view = new COrgView(*host, frame.get());
    view->setGeometry(0, 0, 800, 572);
    PaintWatch watch(view);
    int answeredWhileBuilding = 0;
    std::function<void()> answer = [&] {
        if (view->IsBuilt())
            return;
        ++answeredWhileBuilding;
        QMetaObject::invokeMethod(view, answer, Qt::QueuedConnection);
    };
    watch.onFirstPaint = [&] { QMetaObject::invokeMethod(view, answer, Qt::QueuedConnection); };
    frame->show();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    EXPECT_GE(answeredWhileBuilding, 2);
}

TEST_F(OrgView, WhatReachesTheControlsBeforeTheFirstPaintMakesThemFirst) {
    host->cover.coverPhoto = MakePhoto(root, "cover.jpg", 64, 48);
    const std::vector<std::pair<const char*, std::function<void(COrgView&)>>> arrivals = {
        {"preview refresh", [](COrgView& v) { platform::SendUserMessage(&v, UM_REFRESH_PREVIEW); }},
        {"folder opened", [this](COrgView& v) {
             platform::SendUserMessage(&v, UM_OPEN_FOLDER, 0, reinterpret_cast<LPARAM>(album.c_str()));
         }},
        {"row down", [](COrgView& v) { v.OnCommand(kCmdItemDown); }},
        {"cover opened", [](COrgView& v) { platform::SendUserMessage(&v, UM_ORG_STARTUP); }},
    };
    for (const auto& [name, arrive] : arrivals) {
        SCOPED_TRACE(name);
        frame = std::make_unique<QWidget>();
        frame->resize(800, 572);
        view = new COrgView(*host, frame.get());
        // The frame lays its view out before showing it: that moves the cover and buttons only.
        platform::SendUserMessage(view, UM_RELAYOUT);
        ASSERT_FALSE(view->IsBuilt());
        arrive(*view);
        EXPECT_TRUE(view->IsBuilt());
        EXPECT_NE(view->List(), nullptr);
    }
}

// The preview is made on a worker: what it shows has come once it is no longer pending.
bool PreviewShown(COrgView& view) {
    return WaitFor([&] { return !view.PreviewPending(); });
}

void SelectRow(COrgView& view, int row) {
    view.List()->clearSelection();
    view.List()->selectionModel()->select(view.List()->Model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

TEST_F(OrgView, AlbumViewOpensAtTheSelectedPhotoAndComesBackToTheSameFolder) {
    Open();
    view->List()->selectionModel()->select(view->List()->Model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->OnCommand(kCmdAlbumView);
    EXPECT_EQ(host->albumShown, 1);
    EXPECT_EQ(host->viewingTips, 1);
    EXPECT_EQ(host->startPage, 1);
    // The frame shows the organizer again: the same folder is still open.
    platform::SendUserMessage(view, UM_RELAYOUT);
    platform::SendUserMessage(view, UM_REFRESH_PREVIEW);
    EXPECT_EQ(view->OpenFolder(), album);
    EXPECT_EQ(view->PreviewPhoto(), album + "/two.jpg");
    ASSERT_TRUE(PreviewShown(*view));
    EXPECT_EQ(view->PhotoObjectPath(), album + "/two.jpg");
}

TEST_F(OrgView, AlbumViewNeedsAnAlbumOfPhotos) {
    const std::string empty = MakeFolder(host->organizer, "Empty");
    Open();
    view->Tree()->GotoFolder(empty);
    ASSERT_EQ(view->OpenFolder(), empty);
    view->OnCommand(kCmdAlbumView);
    EXPECT_EQ(host->openAlbumFirst, 1);
    EXPECT_EQ(host->albumShown, 0);
}

TEST_F(OrgView, PreviewModesAndTheDescription) {
    Open();
    SelectRow(*view, 1);
    platform::SendUserMessage(view, UM_REFRESH_PREVIEW);
    ASSERT_TRUE(PreviewShown(*view));
    EXPECT_TRUE(view->HasPhotoObject());
    EXPECT_TRUE(view->HasPageBackObject());
    EXPECT_TRUE(view->DescriptionPanel()->isHidden());
    view->OnCommand(kCmdNormalPreview + 1);
    ASSERT_TRUE(PreviewShown(*view));
    EXPECT_FALSE(view->DescriptionPanel()->isHidden());
    EXPECT_FALSE(view->HasPageBackObject());
    EXPECT_NE(view->DescriptionPanel()->toPlainText().toStdString().find("does not have any description"),
              std::string::npos);
    // A video is not previewed.
    SelectRow(*view, 0);
    platform::SendUserMessage(view, UM_REFRESH_PREVIEW);
    EXPECT_FALSE(view->PreviewPending());
    EXPECT_FALSE(view->HasPhotoObject());
    EXPECT_TRUE(view->PreviewPhoto().empty());
}

// Holds the first two previews' making on the worker until the test lets them go: the n-th
// waits for the n-th release (or for the event limit, so a window that waited for it shows as a
// failure, not a hang). Later ones (a selection change asks again) pass.
struct PreviewGate {
    static inline std::mutex lock;
    static inline std::condition_variable changed;
    static inline int entered = 0, released = 0;

    static void Hold(const std::string&) {
        std::unique_lock guard(lock);
        const int mine = ++entered;
        changed.notify_all();
        if (mine <= 2)
            changed.wait_for(guard, std::chrono::milliseconds(testenv::kEventLimitMs), [&] { return released >= mine; });
    }
    static int Entered() {
        std::lock_guard guard(lock);
        return entered;
    }
    static void Release() {
        std::lock_guard guard(lock);
        ++released;
        changed.notify_all();
    }
};

// The photo the user passes over: its preview is still being made when the next photo is
// selected, and the window answers meanwhile. Its pictures, finished after the next photo was
// asked for, never show; the box ends with the photo selected.
TEST_F(OrgView, APhotoPassedOverNeverShowsInThePreview) {
    Open();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    const std::string second = view->List()->ItemAt(2)->GetPath();
    PreviewGate::entered = PreviewGate::released = 0;
    SetPreviewWorkHook(PreviewGate::Hold);
    SelectRow(*view, 1);
    platform::SendUserMessage(view, UM_REFRESH_PREVIEW);
    // Back in the event loop while the first photo is being made.
    EXPECT_TRUE(WaitFor([] { return PreviewGate::Entered() == 1; }));
    EXPECT_TRUE(view->PreviewPending());
    SelectRow(*view, 2);
    platform::SendUserMessage(view, UM_REFRESH_PREVIEW);
    PreviewGate::Release();
    // The second is taken up only after the first has handed in its pictures.
    EXPECT_TRUE(WaitFor([] { return PreviewGate::Entered() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->PhotoObjectPath(), "") << "the photo passed over was shown";
    PreviewGate::Release();
    EXPECT_TRUE(PreviewShown(*view));
    SetPreviewWorkHook(nullptr);
    EXPECT_EQ(view->PreviewPhoto(), second);
    EXPECT_EQ(view->PhotoObjectPath(), second);
}

TEST_F(OrgView, SplitterAndViewModeAreKeptInTheirLimitsAndAcrossRuns) {
    Open();
    platform::SendUserMessage(view, UM_SPLITTER_MOVED, 150);
    // The left limit: 200, or further right where the Folder-Album label needs the room
    // before the New Folder button (the test's font may be wider than Arial).
    EXPECT_GE(view->SplitterPos(), 200);
    EXPECT_LT(view->SplitterPos(), 237);
    platform::SendUserMessage(view, UM_SPLITTER_MOVED, 700);
    EXPECT_EQ(view->SplitterPos(), 417);
    EXPECT_EQ(view->Tree()->geometry().right() + 1, 416);
    view->OnCommand(kCmdFileIcons + 3);
    view->OnCommand(kCmdNormalPreview + 2);
    frame.reset();
    host->firstRun = false;
    Open();
    ASSERT_TRUE(WaitFor([&] { return view->List()->ViewMode() == 3; }));
    EXPECT_EQ(view->PreviewMode(), 2);
}

TEST_F(OrgView, DeletingTheOpenFolderOpensItsParentAndAPasteNeverMakesItAgain) {
    Open();
    ASSERT_EQ(view->OpenFolder(), album);
    auto* listActions = new CFileListActions(*view->List(), {view, [] { return false; }, host->protector});
    new CDirTreeActions(*view->Tree(), {view, nullptr});
    orgfixture::Boxes boxes;
    orgfixture::YesToFileQuestions yes;
    const std::string parent = host->organizer + "/Sample Folder 1";
    const std::string outside = testenv::MakeTempFolder("outside");

    view->Tree()->OnCommand(CDirTree::kDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(album));
    EXPECT_EQ(view->Tree()->GetCurrentPath(), parent);
    EXPECT_EQ(view->OpenFolder(), parent);
    // The paste lands where the caption says: the parent, not a new copy of the deleted album.
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({MakePhoto(outside, "new.jpg")}, false));
    listActions->OnCommand(CFileListActions::kPaste);
    EXPECT_TRUE(std::filesystem::exists(parent + "/new.jpg"));
    EXPECT_FALSE(std::filesystem::exists(album));

    // Deleted behind the organizer's back: a paste into the folder still listed, before the
    // folder watch looked, is refused (the watch tells of the deletion once the paste is done).
    boxes.texts.clear();
    RunAsTheProgramDoes([&] {
        std::filesystem::remove_all(parent);
        listActions->OnCommand(CFileListActions::kPaste);
    });
    EXPECT_FALSE(std::filesystem::exists(parent));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(parent), std::string::npos) << boxes.texts[0];
}

TEST_F(OrgView, ACutTreeFolderIsCompletedWhenItIsMovedAway) {
    Open();
    new CDirTreeActions(*view->Tree(), {view, nullptr});
    orgfixture::Boxes boxes;
    const std::string outside = testenv::MakeTempFolder("outside");
    const auto clipboardEmpty = [] {
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        return !now || !now->hasFormat(kUriListFormat);
    };
    // The cut folder is open, with the album inside it.
    const std::string folder = host->organizer + "/Sample Folder 1";
    view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(folder));
    ASSERT_EQ(view->OpenFolder(), folder);
    view->Tree()->OnCommand(CDirTree::kCut);
    // A file manager pastes it: it moves the folder and takes the cut off the clipboard.
    std::filesystem::rename(folder, outside + "/Sample Folder 1");
    // The organizer's own look at its folders may come first: the user's cut is no surprise.
    platform::SendUserMessage(view, UM_RECHECK_FILES);
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(WaitFor([&] { return !view->Tree()->ItemOfPath(folder); }));
    EXPECT_FALSE(view->Tree()->ItemOfPath(album));
    EXPECT_EQ(view->OpenFolder(), host->organizer);
    for (int row = 0; row < view->List()->RowCount(); ++row)
        EXPECT_EQ(view->List()->ItemAt(row)->GetPath().rfind(folder, 0), std::string::npos);

    // One that leaves the cut on the clipboard: the move completes it and empties the clipboard;
    // its row goes from the list of its parent, open by then.
    const std::string other = host->organizer + "/Other";
    view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(other));
    view->Tree()->OnCommand(CDirTree::kCut);
    ASSERT_FALSE(clipboardEmpty());
    view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(host->organizer));
    ASSERT_EQ(view->List()->RowCount(), 1);
    std::filesystem::rename(other, outside + "/Other");
    EXPECT_TRUE(WaitFor([&] { return !view->Tree()->ItemOfPath(other) && clipboardEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return view->List()->RowCount() == 0; }));
    // The user cut them: nothing to warn about.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// Another program puts a photo into the open folder or takes one out (a file manager, a shell's
// `cp`): the list follows without Refresh, in an album and in the open Photo Protector alike.
TEST_F(OrgView, APhotoCopiedIntoTheOpenFolderFromOutsideShowsWithoutRefresh) {
    host->loggedIn = true;
    MakePhoto(host->protector, "private.jpg", 40, 30);
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string copied = MakePhoto(outside, "copied.jpg", 40, 30);
    Open();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    const auto shows = [&](const std::string& path) { return view->List()->Model()->RowOfPath(path) >= 0; };
    for (const auto& [folder, present] : {std::pair{album, std::string("one.jpg")},
                                          std::pair{host->protector, std::string("private.jpg")}}) {
        SCOPED_TRACE(folder);
        view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(folder));
        ASSERT_EQ(view->OpenFolder(), folder);
        ASSERT_TRUE(shows(folder + "/" + present));
        std::filesystem::copy_file(copied, folder + "/copied.jpg");
        EXPECT_TRUE(WaitFor([&] { return shows(folder + "/copied.jpg"); }));
        std::filesystem::remove(folder + "/" + present);
        EXPECT_TRUE(WaitFor([&] { return !shows(folder + "/" + present); }));
    }
}

// A double-click on the row, as the user gives it.
void DoubleClickRow(CFileList& list, int row) {
    const QModelIndex index = list.Model()->index(row, 0);
    list.scrollTo(index);
    const QPoint at = list.visualRect(index).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &click);
}

// Opens the folder as the user does, with a click in the tree.
void OpenInTree(COrgView& view, const std::string& folder) {
    view.Tree()->setCurrentItem(view.Tree()->ItemOfPath(folder));
    ASSERT_EQ(view.OpenFolder(), folder);
}

// A folder another program makes (a shell's `mkdir`, a file manager's copy) shows in the tree as
// in the list once the organizer shows its parent, without Refresh, and a double-click on its row
// opens it: made while its parent is open, and made while another folder is open and its parent
// opened after.
TEST_F(OrgView, AFolderMadeByAnotherProgramShowsInTheTreeAndOpensFromItsRow) {
    host->firstRun = false;
    Open();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    new CFileListActions(*view->List(), {view, [] { return false; }, host->protector});
    const std::string sampleFolder = host->organizer + "/Sample Folder 1";
    struct Case {
        const char* what;
        std::string parent;
        bool parentOpen;  // else the album is open while it is made
    };
    const Case cases[] = {
        {"its parent open", sampleFolder, true},
        {"its parent opened after", sampleFolder, false},
        {"the Photo Organizer opened after", host->organizer, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenInTree(*view, c.parentOpen ? c.parent : album);
        const std::string made = c.parent + "/Made Outside " + std::to_string(++number);
        ASSERT_EQ(::mkdir(made.c_str(), 0755), 0);
        if (!c.parentOpen) OpenInTree(*view, c.parent);
        ASSERT_TRUE(WaitFor([&] { return view->List()->Model()->RowOfPath(made) >= 0; }));
        EXPECT_TRUE(WaitFor([&] { return view->Tree()->ItemOfPath(made) != nullptr; }));
        DoubleClickRow(*view->List(), view->List()->Model()->RowOfPath(made));
        EXPECT_TRUE(WaitFor([&] { return view->OpenFolder() == made; }));
        EXPECT_EQ(view->Tree()->GetCurrentPath(), made);
    }
}

// The same for a folder copied in while the cover is shown: before the organizer is made behind
// it, and once it is there.
TEST_F(OrgView, AFolderCopiedInWhileTheCoverIsShownReachesTheTree) {
    host->cover.coverPhoto = MakePhoto(root, "cover.jpg", 64, 48);
    const std::string outside = testenv::MakeTempFolder("outside");
    MakePhoto(MakeFolder(outside, "Trip"), "beach.jpg", 40, 30);
    const std::string before = host->organizer + "/Copied Before", behind = host->organizer + "/Copied Behind";
    frame = std::make_unique<QWidget>();
    frame->resize(800, 572);
    view = new COrgView(*host, frame.get());
    view->setGeometry(0, 0, 800, 572);
    std::filesystem::copy(outside + "/Trip", before, std::filesystem::copy_options::recursive);
    frame->show();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    ASSERT_EQ(view->OpenFolder(), album);
    std::filesystem::copy(outside + "/Trip", behind, std::filesystem::copy_options::recursive);
    // The cover still lies over the organizer.
    ASSERT_EQ(view->childAt(view->PagePreview()->geometry().center()), view->PagePreview());
    OpenInTree(*view, host->organizer);
    for (const std::string& copied : {before, behind}) {
        SCOPED_TRACE(copied);
        EXPECT_TRUE(WaitFor([&] { return view->List()->Model()->RowOfPath(copied) >= 0; }));
        EXPECT_TRUE(WaitFor([&] { return view->Tree()->ItemOfPath(copied) != nullptr; }));
    }
}

// The pictures a folder shows in the tree, one colour each, so that a look at the screen tells
// which one the caption above the list shows.
const QColor kPlainSelected(10, 200, 30), kAlbumSelected(200, 20, 190);
CDirTree::IconPictures ColouredFolderPictures() {
    CDirTree::IconPictures pictures;
    for (const auto& [name, colour] : {std::pair{"list_f3", QColor(10, 100, 30)}, std::pair{"list_f3o", kPlainSelected},
                                       std::pair{"list_a1", QColor(100, 20, 90)}, std::pair{"list_a1o", kAlbumSelected}}) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(colour);
        pictures[name] = picture;
    }
    return pictures;
}

// The user ends the edit of a folder's name in the tree with Return, after typing `typed` when
// it is not empty.
void EndNameEdit(CDirTree& tree, const QString& typed = {}) {
    auto* editor = qobject_cast<QLineEdit*>(tree.indexWidget(tree.currentIndex()));
    ASSERT_NE(editor, nullptr) << "no name being edited";
    if (!typed.isEmpty()) editor->setText(typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();
}

// Whether the caption above the list shows the colour on the screen, as last drawn there.
bool CaptionShows(COrgView& view, const QColor& colour) {
    const QImage screen = view.screen()->grabWindow(view.window()->winId()).toImage();
    const QRect caption(view.mapTo(view.window(), QPoint(view.SplitterPos() + 5, view.List()->geometry().top() - 20)),
                        QSize(325, 20));
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            if (screen.valid(x, y) && QColor(screen.pixel(x, y)) == colour)
                return true;
    return false;
}

// A folder's picture in the tree, and the one in the caption above the list while it is open,
// follow what the folder holds as that changes, whatever changes it: a photo that comes makes it
// an album's, the last one that goes a plain folder's, without Refresh. Each case works on a new
// folder made with the New Folder button, as the user makes one.
TEST_F(OrgView, AFoldersPictureFollowsItsPhotosWhateverBringsOrTakesThem) {
    host->firstRun = false;
    host->loggedIn = true;
    Open();
    ASSERT_TRUE(WaitFor([&] { return view->IsBuilt(); }));
    CDirTree& tree = *view->Tree();
    tree.SetIcons(ColouredFolderPictures());
    auto* listActions = new CFileListActions(*view->List(), {view, [this] { return host->loggedIn; }, host->protector});
    auto* treeActions = new CDirTreeActions(tree, {view, nullptr});
    orgfixture::Boxes boxes;
    orgfixture::YesToFileQuestions yes;
    const std::string outside = testenv::MakeTempFolder("outside");
    const std::string photo = MakePhoto(outside, "beach.jpg", 40, 30);
    const std::string other = host->organizer + "/Other";
    const auto pictureOf = [&](const std::string& folder) {
        const QTreeWidgetItem* item = tree.ItemOfPath(folder);
        return item ? item->data(0, CDirTree::kPictureRole).toString().toStdString() : std::string("none");
    };
    const auto selectAllRows = [&] {
        view->List()->selectAll();
        ASSERT_GT(view->List()->SelectedRows().size(), 0u);
    };
    struct Case {
        const char* what;
        const std::string* parent;  // where the New Folder button makes the folder
        bool holdsPhoto;            // a photo is put in before the gesture (and shown after a Refresh)
        std::function<std::string(const std::string& folder)> act;  // answers where the folder is then
        bool album;
    };
    const Case cases[] = {
        {"dropped from a file manager into the list", &host->organizer, false,
         [&](const std::string& folder) {
             const std::unique_ptr<QMimeData> dropped(MakeFileMimeData({photo}, false));
             listActions->ImportMimeData(dropped.get(), true, false);
             return folder;
         },
         true},
        {"pasted into the list", &host->organizer, false,
         [&](const std::string& folder) {
             QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({photo}, false));
             listActions->OnCommand(CFileListActions::kPaste);
             return folder;
         },
         true},
        {"dragged from the organizer's list onto the folder in the tree", &host->organizer, false,
         [&](const std::string& folder) {
             OpenInTree(*view, album);
             treeActions->DropFiles({album + "/one.jpg"}, tree.ItemOfPath(folder), false);
             return folder;
         },
         true},
        {"pasted onto the folder in the tree", &host->organizer, false,
         [&](const std::string& folder) {
             QGuiApplication::clipboard()->setMimeData(MakeFileMimeData({photo}, false));
             treeActions->OnPaste();
             return folder;
         },
         true},
        {"cut in the list and pasted into another folder", &host->organizer, true,
         [&](const std::string& folder) {
             selectAllRows();
             listActions->OnCommand(CFileListActions::kCut);
             OpenInTree(*view, other);
             listActions->OnCommand(CFileListActions::kPaste);
             return folder;
         },
         false},
        {"deleted in the list", &host->organizer, true,
         [&](const std::string& folder) {
             selectAllRows();
             listActions->OnCommand(CFileListActions::kDelete);
             return folder;
         },
         false},
        {"renamed in the tree", &host->organizer, true,
         [&](const std::string&) {
             tree.OnCommand(CDirTree::kRename);
             EndNameEdit(tree, "Renamed");
             return host->organizer + "/Renamed";
         },
         true},
        {"copied in by another program", &host->organizer, false,
         [&](const std::string& folder) {
             std::filesystem::copy_file(photo, folder + "/copied.jpg");
             return folder;
         },
         true},
        {"copied in by another program while another folder was open", &host->organizer, false,
         [&](const std::string& folder) {
             OpenInTree(*view, other);
             std::filesystem::copy_file(photo, folder + "/copied.jpg");
             OpenInTree(*view, folder);
             return folder;
         },
         true},
        {"taken out by another program", &host->organizer, true,
         [&](const std::string& folder) {
             std::filesystem::remove(folder + "/held.jpg");
             return folder;
         },
         false},
        {"locked by the Photo Protector's walk", &host->protector, true,
         [&](const std::string& folder) {
             // The walk runs under its own window; the organizer looks once that has closed.
             RunAsTheProgramDoes([&] { std::filesystem::rename(folder + "/held.jpg", folder + "/held.ejp"); });
             return folder;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenInTree(*view, *c.parent);
        view->OnCommand(kCmdNewFolder);
        std::string folder = tree.GetCurrentPath();
        ASSERT_NE(folder, *c.parent);
        ASSERT_EQ(view->OpenFolder(), folder);
        ASSERT_TRUE(WaitFor([&] { return pictureOf(folder) == "list_f3"; }));
        EndNameEdit(tree);
        if (c.holdsPhoto) {
            MakePhoto(folder, "held.jpg", 40, 30);
            view->OnCommand(kCmdRefresh);
            ASSERT_TRUE(WaitFor([&] { return pictureOf(folder) == "list_a1"; }));
            OpenInTree(*view, folder);
        }
        folder = c.act(folder);
        const std::string wanted = c.album ? "list_a1" : "list_f3";
        EXPECT_TRUE(WaitFor([&] { return pictureOf(folder) == wanted; })) << pictureOf(folder);
        if (view->OpenFolder() == folder) {
            EXPECT_EQ(tree.GetCurrentPath(), folder);
            EXPECT_TRUE(WaitFor([&] { return CaptionShows(*view, c.album ? kAlbumSelected : kPlainSelected); }));
        }
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

TEST_F(OrgView, AfterLogoutThePhotoProtectorShowsNoFoldersAndNothingIsWrittenInside) {
    const std::string inside = MakeFolder(host->protector, "Private");
    MakeFolder(inside, "Deeper");
    host->loggedIn = true;
    Open();
    view->Tree()->RefreshAll();
    QTreeWidgetItem* root = view->Tree()->ItemOfPath(host->protector);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(inside));
    ASSERT_EQ(view->OpenFolder(), inside);

    // The logout: the Protector's branch is shown anew, and the list leaves the locked folder.
    host->loggedIn = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host->protector))
        if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    view->Tree()->RefreshAll();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(view->Tree()->ItemOfPath(inside), nullptr);
    // Even asked for directly, a locked folder is shown empty and nothing is written into it.
    platform::SendUserMessage(view, UM_OPEN_FOLDER, kCategoryProtectorPhotos,
                              reinterpret_cast<LPARAM>(inside.c_str()));
    EXPECT_EQ(view->List()->RowCount(), 0);
    view->List()->SaveOrder(true);
    frame.reset();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host->protector))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// Another program renames or deletes a working folder or the open folder while the organizer is
// shown: the user is told which folder went and what the organizer does; the tree and the list
// show only folders that are there; a working folder is made again, empty, once he was told.
enum class Gone { Music, Protector, Organizer, Album, AlbumParent };
struct GoneCase {
    const char* name;
    Gone which;
    bool renamed;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class OrgViewFolderGone : public OrgView, public ::testing::WithParamInterface<GoneCase> {
protected:
    std::string FolderOf(Gone which) const {
        switch (which) {
        case Gone::Music: return host->music;
        case Gone::Protector: return host->protector;
        case Gone::Organizer: return host->organizer;
        case Gone::AlbumParent: return host->organizer + "/Sample Folder 1";
        default: return album;
        }
    }
    // Each folder the tree shows and the list's folder and rows are there on disk.
    void ExpectOnlyWhatIsThere() {
        for (QTreeWidgetItemIterator it(view->Tree()); *it; ++it) {
            const std::string path = (*it)->data(0, CDirTree::kPathRole).toString().toStdString();
            EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
        }
        EXPECT_TRUE(std::filesystem::is_directory(view->OpenFolder())) << view->OpenFolder();
        for (int row = 0; row < view->List()->RowCount(); ++row)
            EXPECT_TRUE(std::filesystem::exists(view->List()->ItemAt(row)->GetPath()))
                << view->List()->ItemAt(row)->GetPath();
    }
};

TEST_P(OrgViewFolderGone, TheUserIsToldAndNoVanishedFolderIsShown) {
    const GoneCase& c = GetParam();
    MakeFile(MakeFolder(host->music, "Songs"), "song.mp3");
    MakeFile(host->music, "theme.mp3");
    MakePhoto(host->protector, "kept.jpg");
    Open();
    if (c.which == Gone::Music) view->Tree()->setCurrentItem(view->Tree()->ItemOfPath(host->music));
    orgfixture::Boxes boxes;
    const std::string folder = FolderOf(c.which);
    const std::string elsewhere = testenv::MakeTempFolder("elsewhere") + "/moved";

    if (c.renamed)
        std::filesystem::rename(folder, elsewhere);
    else
        std::filesystem::remove_all(folder);
    ASSERT_TRUE(WaitFor([&] { return !boxes.texts.empty(); }));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(c.which == Gone::AlbumParent ? album : folder), std::string::npos)
        << boxes.texts[0];
    ExpectOnlyWhatIsThere();
    if (c.renamed) {
        EXPECT_FALSE(std::filesystem::is_empty(elsewhere)) << "what went is left alone";
    }
    if (c.which == Gone::Album || c.which == Gone::AlbumParent) {
        // Never made again; the list shows the nearest folder that is still there.
        EXPECT_FALSE(std::filesystem::exists(folder));
        const std::string nearest = std::filesystem::path(folder).parent_path().string();
        EXPECT_EQ(view->OpenFolder(), nearest);
        EXPECT_TRUE(boxes.texts[0].ends_with("\n" + nearest))
            << "what it shows now: " << boxes.texts[0];
        return;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder));
    EXPECT_EQ(host->guardsTaken, 2) << "the remade folder is guarded again";
    EXPECT_EQ(view->OpenFolder(), c.which == Gone::Music       ? host->music
                                  : c.which == Gone::Organizer ? host->organizer
                                                               : album);
}

INSTANTIATE_TEST_SUITE_P(
    FromOutside, OrgViewFolderGone,
    ::testing::Values(GoneCase{"MusicRenamedWhileOpen", Gone::Music, true},
                      GoneCase{"ProtectorRemoved", Gone::Protector, false},
                      GoneCase{"OrganizerRemovedWithTheOpenAlbum", Gone::Organizer, false},
                      GoneCase{"OpenAlbumRenamed", Gone::Album, true},
                      GoneCase{"OpenAlbumRemoved", Gone::Album, false},
                      GoneCase{"FolderAboveTheOpenAlbumRenamed", Gone::AlbumParent, true}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// The Folder-Album is moved away, the empty working folders are made again, then the user puts
// the old one back in their place: the list shows it in its own order, a Refresh keeps its order
// files, and the working folders that came back are guarded again, as is one found without its
// guard file.
TEST_F(OrgView, AFolderAlbumThatComesBackKeepsItsOrderAndIsGuardedAgain) {
    host->realGuards = true;
    const std::vector<std::string> order = {"Sample Folder 1", "Other"};
    orgfixture::WriteOrder(host->organizer, "[FILES]\r\n1=Sample Folder 1\r\n2=Other\r\n");
    Open();
    ASSERT_TRUE(WaitFor([&] { return host->guard; }));
    orgfixture::Boxes boxes;
    const std::string away = testenv::MakeTempFolder("away") + "/Folder-Album";
    std::filesystem::rename(root, away);
    // A folder above the watched ones moved: the organizer's next look finds it.
    platform::SendUserMessage(view, UM_RECHECK_FILES);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::is_directory(host->organizer); }));
    ASSERT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(view->OpenFolder(), host->organizer);
    std::filesystem::remove_all(root);
    std::filesystem::rename(away, root);

    // The organizer's look at the open folder, as its watch or a change in the tree makes it.
    platform::SendUserMessage(view, UM_TREE_CHANGED);
    const auto listed = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < view->List()->RowCount(); ++row)
            names.push_back(view->List()->ItemAt(row)->GetNamePart(kNameWithExtension));
        return names;
    };
    EXPECT_EQ(listed(), order);
    view->OnCommand(kCmdRefresh);
    EXPECT_EQ(ReadOrderedNames(host->organizer), order);
    EXPECT_EQ(listed(), order);
    const auto guarded = [&] {
        for (const std::string& folder : {host->organizer, host->music, host->protector})
            if (!std::filesystem::is_regular_file(folder + "/" + CFolderGuard::kGuardFileName))
                return false;
        return true;
    };
    EXPECT_TRUE(guarded());

    std::filesystem::remove(host->music + "/" + CFolderGuard::kGuardFileName);
    platform::SendUserMessage(view, UM_RECHECK_FILES);
    EXPECT_TRUE(guarded());
    EXPECT_EQ(boxes.texts.size(), 1u) << "nothing more to tell";
}

// What a dialog, a drag or a job does to the folders is followed by its own refresh (a move of
// the Folder-Album shows the new one): a folder that goes meanwhile is told only after it ended.
TEST_F(OrgView, AFolderThatGoesWhileADialogRunsIsToldWhenItEnds) {
    Open();
    orgfixture::Boxes boxes;
    size_t toldInside = 0;
    QEventLoop program;  // stands for the program's own loop, the dialog's runs inside it
    QTimer::singleShot(0, &program, [&] {
        QEventLoop dialog;
        QTimer::singleShot(0, &dialog, [&] {
            std::filesystem::remove_all(album);
            WaitFor([] { return false; }, 500);
            toldInside = boxes.texts.size();
            dialog.quit();
        });
        dialog.exec();
        WaitFor([&] { return !boxes.texts.empty(); });
        program.quit();
    });
    program.exec();
    EXPECT_EQ(toldInside, 0u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(view->OpenFolder(), host->organizer + "/Sample Folder 1");
}

TEST(DirTree, WalksSkipLinksAndFollowTheOrderFile) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    MakeFolder(host.organizer, "B");
    MakeFolder(host.organizer, "A");
    MakeFolder(host.organizer, "C");
    std::filesystem::create_directory_symlink(host.organizer, host.organizer + "/A/loop");
    orgfixture::WriteOrder(host.organizer, "[FOLDER]\r\nC=1\r\nB=2\r\n");
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    tree.Rebuild();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* organizer = tree.topLevelItem(0);
    ASSERT_EQ(organizer->childCount(), 3);
    EXPECT_EQ(organizer->child(0)->text(0), "C");
    EXPECT_EQ(organizer->child(1)->text(0), "B");
    EXPECT_EQ(organizer->child(2)->text(0), "A");
    EXPECT_EQ(organizer->child(2)->childCount(), 0);

    std::filesystem::remove_all(host.organizer + "/B");
    MakeFolder(host.organizer, "D");
    tree.RefreshAll();
    EXPECT_EQ(tree.ItemOfPath(host.organizer + "/B"), nullptr);
    EXPECT_NE(tree.ItemOfPath(host.organizer + "/D"), nullptr);
}

// The tree's walks of the disk run on a worker: building it and refreshing it, the GUI thread
// itself looks at none of the folders, however many the Folder-Album holds.
TEST(DirTree, TheGuiThreadWalksNoFolderItself) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    constexpr int kFolders = 12;
    for (int i = 0; i < kFolders; ++i)
        MakeFolder(MakeFolder(host.organizer, "Trip " + std::to_string(i)), "Day");
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    size_t looks = 0;
    {
        CGuiThreadFileCalls calls;
        tree.Rebuild();
        tree.RefreshAll();
        looks = calls.Looks();
    }
    EXPECT_NE(tree.ItemOfPath(host.organizer + "/Trip 11/Day"), nullptr);
    EXPECT_LT(looks, size_t{kFolders}) << "the GUI thread walked the folders itself";
}

TEST(DirTree, FoldersHoldingPhotosOrMusicShowTheAlbumPicture) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    const std::string trip = MakeFolder(host.organizer, "Trip");
    const std::string empty = MakeFolder(host.organizer, "Empty");
    const std::string songs = MakeFolder(host.music, "Songs");
    const std::string photo = MakePhoto(trip, "a.jpg");
    MakeFile(songs, "s.mp3");
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    tree.Rebuild();
    auto picture = [&](const std::string& path) {
        QTreeWidgetItem* item = tree.ItemOfPath(path);
        return item ? item->data(0, CDirTree::kPictureRole).toString().toStdString() : std::string("none");
    };
    EXPECT_EQ(picture(host.organizer), "list_f1");
    EXPECT_EQ(picture(host.music), "list_f4");
    ASSERT_TRUE(WaitFor([&] { return picture(trip) == "list_a1" && picture(songs) == "list_a2"; }));
    EXPECT_EQ(picture(empty), "list_f3");

    // A refresh follows the disk: a photo arrived in one folder, the only one left another.
    MakePhoto(empty, "b.jpg");
    std::filesystem::remove(photo);
    tree.RefreshAll();
    ASSERT_TRUE(WaitFor([&] { return picture(empty) == "list_a1" && picture(trip) == "list_f3"; }));
}

// A folder the tree has not seen yet (made since its last look) is found when it is gone to: a
// double-click in the list that came before the watch's look still opens it.
TEST(DirTree, GoingToAFolderMadeSinceItsLastLookFindsIt) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    const std::string trip = MakeFolder(host.organizer, "Trip");
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    tree.Rebuild();
    tree.setCurrentItem(tree.ItemOfPath(trip));
    const std::string made = MakeFolder(trip, "Day 1/Morning");
    tree.GotoFolder(trip + "/Day 1");
    EXPECT_EQ(tree.GetCurrentPath(), trip + "/Day 1");
    EXPECT_NE(tree.ItemOfPath(made), nullptr) << "what it holds comes with it";
}

// The tree takes in a folder made in a folder it shows without closing the branches the user
// opened there.
TEST(DirTree, AFolderTakenInLeavesTheOpenBranchesOpen) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    const std::string trip = MakeFolder(host.organizer, "Trip");
    MakeFolder(trip, "Day 1");
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    tree.Rebuild();
    tree.ItemOfPath(host.organizer)->setExpanded(true);
    tree.ItemOfPath(trip)->setExpanded(true);
    MakeFolder(host.organizer, "Made Outside");
    ASSERT_TRUE(tree.FollowFolder(host.organizer));
    ASSERT_NE(tree.ItemOfPath(host.organizer + "/Made Outside"), nullptr);
    EXPECT_TRUE(tree.ItemOfPath(trip)->isExpanded());
    EXPECT_FALSE(tree.FollowFolder(host.organizer)) << "nothing changed since";
}

TEST(DirTree, NewFoldersAndRootsThatCannotGo) {
    const std::string root = testenv::MakeTempFolder("tree");
    FakeHost host(root);
    std::vector<std::string> asked;
    auto previous = zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
        asked.push_back(text);
        return 1;
    });
    CDirTree tree(nullptr);
    tree.SetRoots({host.organizer, host.protector, host.music});
    tree.Rebuild();
    tree.OnCommand(CDirTree::kAddNewFolder);
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.OnCommand(CDirTree::kAddNewFolder);
    EXPECT_TRUE(std::filesystem::is_directory(host.organizer + "/New Item"));
    EXPECT_TRUE(std::filesystem::is_directory(host.organizer + "/New Item_2"));
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.OnCommand(CDirTree::kDelete);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("System Folder"), std::string::npos);
    zel::SetZelMessageBoxAnswerer(previous);
}

}  // namespace
