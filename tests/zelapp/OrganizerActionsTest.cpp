// The organizer's buttons that reach into the rest of ZELapp: Create (the album's outputs),
// Edit (the image editor, run while the frame waits) and a click on the locked Photo Protector.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/files/ResString.h"
#include "create/CreateChooserDlg.h"
#include "organizer/DirTree.h"
#include "organizer/FileItem.h"
#include "organizer/FileList.h"
#include "organizer/OrgView.h"
#include "organizer/ZeldeskIni.h"
#include "platform/Paths.h"
#include "protector/AccountDialogRunner.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectorLoginDlg.h"
#include "tests/common/ImmutableFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/create/WhenShown.h"
#include "tests/organizer/OrganizerFixture.h"
#include "tests/zelapp/OrganizerInZelApp.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/FolderNoticeDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/OptionsPanelDlg.h"
#include "zelapp/OrganizerLink.h"

namespace fs = std::filesystem;
using namespace zel;
using orgfixture::MakeFile;
using orgfixture::MakeFolder;
using orgfixture::MakePhoto;
using orgfixture::WaitFor;

namespace {

// ZELapp with its frame and organizer, over a Folder-Album of the test's own; the image editor
// is the stand-in, which writes into the photo it is given.
class OrganizerActions : public OrganizerInZelApp {
protected:
    std::string log_ = testenv::MakeTempFolder("log") + "/stand-in.log";

    void SetUp() override {
        fs::create_symlink(EDITOR_STAND_IN, program_ + "/x9kimager");
        setenv("MNEMORA_STANDIN_LOG", log_.c_str(), 1);
        setenv("MNEMORA_STANDIN_ACTION", "write", 1);
        OrganizerInZelApp::SetUp();
    }
    void TearDown() override {
        OrganizerInZelApp::TearDown();
        unsetenv("MNEMORA_STANDIN_ACTION");
        unsetenv("MNEMORA_STANDIN_SLEEP_MS");
    }
    // Opens the folder in the list and selects its row `row` (none: -1).
    void Show(const std::string& folder, int row = -1) {
        view_->Tree()->GotoFolder(folder);
        ASSERT_EQ(view_->OpenFolder(), folder);
        if (row >= 0)
            view_->List()->selectionModel()->select(
                view_->List()->Model()->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// What kind of window a modal run showed.
std::string Kind(QWidget* window) {
    if (dynamic_cast<CCreateChooserDlg*>(window))
        return "chooser";
    if (dynamic_cast<COpenAlbumOrFolderFirstDlg*>(window))
        return "open album or folder first";
    if (dynamic_cast<COpenAlbumFirstDlg*>(window))
        return "open album first";
    return window->metaObject()->className();
}

// Runs the action, closing every modal window it opens as the user's Cancel would; answers
// what they were, in order.
std::vector<std::string> ModalsDuring(const std::function<void()>& action) {
    std::vector<std::string> seen;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        seen.push_back(Kind(modal));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start();
    action();
    return seen;
}

TEST_F(OrganizerActions, CreateNeedsAnAlbumOfPhotosSavesItsOrderAndOpensTheChooser) {
    const std::string album = MakeFolder(app_->m_szOrganizerDir, "Trip");
    MakePhoto(album, "a.jpg");
    MakePhoto(album, "b.jpg");
    MakeFile(album, "clip.avi");
    const std::string empty = MakeFolder(app_->m_szOrganizerDir, "Empty");
    Open();

    struct Case {
        std::string folder;
        std::vector<std::string> modals;
        size_t boxes;  // message boxes shown
    };
    const Case refused[] = {
        {app_->m_szMusicDir, {"open album or folder first"}, 0},
        // A folder without photos (of albums) is backed up: the chooser opens; the outputs that
        // show pages then ask for an album (OutputHandlersTest).
        {empty, {"chooser"}, 0},
        {app_->m_szProtectorDir, {}, 1},  // locked: "You need to log in Photo Protector first!"
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.folder);
        Show(c.folder);
        boxes_.shown.clear();
        EXPECT_EQ(ModalsDuring([&] { view_->OnCommand(kCmdCreate); }), c.modals);
        ASSERT_EQ(boxes_.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes_.shown[0].text, LoadResString(57722));
        }
    }

    // The user put b before a; the order file is gone meanwhile (written over by hand, lost).
    Show(album, 1);
    ASSERT_TRUE(view_->List()->MoveRows({1}, 0));
    fs::remove(OrderFilePath(album));
    EXPECT_EQ(ModalsDuring([&] { view_->OnCommand(kCmdCreate); }),
              std::vector<std::string>{"chooser"});
    // The outputs get the album's photos in the user's order, and find that order on disk.
    EXPECT_EQ(frame_->m_PageList, QStringList({QString::fromStdString(album + "/b.jpg"),
                                               QString::fromStdString(album + "/a.jpg")}));
    const std::vector<std::string> order = ReadOrderedNames(album);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "b.jpg");
    EXPECT_EQ(order[1], "a.jpg");
}

// The photo selected in the list is what Create hands on: the wallpaper is made of it.
TEST_F(OrganizerActions, CreateHandsTheSelectedPhotoToTheWallpaper) {
    const std::string album = MakeFolder(app_->m_szOrganizerDir, "Trip");
    MakePhoto(album, "a.jpg");
    MakePhoto(album, "b.jpg");
    Open();
    std::string received = "(not sent)";
    frame_->SetMessageHandler(UM_CREATE_WALLPAPER, [&received](WPARAM, LPARAM lParam) -> LRESULT {
        received = lParam ? reinterpret_cast<const char*>(lParam) : "(none)";
        return 0;
    });
    Show(album, 1);
    ASSERT_EQ(view_->GetSelectedPhoto(), album + "/b.jpg");
    WhenShown<CCreateChooserDlg>([](CCreateChooserDlg& chooser) {
        chooser.Choose(CCreateChooserDlg::kWallpaper);
        chooser.accept();
    });
    view_->OnCommand(kCmdCreate);
    EXPECT_EQ(received, album + "/b.jpg");
}

TEST_F(OrganizerActions, EditRunsTheEditorWhileTheFrameHidesAndLooksAtTheFileAgain) {
    const std::string album = MakeFolder(app_->m_szOrganizerDir, "Trip");
    const std::string photo = MakePhoto(album, "a.jpg", 200, 150);
    Open();

    // Nothing selected: the notice, and no editor.
    Show(album);
    view_->OnCommand(kCmdEditPhoto);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, LoadResString(57721));
    EXPECT_FALSE(fs::exists(log_));

    Show(album, 0);
    ASSERT_TRUE(WaitFor([&] { return view_->List()->AllRowsMade(); }));
    setenv("MNEMORA_STANDIN_SLEEP_MS", "500", 1);
    bool hiddenMeanwhile = false;
    QTimer::singleShot(200, frame_.get(), [&] { hiddenMeanwhile = !frame_->isVisible(); });
    view_->OnCommand(kCmdEditPhoto);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(frame_->isVisible());
    EXPECT_NE(testenv::ReadFile(log_).find("arg " + photo + "\n"), std::string::npos);

    // The editor changed the photo: the row takes its new size without a refresh by the user.
    const std::string edited = "edited by the stand-in";
    ASSERT_EQ(testenv::ReadFile(photo), edited);
    EXPECT_TRUE(WaitFor(
        [&] { return view_->List()->ItemAt(0)->GetSize() == static_cast<int64_t>(edited.size()); },
        testenv::kEventLimitMs));
}

TEST_F(OrganizerActions, ClickOnTheLockedPhotoProtectorCreatesTheAccountOrLogsIn) {
    std::vector<std::string> dialogs;
    // The window each dialog belongs to, which a compositor keeps it above.
    std::vector<QWidget*> owners;
    std::function<void(CAccountDlg&)> script;
    const AccountDialogRunner previous = SetAccountDialogRunner([&](CAccountDlg& dialog) {
        owners.push_back(dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr);
        dialogs.push_back(dynamic_cast<CNewAccountDlg*>(&dialog)       ? "new account"
                          : dynamic_cast<CProtectorLoginDlg*>(&dialog) ? "login"
                                                                       : "other");
        if (script)
            script(dialog);
        return dialog.result();
    });
    const auto type = [](std::vector<std::pair<int, std::string>> texts, int button) {
        return [texts, button](CAccountDlg& dialog) {
            for (const auto& [id, text] : texts)
                dialog.findChild<QLineEdit*>(QString::number(id))
                    ->setText(QString::fromStdString(text));
            dialog.findChild<QPushButton*>(QString::number(button))->click();
        };
    };
    Open();
    CDirTree* tree = view_->Tree();
    const auto clickRoot = [&] {
        QTreeWidgetItem* root = tree->ItemOfPath(app_->m_szProtectorDir);
        ASSERT_NE(root, nullptr);
        const QPoint at = tree->visualItemRect(root).center();
        for (QEvent::Type kind : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(kind, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                              kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &click);
        }
    };
    const std::string user = "photographer", password = "a long secret";

    // No account yet: the click offers to make one, and the user is in.
    script = type({{CNewAccountDlg::IDC_USER_NAME, user},
                   {CNewAccountDlg::IDC_PASSWORD, password},
                   {CNewAccountDlg::IDC_CONFIRM, password}},
                  CNewAccountDlg::IDC_OK);
    clickRoot();
    ASSERT_TRUE(WaitFor([&] { return app_->m_Account.m_bLoggedIn != 0; }, testenv::kEventLimitMs));
    EXPECT_EQ(dialogs, std::vector<std::string>{"new account"});
    EXPECT_EQ(view_->OpenFolder(), app_->m_szProtectorDir);

    // A photo whose name leaves just room for ".ejp" is locked with the folder.
    const std::string longName = app_->m_szProtectorDir + "/" + std::string(245 - 4, 'n') + ".jpg";
    testenv::WriteFile(longName, "a photo with a long name");

    // Locked again: a click asks for the login; Cancel leaves it locked, the password opens it.
    tree->setCurrentItem(tree->ItemOfPath(app_->m_szOrganizerDir));
    tree->OnCommand(CDirTree::kLogoutProtector);
    ASSERT_EQ(app_->m_Account.m_bLoggedIn, 0);
    EXPECT_FALSE(fs::exists(longName));
    EXPECT_TRUE(fs::exists(longName + ".ejp"));
    dialogs.clear();
    script = type({}, CProtectorLoginDlg::IDC_CANCEL);
    clickRoot();
    ASSERT_TRUE(WaitFor([&] { return dialogs.size() == 1; }, testenv::kEventLimitMs));
    EXPECT_EQ(app_->m_Account.m_bLoggedIn, 0);
    script = type(
        {{CProtectorLoginDlg::IDC_USER_NAME, user}, {CProtectorLoginDlg::IDC_PASSWORD, password}},
        CProtectorLoginDlg::IDC_OK);
    clickRoot();
    ASSERT_TRUE(WaitFor([&] { return app_->m_Account.m_bLoggedIn != 0; }, testenv::kEventLimitMs));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"login", "login"}));
    EXPECT_EQ(view_->OpenFolder(), app_->m_szProtectorDir);
    EXPECT_EQ(testenv::ReadFile(longName), "a photo with a long name");
    EXPECT_EQ(owners, std::vector<QWidget*>(dialogs.size() + 1, frame_.get()));
    SetAccountDialogRunner(previous);
}

// The names the list shows, as bytes.
std::vector<std::string> ListedNames(CFileList* list) {
    std::vector<std::string> names;
    for (int row = 0; row < list->RowCount(); ++row)
        names.push_back(fs::path(list->ItemAt(row)->GetPath()).filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A logout that locks some photos but not all leaves the user logged in; the list of the open
// album shows what is on the disk now, a name that is not UTF-8 included; a logout that
// succeeds shows the locked folder.
TEST_F(OrganizerActions, AfterALogoutTheListShowsTheAlbumAsItIsOnTheDisk) {
    const std::string trip = MakeFolder(app_->m_szProtectorDir, "Trip");
    // Named by bytes: the name is not UTF-8.
    const std::string cafe = trip + "/caf\xe9.jpg";
    fs::rename(MakePhoto(trip, "made.jpg"), cafe);
    const std::string stuck = MakePhoto(trip, "stuck.jpg");
    // Cleared however the test ends, so that the temp folder can go.
    testenv::ImmutableFile stuckFlag(stuck);
    if (const std::string why = testenv::WhyNoImmutableFile(stuckFlag); !why.empty())
        GTEST_SKIP() << why;
    app_->m_Account.m_OptionBlock.userName = "photographer";
    app_->m_Account.m_szPassword = "a long secret";
    app_->m_Account.m_bLoggedIn = 1;
    Open();
    Show(trip);
    CFileList* list = view_->List();
    ASSERT_TRUE(WaitFor([&] { return list->RowCount() == 2; }, testenv::kEventLimitMs));

    CDirTree* tree = view_->Tree();
    tree->OnCommand(CDirTree::kLogoutProtector);
    EXPECT_EQ(app_->m_Account.m_bLoggedIn, 1);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    ASSERT_TRUE(fs::exists(cafe + ".ejp")) << boxes_.shown.front().text;
    ASSERT_FALSE(fs::exists(cafe));
    // The list holds the photos it takes: the locked one's .ejp is not among them.
    EXPECT_TRUE(WaitFor([&] { return ListedNames(list) == std::vector<std::string>{"stuck.jpg"}; },
                        testenv::kEventLimitMs))
        << "listed " << ::testing::PrintToString(ListedNames(list));

    ASSERT_TRUE(stuckFlag.Release());
    tree->OnCommand(CDirTree::kLogoutProtector);
    EXPECT_EQ(app_->m_Account.m_bLoggedIn, 0);
    QApplication::processEvents();
    EXPECT_EQ(view_->OpenFolder(), app_->m_szProtectorDir) << "the locked folder's albums are not shown";
    for (const std::string& name : ListedNames(list))
        EXPECT_TRUE(fs::exists(app_->m_szProtectorDir + "/" + name)) << name;
}

// A move of the Folder-Album takes the working folders away while the organizer is shown, under
// the Options panel and its message boxes: the organizer follows the new place, tells of no folder
// gone and makes nothing again in the old place.
TEST_F(OrganizerActions, MovingTheFolderAlbumIsNoFolderGoneFromOutside) {
    const std::string base = zeltest::MakeHomeFolder("move");
    const std::string oldRoot = base + "/Folder-Album", newRoot = base + "/new/Folder-Album";
    ZelAppParts parts;
    parts.driveDialog = [&](bool, const std::string&) {
        fs::create_directories(newRoot);
        return newRoot;
    };
    app_ = std::make_unique<CZELApp>(parts);
    app_->m_Account.m_OptionBlock.root = oldRoot;
    app_->m_szOrganizerDir = MakeFolder(oldRoot, "Photo Organizer");
    app_->m_szProtectorDir = MakeFolder(oldRoot, "Photo Protector");
    app_->m_szMusicDir = MakeFolder(oldRoot, "Background Music");
    MakePhoto(MakeFolder(app_->m_szOrganizerDir, "Trip"), "a.jpg");
    Open();
    std::vector<std::string> texts;
    // Each box stays up a moment, as while the user reads it: the program's events go on.
    const MessageBoxAnswerer previous =
        SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
            texts.push_back(text);
            QEventLoop reading;
            QTimer::singleShot(300, &reading, &QEventLoop::quit);
            reading.exec();
            return IDYES;
        });
    QTimer::singleShot(0, view_, [] {
        auto* panel = dynamic_cast<COptionsPanelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        panel->OnCommand(1852);
        panel->reject();
    });
    view_->OnCommand(kCmdOptions);
    SetZelMessageBoxAnswerer(previous);
    platform::SendUserMessage(view_, UM_RECHECK_FILES);  // the organizer looks at its folders

    EXPECT_EQ(app_->AlbumRoot(), newRoot);
    EXPECT_EQ(texts.size(), 2u) << "the question and the move, nothing else: " << texts.back();
    EXPECT_FALSE(fs::exists(oldRoot)) << "nothing is made again in the old place";
    EXPECT_EQ(view_->OpenFolder(), newRoot + "/Photo Organizer");
    EXPECT_TRUE(fs::exists(newRoot + "/Photo Organizer/Trip/a.jpg"));
}

}  // namespace
