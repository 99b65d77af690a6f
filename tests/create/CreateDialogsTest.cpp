#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>

#include <filesystem>

#include "core/ui/ZelMessageBox.h"
#include "create/AlbumExeDlg.h"
#include "create/CreateChooserDlg.h"
#include "create/OutputSupport.h"
#include "create/SetAlbumPasswordDlg.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/WhenShown.h"

namespace fs = std::filesystem;
using zel::CCreateChooserDlg;

TEST(CreateChooserTest, RemarkAndFromFollowTheChoice) {
    CCreateChooserDlg chooser;
    chooser.SetFromText(" Sample Album 1");
    WhenShown<CCreateChooserDlg>([](CCreateChooserDlg& shown) {
        EXPECT_EQ(shown.Choice(), CCreateChooserDlg::kEmailAlbum);
        EXPECT_EQ(shown.ShownFromText(), " Sample Album 1");
        EXPECT_NE(shown.ShownRemark().find("Email-Sized Photo Album File"), std::string::npos);
        shown.Choose(CCreateChooserDlg::kBackupFolder);
        EXPECT_EQ(shown.ShownFromText(), "Mnemora") << "the backup folder covers the whole suite";
        shown.Choose(CCreateChooserDlg::kAlbumExe);
        EXPECT_EQ(shown.ShownFromText(), " Sample Album 1");
        EXPECT_NE(shown.ShownRemark().find("Photo Album File (*.exe)"), std::string::npos);
        EXPECT_EQ(shown.ShownRemark().find('\r'), std::string::npos);
        shown.accept();
    });
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.Choice(), CCreateChooserDlg::kAlbumExe);
}

TEST(CreateChooserTest, EveryOutputHasItsLabelAndRemark) {
    for (int i = 0; i < CCreateChooserDlg::kOutputCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STRNE(CCreateChooserDlg::OutputLabel(i), "");
        EXPECT_FALSE(CCreateChooserDlg::RemarkText(i).empty());
    }
}

TEST(SetAlbumPasswordTest, RefusesShortAndUnequalPasswords) {
    struct Case {
        const char* password;
        const char* confirmation;
        bool accepted;
    };
    for (const Case& c : {Case{"123456", "123456", false}, Case{"1234567", "1234567", true},
                          Case{"Secret1", "secret1", false}, Case{"", "", false}}) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords(c.password, c.confirmation).empty(), c.accepted);
    }
    EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords("123456", "123456"),
              "For security, Password must be longer than 6 characters.");
    EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords("1234567", "1234568"), "Both passwords must be equal!");
}

TEST(AlbumExeDlgTest, CancellingThePasswordDialogKeepsTheEarlierPassword) {
    std::vector<std::string> boxes;
    auto previous = zel::SetZelMessageBoxAnswerer([&boxes](const std::string& text, const std::string&, uint32_t) {
        boxes.push_back(text);
        return IDOK;
    });
    zel::CAlbumExeDlg dialog;
    dialog.SetDestinationText(testenv::MakeTempFolder("out") + "/Photo_Album.exe");
    WhenShown<zel::CSetAlbumPasswordDlg>([](zel::CSetAlbumPasswordDlg& shown) {
        shown.PasswordEdit()->setText("summer2026");
        shown.ConfirmEdit()->setText("summer2026");
        shown.DescriptionEdit()->setPlainText("Our summer");
        shown.accept();
    });
    dialog.OnAddPassword();
    EXPECT_EQ(dialog.Password(), "summer2026");
    WhenShown<zel::CSetAlbumPasswordDlg>([](zel::CSetAlbumPasswordDlg& shown) { shown.reject(); });
    dialog.OnAddPassword();
    EXPECT_EQ(dialog.Password(), "summer2026");
    EXPECT_EQ(dialog.Description(), "Our summer");
    EXPECT_TRUE(boxes.empty());
    zel::SetZelMessageBoxAnswerer(previous);
}

TEST(AlbumExeDlgTest, ProposesAFreeNameAndAsksBeforeReplacing) {
    const std::string desktop = platform::DesktopFolder();
    fs::create_directories(desktop);
    ASSERT_TRUE(testenv::WriteFile(desktop + "/Photo_Album.exe", "x"));
    ASSERT_TRUE(testenv::WriteFile(desktop + "/Photo_Album 2.exe", "x"));
    EXPECT_EQ(zel::CAlbumExeDlg::DefaultDestination(), desktop + "/Photo_Album 3.exe");

    int answer = IDNO;
    std::vector<std::string> asked;
    auto previous = zel::SetZelMessageBoxAnswerer([&](const std::string& text, const std::string&, uint32_t) {
        asked.push_back(text);
        return answer;
    });
    zel::CAlbumExeDlg dialog;
    dialog.SetDestinationText(desktop + "/Photo_Album.exe");
    EXPECT_FALSE(dialog.OnOk());
    answer = IDYES;
    EXPECT_TRUE(dialog.OnOk());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], desktop + "/Photo_Album.exe already exists. \n\nDo you want to replace it? ");
    dialog.SetDestinationText(desktop + "/New.exe");
    EXPECT_TRUE(dialog.OnOk());
    EXPECT_EQ(asked.size(), 2u);
    zel::SetZelMessageBoxAnswerer(previous);
}

TEST(OutputSupportTest, StatusLineAndAlbumIcons) {
    const std::string fortySix = "/home/someone/Folder-Album/Photo Organizer/abc";
    ASSERT_EQ(fortySix.size(), 46u);
    EXPECT_EQ(zel::BrowseStatusText(fortySix), fortySix + "/");
    EXPECT_EQ(zel::BrowseStatusText(fortySix + "d"), "/ho.../abcd/");

    const std::string root = testenv::MakeTempFolder("albums");
    const std::string organizer = root + "/Photo Organizer", protector = root + "/Photo Protector";
    ASSERT_TRUE(testenv::WriteFile(organizer + "/Trip/a.jpg", "jpeg"));
    ASSERT_TRUE(testenv::WriteFile(organizer + "/Years/2024/b.jpg", "jpeg"));
    fs::create_directories(protector);
    EXPECT_EQ(zel::GetAlbumIconAndName(organizer, organizer, protector).icon, "bkimage\\list_f1o.bmp");
    EXPECT_EQ(zel::GetAlbumIconAndName(protector, organizer, protector).icon, "bkimage\\list_f2uo.bmp");
    const zel::AlbumIconAndName trip = zel::GetAlbumIconAndName(organizer + "/Trip/a.jpg", organizer, protector);
    EXPECT_EQ(trip.icon, "bkimage\\list_a1o.bmp");
    EXPECT_EQ(trip.name, "Trip");
    EXPECT_EQ(zel::GetAlbumIconAndName(organizer + "/Years", organizer, protector).icon, "bkimage\\list_f3o.bmp");
    EXPECT_EQ(zel::PlayerTemplatePath(5), platform::ProgramFolder());
}
