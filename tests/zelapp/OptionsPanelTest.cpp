/*
 * Tests the Options panel's buttons, which come from the [btnoptions] sections of zl_para.ini with
 * their pictures from the skin archive. It also covers the button tips and labels taken from a
 * language file, the move of the Folder-Album that tells the organizer the old root, and where the
 * help page is written. Each test writes the layout into the program folder before building a
 * panel, and each panel read in the tests reflects the layout on disk at that moment.
 */
#include "zelapp/OptionsPanelDlg.h"

#include <gtest/gtest.h>

#include "core/files/TempFolder.h"

#include <filesystem>
#include <vector>

#include "core/files/RegistryHelpers.h"
#include "core/ui/ImageButton.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using namespace zel;

namespace {

// The organizer view's side: keeps the previous roots it is told of.
class RootWatcher : public QWidget {
public:
    // Old roots in the order the messages came.
    std::vector<std::string> previousRoots;

protected:
    // Copies the old root out of LParam as a C string into a std::string. Every user message is
    // consumed; all other events go to QWidget.
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType()) return QWidget::event(e);
        auto* message = static_cast<platform::CUserMessageEvent*>(e);
        if (message->Message() == UM_ALBUM_ROOT_CHANGED)
            previousRoots.push_back(reinterpret_cast<const char*>(message->LParam()));
        return true;
    }
};

// 20 by 10 pixels; a button takes its picture's size, so the button in slot 2 comes out as (300,
// 60, 20, 10).
std::string Picture() {
    const std::vector<uint32_t> pixels(20 * 10, 0x336699);
    return bmpfixture::MakeBmp24(20, 10, pixels.data());
}

void WriteLayout(const std::string& text) {
    testenv::WriteFile(platform::ProgramFolder() + "zl_para.ini", text);
}

// Slot 0 names pictures that are not in the archive, and slot 1 has no off picture; both are left
// without a button. Slot 2 is complete and takes its place from xx and yy.
TEST(OptionsPanel, ButtonsComeFromTheLayoutAndTheMoveTellsTheOrganizerTheOldRoot) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    zeltest::MakeProgramFolder({}, {}, {{"bkimage/move_on.bmp", Picture()},
                                        {"bkimage/move_off.bmp", Picture()}});
    const std::string base = zeltest::MakeHomeFolder("o");
    const std::string oldRoot = base + "/Folder-Album";
    const std::string newRoot = base + "/elsewhere/Folder-Album";
    fs::create_directories(oldRoot + "/Photo Organizer");
    ZelAppParts parts;
    parts.driveDialog = [&](bool, const std::string&) {
        fs::create_directories(newRoot);
        return newRoot;
    };
    CZELApp app(parts);
    app.m_Account.m_OptionBlock.root = oldRoot;
    app.OpenSkinArchive();

    WriteLayout("[btnoptions]\nbtnnums=3\n"
                "[btnoptions0]\nid=1850\non=missing\noff=missing\n"
                "[btnoptions1]\nid=1851\non=move_on\n"
                "[btnoptions2]\nid=1852\nxx=300\nyy=60\non=move_on\noff=move_off\ntip=Move\n");
    RootWatcher organizer;
    {
        COptionsPanelDlg panel(&organizer);
        EXPECT_EQ(panel.Button(0), nullptr) << "no pictures";
        EXPECT_EQ(panel.Button(1), nullptr) << "no \"off\" picture";
        ASSERT_NE(panel.Button(2), nullptr);
        EXPECT_EQ(panel.Button(2)->geometry(), QRect(300, 60, 20, 10));
        EXPECT_TRUE(panel.Button(2)->HasTooltip());

        // Answers Yes to the move's question; the drive dialog then returns newRoot.
        zeltest::ScriptedMessageBoxes boxes(IDYES);
        panel.OnCommand(1852);
        EXPECT_EQ(app.AlbumRoot(), newRoot);
        EXPECT_EQ(organizer.previousRoots, std::vector<std::string>{oldRoot});
    }
    // A btnnums of 21 is rejected as a whole: no button is made, even though section 0 is
    // complete.
    WriteLayout("[btnoptions]\nbtnnums=21\n[btnoptions0]\nid=1852\non=move_on\noff=move_off\n");
    COptionsPanelDlg tooMany(&organizer);
    EXPECT_EQ(tooMany.Button(0), nullptr);
    app.SetFolderGuard(false);
    app.CloseSkinArchive();
}

// The layout file's tip is the English of its button; a language file gives each button's tip
// and label under numbers of their own.
TEST(OptionsPanel, ButtonTipsTakeTheirWordsFromTheLanguageFile) {
    zeltest::MakeProgramFolder(
        {}, {}, {{"bkimage/move_on.bmp", Picture()}, {"bkimage/move_off.bmp", Picture()}});
    CZELApp app;
    app.OpenSkinArchive();
    WriteLayout(
        "[btnoptions]\nbtnnums=1\n"
        "[btnoptions0]\nid=1850\non=move_on\noff=move_off\ntip=Default Album Settings\n"
        "[btnoptions1]\nid=1856\non=move_on\noff=move_off\ntip=FAQ\n");
    {
        COptionsPanelDlg english(nullptr);
        ASSERT_NE(english.Button(0), nullptr);
        EXPECT_EQ(english.Button(0)->toolTip().toStdString(), "Default Album Settings");
        EXPECT_EQ(english.Button(1)->Word().toStdString(), "FAQ on the Web") << "the label the button shows";
    }
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    {
        COptionsPanelDlg panel(nullptr);
        for (int slot : {0, 1}) {
            ASSERT_NE(panel.Button(slot), nullptr) << slot;
            EXPECT_TRUE(testenv::IsMarked(panel.Button(slot)->toolTip().toStdString()))
                << panel.Button(slot)->toolTip().toStdString();
            EXPECT_TRUE(testenv::IsMarked(panel.Button(slot)->Word().toStdString()))
                << panel.Button(slot)->Word().toStdString();
        }
    }
    // Drops the language so that later tests see the English words again.
    platform::StringTable::DropLanguage();
    app.CloseSkinArchive();
}

TEST(OptionsPanel, HelpIsALocalPage) {
    // The page is either in an installed help folder, recognised by /help/ in its path, or written
    // on demand.
    const std::string page = COptionsPanelDlg::HelpPagePath();
    EXPECT_EQ(fs::path(page).extension(), ".html");
    EXPECT_NE(testenv::ReadFile(page).find("Photo Protector"), std::string::npos);
    // Without an installed help folder the page is written into a run folder of the suite's
    // temp folder, which the next start and the uninstaller remove; the other tests of this
    // process expect to find the temp folder empty.
    if (page.find("/help/") == std::string::npos) {
        // A written page sits in a marked run folder, and a second call returns the same path. The
        // test then removes the run folder and the page, leaving the temp folder empty for the
        // rest of the process.
        EXPECT_TRUE(HasRunFolderMark(fs::path(page).parent_path().string())) << page;
        EXPECT_EQ(COptionsPanelDlg::HelpPagePath(), page) << "one page for every button";
        fs::remove_all(fs::path(page).parent_path());
        fs::remove(page);
    }
}

}  // namespace
