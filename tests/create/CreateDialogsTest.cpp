/*
 * Drives the dialogs that choose and finish an album output: the output chooser, the password
 * dialog, the album program and CD dialogs, the completion boxes and the destination file chooser.
 * It also tests the helpers for the status line and album icons. Modal dialogs are answered
 * through WhenShown, which runs a callback on a dialog once it is shown. Message boxes are
 * answered through SetZelMessageBoxAnswerer, and each test puts back the previous answerer it
 * returned at its end. Completion boxes are also shown on screen and checked for text that doesn't
 * fit.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>

#include <filesystem>
#include <functional>

#include "core/ui/ZelMessageBox.h"
#include "create/AlbumExeDlg.h"
#include "create/AutorunCdDlg.h"
#include "create/CreateChooserDlg.h"
#include "create/OutputDialogRows.h"
#include "create/OutputDoneDlg.h"
#include "create/OutputSupport.h"
#include "create/ReceiverRemarks.h"
#include "create/SetAlbumPasswordDlg.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/common/ShownBoxFit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/WhenShown.h"

namespace fs = std::filesystem;
using zel::CCreateChooserDlg;

// The chooser opens at the e-mail album with the given from text. Choosing the backup folder swaps
// the from text for the suite's name, and choosing the album program brings the album's text back;
// the remark shown must have no carriage returns. DoModal returns IDOK once the callback accepts,
// and Choice keeps the last choice.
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

// Every output index below kOutputCount must have a non-empty label and remark, so an output added
// to the count needs both.
TEST(CreateChooserTest, EveryOutputHasItsLabelAndRemark) {
    for (int i = 0; i < CCreateChooserDlg::kOutputCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(CCreateChooserDlg::OutputLabel(i).empty());
        EXPECT_FALSE(CCreateChooserDlg::RemarkText(i).empty());
    }
}

// CheckPasswords returns an empty string to accept and the message to show otherwise. Six
// characters are refused and seven accepted, the comparison is case-sensitive, both empty means no
// password, and an empty field on one side only is refused.
TEST(SetAlbumPasswordTest, RefusesShortAndUnequalPasswordsAndTakesBothEmptyForNone) {
    struct Case {
        const char* password;
        const char* confirmation;
        bool accepted;
    };
    for (const Case& c : {Case{"123456", "123456", false}, Case{"1234567", "1234567", true},
                          Case{"Secret1", "secret1", false}, Case{"", "", true}, Case{"", "1234567", false},
                          Case{"1234567", "", false}}) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords(c.password, c.confirmation).empty(), c.accepted);
    }
    EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords("123456", "123456"),
              "For security, Password must be longer than 6 characters.");
    EXPECT_EQ(zel::CSetAlbumPasswordDlg::CheckPasswords("1234567", "1234568"), "Both passwords must be equal!");
}

// A password given by mistake can be taken back: Cancel keeps what was there, both passwords
// left empty remove it and its description.
TEST(AlbumPasswordTest, TheAlbumProgramAndTheCdCanHaveTheirPasswordRemoved) {
    // Any message box shown is recorded and answered OK; the test ends by requiring that none was
    // shown.
    std::vector<std::string> boxes;
    auto previous = zel::SetZelMessageBoxAnswerer([&boxes](const std::string& text, const std::string&, uint32_t) {
        boxes.push_back(text);
        return IDOK;
    });
    // Sets up the answer for the next password dialog: the same password in both edits, the
    // description, then Accept. If the dialog is still visible it refused the input, and Reject
    // closes it so the modal call returns.
    const auto answer = [](const char* password, const char* description) {
        WhenShown<zel::CSetAlbumPasswordDlg>([password, description](zel::CSetAlbumPasswordDlg& shown) {
            shown.PasswordEdit()->setText(password);
            shown.ConfirmEdit()->setText(password);
            shown.DescriptionEdit()->setPlainText(description);
            shown.accept();
            if (shown.isVisible())
                shown.reject();  // refused: the user gives up
        });
    };
    zel::CAlbumExeDlg program;
    CAutorunCdDlg cd(nullptr, AlbumHeader{});
    struct Output {
        const char* what;
        std::function<void()> addPassword;
        std::function<std::pair<std::string, std::string>()> state;
    };
    const Output outputs[] = {
        {"album program", [&] { program.OnAddPassword(); },
         [&] { return std::make_pair(program.Password(), program.Description()); }},
        {"autorun CD", [&] { cd.OnAddPassword(); }, [&] { return std::make_pair(cd.Password(), cd.Description()); }},
    };
    using State = std::pair<std::string, std::string>;
    // For each output, three steps run in order, each on the state the step before left: set a
    // password, cancel, then clear with both edits empty. Clearing must remove the description
    // too, although text was typed into it.
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.what);
        answer("summer2026", "Our summer");
        output.addPassword();
        EXPECT_EQ(output.state(), State("summer2026", "Our summer"));
        WhenShown<zel::CSetAlbumPasswordDlg>([](zel::CSetAlbumPasswordDlg& shown) { shown.reject(); });
        output.addPassword();
        EXPECT_EQ(output.state(), State("summer2026", "Our summer")) << "Cancel keeps it";
        answer("", "left over");
        output.addPassword();
        EXPECT_EQ(output.state(), State("", "")) << "both empty remove it";
    }
    // front() is reached only when the expectation fails, that is, when boxes is not empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    zel::SetZelMessageBoxAnswerer(previous);
}

// DefaultDestination counts up past taken names: Photo_Album.exe and Photo_Album 2.exe exist, so
// it proposes Photo_Album 3.exe. OnOk asks before replacing an existing file and returns the
// answer as a bool. A new file asks nothing, so asked stays at two.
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
    // The question text is compared whole, spaces and blank line included.
    EXPECT_EQ(asked[0], desktop + "/Photo_Album.exe already exists. \n\nDo you want to replace it? ");
    dialog.SetDestinationText(desktop + "/New.exe");
    EXPECT_TRUE(dialog.OnOk());
    EXPECT_EQ(asked.size(), 2u);
    zel::SetZelMessageBoxAnswerer(previous);
}

// The completion box tells how to give the program back its execute permission by the name it
// has, written so that a shell takes it as one word.
TEST(AlbumExeDlgTest, TheRemarkNamesTheProgramThatWasWritten) {
    // The chmod command is shown in double quotes. Plain names appear bare, and a name with a
    // space is single-quoted. An apostrophe inside becomes '\'' which closes, escapes and reopens
    // the quote. A name starting with a dash gets ./ in front, so chmod doesn't read it as an
    // option.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/Desktop/Photo_Album.exe", "\"chmod +x Photo_Album.exe\""},
        {"/home/u/Desktop/Trip.exe", "\"chmod +x Trip.exe\""},
        {"/home/u/Desktop/Photo_Album 2.exe", "\"chmod +x 'Photo_Album 2.exe'\""},
        {"/tmp/Bob's album.exe", "\"chmod +x 'Bob'\\''s album.exe'\""},
        {"/tmp/-x.exe", "\"chmod +x ./-x.exe\""},
    };
    for (const auto& [path, command] : cases)
        EXPECT_NE(zel::CAlbumExeDoneDlg::RemarkText(path).find(command), std::string::npos)
            << zel::CAlbumExeDoneDlg::RemarkText(path);
}

// The maker passes the program on; the box points to the README's part for the people who
// receive it, which tells how to start each output.
TEST(AlbumExeDlgTest, TheRemarkPointsToTheReadmePartForReceivers) {
    // The remark quotes the part's title, and README.md must hold it as a level-two heading line,
    // so renaming either side breaks the link.
    const std::string remark = zel::CAlbumExeDoneDlg::RemarkText("/home/u/Desktop/Photo_Album.exe");
    const std::string part = "Receiving an album";
    EXPECT_NE(remark.find("\"" + part + "\""), std::string::npos) << remark;
    const std::string readme = testenv::ReadFile(std::string(MNEMORA_SOURCE_DIR) + "/README.md");
    EXPECT_NE(readme.find("\n## " + part + "\n"), std::string::npos);

    // The box shows all of it, down to the pointer.
    zel::CAlbumExeDoneDlg box(nullptr, "/home/u/Desktop/Photo_Album.exe");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(testenv::WhyNotAllShown(&box, QString::fromStdString(part)), std::vector<std::string>{});
}

// The e-mail album's and the CD's completion boxes send their receivers to the same part as the
// album program's, and show it whole.
TEST(AlbumExeDlgTest, TheEmailAlbumsAndTheCdsRemarksPointToTheReadmePartForReceivers) {
    const std::string part = "\"Receiving an album\"";
    // Both remarks are shown in a COutputDoneDlg, and each must quote the same README part and
    // show it whole.
    for (const std::string& remark : {zel::EmailAlbumRemarkText(), zel::AutorunCdRemarkText()}) {
        EXPECT_NE(remark.find(part), std::string::npos) << remark;
        COutputDoneDlg box(nullptr, "Create", "Done", "/home/u/Desktop/Email_Album.zip", remark);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(testenv::WhyNotAllShown(&box, QString::fromStdString(part)), std::vector<std::string>{});
    }
}

// The file chooser of an output starts in the folder of the suggested destination, or in the
// nearest folder of it that exists: never in whatever folder the program was started from.
TEST(OutputDialogRowsTest, TheFileChooserStartsNearTheSuggestedDestination) {
    // BrowseDestinationFile must open its chooser in the nearest existing folder of the suggested
    // path. Desktop is missing, so home is used; Pictures exists, so it is used; a/b/c walks back
    // up to home.
    const std::string home = testenv::MakeTempFolder("chooser");
    fs::create_directories(home + "/Pictures");
    struct Case {
        std::string suggested, startFolder;
    } const cases[] = {{home + "/Desktop/My Saver.scr", home},  // no Desktop folder yet
                       {home + "/Pictures/My Saver.scr", home + "/Pictures"},
                       {home + "/a/b/c/My Saver.scr", home}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggested);
        QLineEdit edit(QString::fromStdString(c.suggested));
        QString shownFolder;
        QTimer poll;
        // The chooser is modal, so a timer polling every 10 ms finds it as the active modal
        // widget, records its folder and rejects it, which lets BrowseDestinationFile return.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shownFolder = chooser->directory().absolutePath();
                chooser->reject();
            }
        });
        poll.start(10);
        BrowseDestinationFile(nullptr, &edit, "Browse", "Screen Saver File (*.scr)");
        EXPECT_EQ(shownFolder.toStdString(), c.startFolder);
        EXPECT_EQ(edit.text().toStdString(), c.suggested) << "a cancelled choice changes nothing";
    }
}

TEST(OutputSupportTest, StatusLineAndAlbumIcons) {
    const std::string fortySix = "/home/someone/Folder-Album/Photo Organizer/abc";
    ASSERT_EQ(fortySix.size(), 46u);
    // BrowseStatusText keeps a 46-character path whole and adds a trailing slash. At 47 characters
    // it becomes the first three characters, three dots and the last folder: /ho.../abcd/.
    EXPECT_EQ(zel::BrowseStatusText(fortySix), fortySix + "/");
    EXPECT_EQ(zel::BrowseStatusText(fortySix + "d"), "/ho.../abcd/");

    const std::string root = testenv::MakeTempFolder("albums");
    const std::string organizer = root + "/Photo Organizer", protector = root + "/Photo Protector";
    ASSERT_TRUE(testenv::WriteFile(organizer + "/Trip/a.jpg", "jpeg"));
    ASSERT_TRUE(testenv::WriteFile(organizer + "/Years/2024/b.jpg", "jpeg"));
    fs::create_directories(protector);
    // GetAlbumIconAndName picks an icon by what the path is. Each root has its own icon, a photo's
    // path gives its folder's album icon and name, and Years, whose only content is a folder, gets
    // yet another.
    EXPECT_EQ(zel::GetAlbumIconAndName(organizer, organizer, protector).icon, "bkimage\\list_f1o.bmp");
    EXPECT_EQ(zel::GetAlbumIconAndName(protector, organizer, protector).icon, "bkimage\\list_f2uo.bmp");
    const zel::AlbumIconAndName trip = zel::GetAlbumIconAndName(organizer + "/Trip/a.jpg", organizer, protector);
    EXPECT_EQ(trip.icon, "bkimage\\list_a1o.bmp");
    EXPECT_EQ(trip.name, "Trip");
    EXPECT_EQ(zel::GetAlbumIconAndName(organizer + "/Years", organizer, protector).icon, "bkimage\\list_f3o.bmp");
    EXPECT_EQ(zel::PlayerTemplatePath(5), platform::ProgramFolder());
}
