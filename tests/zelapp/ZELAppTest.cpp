#include "zelapp/ZELApp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "core/files/MessageFormat.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/ResString.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelMessageBox.h"
#include "core/ui/ZelStrings.h"
#include "organizer/FileList.h"
#include "organizer/OrgView.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/QtTranslation.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "core/files/DiskDrives.h"
#include "tests/common/WaitLimits.h"
#include "zelapp/AlbumDriveDlg.h"
#include "zelapp/MainFrame.h"
#include "zelapp/StartFrameSkin.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

std::string ReadShared(const char* name) {
    return ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, name);
}

// Parts whose drive dialog answers `root` (creating it as the dialog does) and counts its runs.
struct ScriptedParts {
    std::string root;
    int driveDialogRuns = 0;
    int uninstallRuns = 0;
    ZelAppParts Make() {
        ZelAppParts parts;
        parts.driveDialog = [this](bool, const std::string&) {
            ++driveDialogRuns;
            if (!root.empty())
                fs::create_directories(root);
            return root;
        };
        parts.uninstallSequence = [this] { ++uninstallRuns; };
        return parts;
    }
};

// Every case starts as a fresh installation would: no shared registry values of an earlier
// start (a stored root, a language choice) carry over between the cases of one process.
class ZELApp : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl"); }
};

}  // namespace

TEST_F(ZELApp, SecondInstanceHandsOverItsCommandLineAndEnds) {
    zeltest::MakeProgramFolder({}, {});
    platform::InstanceLock running(CZELApp::kInstanceLockName);
    ASSERT_TRUE(running.Held());
    {
        ScriptedParts script;
        CZELApp app(script.Make());
        EXPECT_FALSE(app.InitInstance({}));
        EXPECT_EQ(ReadShared("cmdline"), "") << "without a command line nothing is written";
        EXPECT_EQ(script.driveDialogRuns, 0);
        app.ExitInstance();
    }
    for (const char* line : {"login", "uninstall"}) {
        ScriptedParts script;
        CZELApp app(script.Make());
        EXPECT_FALSE(app.InitInstance({line}));
        EXPECT_EQ(ReadShared("cmdline"), line);
        EXPECT_EQ(app.m_bUninstall, 0) << "the running instance warns; this run uninstalls nothing";
        app.ExitInstance();
        EXPECT_EQ(script.uninstallRuns, 0);
    }
}

// A folder or a dangling link where the lock file goes would make every start end as a second
// instance: the start says what is in the way and where.
TEST_F(ZELApp, AnUnusableLockFileIsToldAndEndsTheStart) {
    zeltest::MakeProgramFolder({}, {});
    const std::string path = platform::InstanceLock::LockFilePath(CZELApp::kInstanceLockName);
    fs::remove(path);
    for (const char* what : {"folder", "link"}) {
        if (what == std::string("folder"))
            fs::create_directory(path);
        else
            fs::create_symlink("/nonexistent/lock", path);
        ScriptedParts script;
        zeltest::ScriptedMessageBoxes boxes;
        CZELApp app(script.Make());
        EXPECT_FALSE(app.InitInstance({}));
        app.ExitInstance();
        EXPECT_EQ(script.driveDialogRuns, 0);
        ASSERT_EQ(boxes.shown.size(), 1u) << what;
        EXPECT_NE(boxes.shown[0].text.find(path), std::string::npos);
        EXPECT_NE(boxes.shown[0].text.find(what), std::string::npos) << boxes.shown[0].text;
        fs::remove(path);
    }
    // The reason in the language file's words, whatever the C library or the lock says.
    const std::string language = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(language, "language\tde\n62680\tEin Ordner steht an ihrer Stelle\n"
                                             "62681\tEine Verkn\u00FCpfung steht an ihrer Stelle\n"));
    const struct {
        const char* what;
        const char* reason;
    } german[] = {{"folder", "Ein Ordner steht an ihrer Stelle"},
                  {"link", "Eine Verkn\u00FCpfung steht an ihrer Stelle"}};
    for (const auto& c : german) {
        if (c.what == std::string("folder"))
            fs::create_directory(path);
        else
            fs::create_symlink("/nonexistent/lock", path);
        ASSERT_TRUE(platform::StringTable::LoadLanguageFile(language));
        ScriptedParts script;
        zeltest::ScriptedMessageBoxes boxes;
        CZELApp app(script.Make());
        EXPECT_FALSE(app.InitInstance({}));
        app.ExitInstance();
        platform::StringTable::DropLanguage();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_NE(boxes.shown[0].text.find(c.reason), std::string::npos) << boxes.shown[0].text;
        fs::remove(path);
    }
}

TEST_F(ZELApp, UninstallRunCreatesNoWindowAndUninstallsAtExit) {
    zeltest::MakeProgramFolder({}, {});
    for (const char* line : {"uninstall", "UnInstall"}) {
        ScriptedParts script;
        CZELApp app(script.Make());
        EXPECT_FALSE(app.InitInstance({line}));
        EXPECT_EQ(app.m_bUninstall, 1);
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(script.driveDialogRuns, 0);
        app.ExitInstance();
        EXPECT_EQ(script.uninstallRuns, 1);
    }
    ScriptedParts script;  // a Cancel in the drive dialog ends this start
    CZELApp app(script.Make());
    EXPECT_FALSE(app.InitInstance({"uninstall", "x"}));
    EXPECT_EQ(app.m_bUninstall, 0);
    EXPECT_EQ(script.driveDialogRuns, 1) << "\"uninstall x\" starts like a document name";
    app.ExitInstance();
    EXPECT_EQ(script.uninstallRuns, 0);
}

TEST_F(ZELApp, ScratchFolderIsDeletedOnlyByTheInstanceThatRan) {
    const std::string program =
        zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    const std::string scratch = program + "qivbktmp";
    {
        platform::InstanceLock running(CZELApp::kInstanceLockName);
        CZELApp second;
        second.OpenSkinArchive();
        ASSERT_FALSE(second.ExtractSkinImage("bkimage/bkbody1.bmp").empty());
        EXPECT_FALSE(second.InitInstance({}));
        second.ExitInstance();
        EXPECT_TRUE(fs::exists(scratch)) << "the running instance still uses it";
    }
    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("r") + "/Folder-Album";
    CZELApp first(script.Make());
    ASSERT_TRUE(first.InitInstance({}));
    ASSERT_NE(first.MainFrame(), nullptr);
    // The start reads its pictures in memory; what the session extracts goes at its end.
    ASSERT_FALSE(first.ExtractSkinImage("bkimage/bkbody1.bmp").empty());
    EXPECT_TRUE(fs::exists(scratch));
    first.ExitInstance();
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(ZELApp, LanguageFileIsLoadedOnlyWhenChosenAndPresent) {
    const std::string program = zeltest::MakeProgramFolder({}, {});
    RegisterZelStrings();
    const std::string english = LoadResString(57833);
    for (const char* langeid : {"0", "-1", "abc", "2"}) {
        WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid", langeid);
        ScriptedParts script;
        CZELApp app(script.Make());
        app.InitInstance({});
        EXPECT_FALSE(app.m_bLanguageLoaded) << langeid;
        EXPECT_EQ(script.driveDialogRuns, 1) << "the start goes on";
        app.ExitInstance();
    }
    ASSERT_TRUE(testenv::WriteFile(program + "zelapp.lang", "57833\tFotos\n"));
    ScriptedParts script;
    CZELApp app(script.Make());
    app.InitInstance({});
    EXPECT_TRUE(app.m_bLanguageLoaded);
    EXPECT_EQ(LoadResString(57833), "Fotos");
    app.ExitInstance();
    EXPECT_EQ(LoadResString(57833), english);
}

// A user turns the language on by putting "zelapp.lang" beside the program: no setting needed.
// Its texts, and Qt's own for the language it names, show in the tree and the boxes' buttons.
TEST_F(ZELApp, LanguageFileBesideTheProgramIsReadWithoutAnySetting) {
    SKIP_WITHOUT_QT_TRANSLATION("de");
    const std::string program = zeltest::MakeProgramFolder({}, {});
    ASSERT_TRUE(testenv::WriteFile(program + "zelapp.lang",
                                   "language\tde\n57833\tFoto-Organizer\n"));
    RegisterZelStrings();
    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("lang") + "/Folder-Album";
    CZELApp app(script.Make());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(app.m_bLanguageLoaded);
    ASSERT_NE(app.MainFrame(), nullptr);
    QTreeWidget* tree = app.MainFrame()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }, testenv::kEventLimitMs));
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "Foto-Organizer");

    QString buttons;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->findChild<QPushButton*>(QString::number(IDNO)))
            return;
        buttons = box->findChild<QPushButton*>(QString::number(IDYES))->text() + " / " +
                  box->findChild<QPushButton*>(QString::number(IDNO))->text();
        box->findChild<QPushButton*>(QString::number(IDNO))->click();
    });
    answerer.start(10);
    EXPECT_EQ(ZelMessageBox(app.MainFrame(), "?", "", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(buttons.toStdString(), "&Ja / &Nein");
    app.ExitInstance();

    // Where the value is set it keeps its meaning: 0 chooses no language.
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid", "0");
    CZELApp english(script.Make());
    english.InitInstance({});
    EXPECT_FALSE(english.m_bLanguageLoaded);
    english.ExitInstance();
}

// The organizer's right-click menus take their texts from the language file too. Each row opens
// one menu; the texts it must show are those the file gives (the tree's item is the root, where
// Cut is greyed but shown).
TEST_F(ZELApp, LanguageFileGivesTheOrganizersMenus) {
    const std::string program = zeltest::MakeProgramFolder({}, {});
    ASSERT_TRUE(testenv::WriteFile(
        program + "zelapp.lang",
        "61800\tAktualisieren\n61801\tAusschneiden\n61802\tKopieren\n61803\tAuf den Desktop kopieren\n"
        "61804\tEinfügen\n61805\tUmbenennen\n61806\tLöschen\n61807\tNeuer Ordner\n61812\tAlbumansicht\n"
        "61813\tMit dem Bildeditor bearbeiten\n61815\tAlles auswählen\n61816\tEXIF anzeigen\n"
        "61817\tEigenschaften\n61818\tDateisymbole\n61819\tKleine Miniaturen\n61820\tMittlere Miniaturen\n"
        "61821\tGroße Miniaturen\n61822\tNormale Vorschau\n61823\tFotovorschau\n61824\tAlbumseitenvorschau\n"));
    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("menus") + "/Folder-Album";
    CZELApp app(script.Make());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.MainFrame(), nullptr);
    auto* tree = app.MainFrame()->findChild<QTreeWidget*>();
    auto* list = app.MainFrame()->findChild<CFileList*>();
    auto* view = app.MainFrame()->findChild<COrgView*>();
    ASSERT_TRUE(tree && list && view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->IsBuilt() && tree->topLevelItemCount() > 0; },
                                testenv::kEventLimitMs));
    list->clearSelection();  // no file chosen: no Open and Open With items

    const auto rightClick = [](QWidget* widget, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    };
    const QPoint onRoot = tree->visualItemRect(tree->topLevelItem(0)).center();
    const struct {
        const char* menu;
        std::function<void()> open;
        const char* texts;
    } cases[] = {
        {"tree", [&] { rightClick(tree->viewport(), onRoot); },
         "Aktualisieren|Neuer Ordner|Ausschneiden|Kopieren|Auf den Desktop kopieren|Einfügen|Umbenennen|"
         "Löschen"},
        {"file list", [&] { rightClick(list->viewport(), QPoint(1, 1)); },
         "Albumansicht|Mit dem Bildeditor bearbeiten|Aktualisieren|Umbenennen|Ausschneiden|Kopieren|"
         "Einfügen|Löschen|Alles auswählen|Auf den Desktop kopieren|EXIF anzeigen|Eigenschaften"},
        {"view", [&] { view->OnCommand(kCmdViewMenu); },
         "Dateisymbole|Kleine Miniaturen|Mittlere Miniaturen|Große Miniaturen|Normale Vorschau|"
         "Fotovorschau|Albumseitenvorschau"},
    };
    for (const auto& c : cases) {
        QStringList shown;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            // A box that comes up instead of the menu is named and closed: the case then fails
            // instead of waiting on it for ever.
            if (QWidget* box = QApplication::activeModalWidget()) {
                shown << "box: " + box->windowTitle();
                box->close();
                return;
            }
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    shown << action->text();
            menu->close();
        });
        reader.start(10);
        c.open();
        EXPECT_EQ(shown.join('|').toStdString(), c.texts) << c.menu;
    }
    app.ExitInstance();
}

TEST_F(ZELApp, FirstRunSetsUpTheRootUnpacksSamplesAndConsumesTheVersion) {
    const std::string program =
        zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    const std::string samples = testenv::MakeTempFolder("samples");
    ASSERT_TRUE(testenv::WriteFile(samples + "/Sample Album/readme.txt", "hi"));
    ASSERT_EQ(system(("cd '" + samples + "' && zip -qr '" + program + "samfolder.dat' .").c_str()),
              0);
    ASSERT_TRUE(testenv::WriteFile(program + "version.ini", "[VERSION]\r\nX9K=3.1\r\n"));

    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("r") + "/Mnemora/Folder-Album";
    CZELApp app(script.Make());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.AlbumRoot(), script.root);
    EXPECT_EQ(app.m_bFirstRun, 1);
    EXPECT_EQ(app.m_szOrganizerDir, script.root + "/Photo Organizer");
    for (const std::string* folder :
         {&app.m_szOrganizerDir, &app.m_szMusicDir, &app.m_szProtectorDir})
        EXPECT_TRUE(fs::is_directory(*folder)) << *folder;
    EXPECT_EQ(testenv::ReadFile(app.m_szOrganizerDir + "/Sample Album/readme.txt"), "hi");
    EXPECT_FALSE(fs::exists(program + "samfolder.dat"));
    EXPECT_EQ(ReadShared("psversion"), "3.1");
    EXPECT_FALSE(fs::exists(program + "version.ini"));
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_TRUE(app.MainFrame()->isVisible());
    app.ExitInstance();

    // The next start finds the stored root and asks nothing.
    CZELApp again(script.Make());
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(script.driveDialogRuns, 1);
    EXPECT_EQ(again.m_bFirstRun, 0);
    again.ExitInstance();
}

// The skin archive the start opened to compose the window's skin is the program's: it is not
// opened a second time.
TEST_F(ZELApp, TheArchiveOpenedAtTheStartIsTheProgramsOwn) {
    const std::string program = zeltest::MakeProgramFolder(zeltest::SkinBody(8), zeltest::SkinHeader());
    CStartFrameSkin early(program, CMainFrame::StartWidth());
    early.QtReady();
    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("r") + "/Mnemora/Folder-Album";
    ZelAppParts parts = script.Make();
    int handedOver = 0;
    parts.startSkinArchive = [&](CSkinArchive& into) { return early.HandOverArchive(into) && ++handedOver; };
    CZELApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(app.m_SkinArchive.IsOpen());
    CSkinArchive another(program);
    EXPECT_FALSE(early.HandOverArchive(another)) << "the start holds it no longer";
    app.ExitInstance();
}

// The samples come into a Folder-Album that may already hold the user's own files under their
// names (a root chosen again after it was deleted, a folder made by hand). Each such file stays as
// it was, whether the sample of its name would unpack whole or fails its check; the other samples
// still come.
TEST_F(ZELApp, TheSampleUnpackLeavesAFileOfASamplesNameAsItWas) {
    const std::string program = zeltest::MakeProgramFolder({}, {});
    const std::string samples = testenv::MakeTempFolder("samples");
    const std::string damaged = "sample whose bytes fail their check";
    ASSERT_TRUE(testenv::WriteFile(samples + "/Sample Album/whole.jpg", "a whole sample"));
    ASSERT_TRUE(testenv::WriteFile(samples + "/Sample Album/damaged.jpg", damaged));
    ASSERT_TRUE(testenv::WriteFile(samples + "/Sample Album/free.jpg", "a sample of a free name"));
    const std::string archive = program + "samfolder.dat";
    ASSERT_EQ(system(("cd '" + samples + "' && zip -0 -qr '" + archive + "' .").c_str()), 0);
    // Stored without compression: one changed byte fails only the entry's CRC.
    std::string bytes = testenv::ReadFile(archive);
    const size_t data = bytes.find(damaged);
    ASSERT_NE(data, std::string::npos);
    bytes[data] ^= 0x20;
    ASSERT_TRUE(testenv::WriteFile(archive, bytes));

    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("kept") + "/Mnemora/Folder-Album";
    const std::string album = script.root + "/Photo Organizer/Sample Album";
    ASSERT_TRUE(testenv::WriteFile(album + "/whole.jpg", "the user's own photo"));
    ASSERT_TRUE(testenv::WriteFile(album + "/damaged.jpg", "another photo of the user's"));
    CZELApp app(script.Make());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(testenv::ReadFile(album + "/whole.jpg"), "the user's own photo");
    EXPECT_EQ(testenv::ReadFile(album + "/damaged.jpg"), "another photo of the user's");
    EXPECT_EQ(testenv::ReadFile(album + "/free.jpg"), "a sample of a free name");
    app.ExitInstance();
}

// A user whose home folder's path alone nearly fills the record's root field accepts what the
// first start proposes (Next, as Return presses it) and starts the next time without a question.
TEST_F(ZELApp, ALongHomeFolderTakesTheProposedRoot) {
    zeltest::MakeProgramFolder({}, {});
    const std::string savedHome = getenv("HOME");
    std::string home = zeltest::MakeHomeFolder("long");
    home += "/" + std::string(home.size() < 70 ? 70 - home.size() : 1, 'h');
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    int dialogs = 0;
    // A refusal's message is answered, never waited for; the user would go no further.
    zeltest::ScriptedMessageBoxes boxes(IDOK);
    ZelAppParts parts;
    parts.driveDialog = [&](bool firstRun, const std::string& storedRoot) -> std::string {
        if (++dialogs > 1) {
            ADD_FAILURE() << "the drive dialog came again";
            return {};
        }
        std::vector<std::string> drives;
        ListFixedDrives(drives);
        CAlbumDriveDlg dialog(firstRun ? DriveDialogKind::FirstRunSetup : DriveDialogKind::Change,
                              storedRoot, drives);
        if (!dialog.OnNext()) {
            ADD_FAILURE() << "the proposed root was refused: "
                          << (boxes.shown.empty() ? std::string() : boxes.shown.back().text);
            return {};
        }
        return dialog.ChosenPath();
    };
    {
        CZELApp app(parts);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.AlbumRoot(), home + "/Mnemora/Folder-Album");
        EXPECT_TRUE(fs::is_directory(app.m_szProtectorDir));
        app.ExitInstance();
    }
    CZELApp again(parts);
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(again.AlbumRoot(), home + "/Mnemora/Folder-Album");
    again.ExitInstance();
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ZELApp, ADeletedRootIsSetUpAgainWithoutMovingAnything) {
    const std::string program = zeltest::MakeProgramFolder({}, {});
    const std::string samples = testenv::MakeTempFolder("samples");
    ASSERT_TRUE(testenv::WriteFile(samples + "/Sample Album/readme.txt", "hi"));
    ASSERT_EQ(system(("cd '" + samples + "' && zip -qr '" + program + "samfolder.dat' .").c_str()),
              0);
    const std::string gone = zeltest::MakeHomeFolder("g") + "/Folder-Album";

    ScriptedParts script;
    script.root = gone;  // the dialog proposes the stored root and the user keeps it
    CZELApp app(script.Make());
    app.m_Account.m_OptionBlock.root = gone;
    zeltest::ScriptedMessageBoxes boxes(IDYES);
    EXPECT_TRUE(app.CheckAlbumRoot());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(testenv::ReadFile(gone + "/Photo Organizer/Sample Album/readme.txt"), "hi");

    // Another drive for a root that is gone: asked, then nothing to move.
    fs::remove_all(gone);
    script.root = zeltest::MakeHomeFolder("h") + "/Folder-Album";
    CZELApp other(script.Make());
    other.m_Account.m_OptionBlock.root = gone;
    EXPECT_TRUE(other.CheckAlbumRoot());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(other.AlbumRoot(), script.root);
    EXPECT_TRUE(fs::is_directory(other.m_szOrganizerDir));
}

TEST_F(ZELApp, MovingTheRootKeepsTheOldTreeUnlessEveryFileWasCopied) {
    zeltest::MakeProgramFolder({}, {});
    const std::string base = zeltest::MakeHomeFolder("m");
    const std::string oldRoot = base + "/Folder-Album";
    ASSERT_TRUE(testenv::WriteFile(oldRoot + "/Photo Organizer/Trip/a.jpg", "photo"));
    ScriptedParts script;
    CZELApp app(script.Make());
    app.m_Account.m_OptionBlock.root = oldRoot;
    app.m_Account.SaveOptionBlock();

    {  // Refused at the question: the folder the dialog made goes again.
        zeltest::ScriptedMessageBoxes boxes(IDNO);
        script.root = base + "/new/Folder-Album";
        EXPECT_FALSE(app.SetupAlbumRoot(false));
        EXPECT_FALSE(fs::exists(base + "/new"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(oldRoot), std::string::npos);
    }
    {  // A file that cannot be copied (the new place fills up): the old tree and the old root
       // stay.
        zeltest::ScriptedMessageBoxes boxes(IDYES);
        const std::string large = oldRoot + "/Photo Organizer/large.jpg";
        ASSERT_TRUE(testenv::WriteFile(large, testenv::PatternBytes(256 * 1024, 'l')));
        script.root = base + "/bad/Folder-Album";
        {
            testenv::FileSizeLimit full(64 * 1024);
            ASSERT_TRUE(full.Active());
            EXPECT_FALSE(app.SetupAlbumRoot(false));
        }
        EXPECT_EQ(app.AlbumRoot(), oldRoot);
        EXPECT_EQ(testenv::ReadFile(oldRoot + "/Photo Organizer/Trip/a.jpg"), "photo");
        EXPECT_FALSE(fs::exists(script.root)) << "the partial copy is not left behind";
        EXPECT_EQ(boxes.shown.size(), 2u) << "question, then the failure";
        fs::remove(large);
        AccountRecord stored;
        stored.LoadOptionBlock();
        EXPECT_EQ(stored.m_OptionBlock.root, oldRoot);
    }
    {  // A complete copy moves the root; the old tree goes to the Trash. A pipe holds no
       // photo: it is skipped, left where it was, and the user is told its name.
        zeltest::ScriptedMessageBoxes boxes(IDYES);
        const std::string pipe = oldRoot + "/Photo Organizer/pipe.jpg";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        script.root = base + "/good/Folder-Album";
        EXPECT_TRUE(app.SetupAlbumRoot(false));
        EXPECT_EQ(app.AlbumRoot(), script.root);
        EXPECT_EQ(testenv::ReadFile(script.root + "/Photo Organizer/Trip/a.jpg"), "photo");
        EXPECT_FALSE(fs::exists(oldRoot + "/Photo Organizer/Trip"));
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_EQ(app.m_szMusicDir, script.root + "/Background Music");
        ASSERT_EQ(boxes.shown.size(), 3u) << "question, the skipped pipe, then the move";
        EXPECT_NE(boxes.shown[1].text.find(pipe), std::string::npos);
        EXPECT_EQ(boxes.shown[2].text, LoadResString(57613));
        AccountRecord stored;
        stored.LoadOptionBlock();
        EXPECT_EQ(stored.m_OptionBlock.root, script.root);
    }
    app.SetFolderGuard(false);
}

// What the move skips (a link, a pipe) is left where it was, with the folders that hold it, and
// the message says so; everything else of the old tree goes to the Trash.
TEST_F(ZELApp, MovingTheRootLeavesWhatItSkippedWhereItWas) {
    zeltest::MakeProgramFolder({}, {});
    const std::string base = zeltest::MakeHomeFolder("s");
    const std::string oldRoot = base + "/Folder-Album";
    ASSERT_TRUE(testenv::WriteFile(oldRoot + "/Photo Organizer/Trip/a.jpg", "photo"));
    ASSERT_TRUE(testenv::WriteFile(oldRoot + "/Photo Organizer/Other/c.jpg", "photo"));
    ASSERT_TRUE(testenv::WriteFile(base + "/elsewhere.jpg", "elsewhere"));
    const std::string link = oldRoot + "/Photo Organizer/Trip/b.jpg";
    fs::create_symlink(base + "/elsewhere.jpg", link);
    ScriptedParts script;
    script.root = base + "/new/Folder-Album";
    CZELApp app(script.Make());
    app.m_Account.m_OptionBlock.root = oldRoot;
    app.m_Account.SaveOptionBlock();
    zeltest::ScriptedMessageBoxes boxes(IDYES);

    EXPECT_TRUE(app.SetupAlbumRoot(false));
    EXPECT_EQ(testenv::ReadFile(script.root + "/Photo Organizer/Trip/a.jpg"), "photo");
    EXPECT_TRUE(fs::is_symlink(link));
    std::vector<std::string> left;
    std::error_code missing;
    for (const auto& entry : fs::recursive_directory_iterator(oldRoot, missing))
        if (entry.is_symlink() || !entry.is_directory()) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{link}) << "the rest went to the Trash";
    EXPECT_FALSE(fs::exists(oldRoot + "/Photo Organizer/Other"));
    ASSERT_EQ(boxes.shown.size(), 3u) << "question, the skipped link, then the move";
    EXPECT_NE(boxes.shown[1].text.find(link), std::string::npos) << boxes.shown[1].text;
    EXPECT_NE(boxes.shown[1].text.find("left where"), std::string::npos) << boxes.shown[1].text;
    app.SetFolderGuard(false);
}

// The move sends the old tree to the Trash: while the Photo Protector is open its photos are
// plain, so the move is refused until the user logs out.
TEST_F(ZELApp, TheRootIsNotMovedWhileLoggedInToTheProtector) {
    zeltest::MakeProgramFolder({}, {});
    const std::string oldRoot = zeltest::MakeHomeFolder("p") + "/Folder-Album";
    const std::string photo = oldRoot + "/Photo Protector/secret.jpg";
    ASSERT_TRUE(testenv::WriteFile(photo, "plain photo"));
    ScriptedParts script;
    script.root = zeltest::MakeHomeFolder("q") + "/Folder-Album";
    CZELApp app(script.Make());
    app.m_Account.m_OptionBlock.root = oldRoot;
    app.m_Account.m_bLoggedIn = 1;
    zeltest::ScriptedMessageBoxes boxes(IDYES);
    EXPECT_FALSE(app.SetupAlbumRoot(false));
    EXPECT_EQ(script.driveDialogRuns, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LoadResString(IDS_ROOT_MOVE_LOGGED_IN));
    EXPECT_EQ(app.AlbumRoot(), oldRoot);
    EXPECT_EQ(testenv::ReadFile(photo), "plain photo");
    EXPECT_FALSE(fs::exists(script.root));
}

// OK on the drive the Folder-Album already lies on changes nothing, and the user is told so,
// not that the drive was changed; a working folder missing meanwhile is not made behind his back.
TEST_F(ZELApp, ChoosingTheCurrentRootAgainChangesNothingAndSaysSo) {
    zeltest::MakeProgramFolder({}, {});
    const std::string root = zeltest::MakeHomeFolder("s") + "/Folder-Album";
    ASSERT_TRUE(testenv::WriteFile(root + "/Photo Organizer/a.jpg", "photo"));
    ScriptedParts script;
    script.root = root;
    CZELApp app(script.Make());
    app.m_Account.m_OptionBlock.root = root;
    zeltest::ScriptedMessageBoxes boxes(IDNO);
    EXPECT_FALSE(app.SetupAlbumRoot(false)) << "the organizer has nothing to show anew";
    ASSERT_EQ(boxes.shown.size(), 1u) << "no question, only that nothing changed";
    EXPECT_NE(boxes.shown[0].text, LoadResString(57613));
    EXPECT_EQ(boxes.shown[0].text, FillPlaceholders(LoadResString(IDS_ROOT_UNCHANGED), {root}));
    EXPECT_EQ(app.AlbumRoot(), root);
    EXPECT_EQ(testenv::ReadFile(root + "/Photo Organizer/a.jpg"), "photo");
    EXPECT_FALSE(fs::exists(root + "/Background Music"));
}

TEST_F(ZELApp, FreeSpaceMustExceedTheTree) {
    const uint64_t fourGiB = uint64_t{4} << 30;
    EXPECT_FALSE(DriveHasRoomFor(fourGiB, fourGiB));
    EXPECT_TRUE(DriveHasRoomFor(fourGiB + 1, fourGiB));
    EXPECT_FALSE(DriveHasRoomFor(fourGiB, fourGiB + 1)) << "no 32-bit wrap";
    EXPECT_FALSE(DriveHasRoomFor(0, 0));
}
