/*
 * Tests the uninstall dialog in its two paths. With a trusted program folder stored in the
 * registry, it starts that folder's zelapp with "uninstall" through the injected starter and
 * deletes nothing itself. Otherwise it runs its own sequence: a first question, a confirmation
 * dialog, then removal. ScriptedUser swaps in answerers for the message boxes and the
 * confirmation, records every text and dialog id, and puts the previous answerers back when it is
 * destroyed. Tests that load a language file override the program folder, so they must drop the
 * language and clear the override before they end.
 */
#include "uninstall/UninstallDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "tests/common/QtTranslation.h"
#include "tests/common/TestEnvironment.h"
#include "tests/uninstall/UninstallFixture.h"
#include "uninstall/SecureDeleteConfirmDlg.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"

namespace fs = std::filesystem;
using namespace uninst;

namespace {

// Answers the first question and the confirmations, and keeps what was asked.
struct ScriptedUser {
    // Only the first message box gets this answer; every later box is acknowledged with IDOK.
    int firstAnswer = IDYES;
    bool confirm = true;
    std::vector<std::string> boxes;
    std::vector<int> confirmations;
    std::vector<std::string> confirmTexts;
    zel::MessageBoxAnswerer oldBoxes;
    ConfirmAnswerer oldConfirm;
    ScriptedUser() {
        RegisterUninstallStrings();
        // The previous answerer is kept so the destructor can restore it; each scope's own
        // ScriptedUser restores what it replaced.
        oldBoxes = zel::SetZelMessageBoxAnswerer(
            [this](const std::string& text, const std::string&, uint32_t) {
                boxes.push_back(text);
                // The text is pushed first, so a size of 1 means the first question. For example,
                // in a full run the second box, the closing message, gets IDOK.
                return boxes.size() == 1 ? firstAnswer : IDOK;
            });
        // Records which dialog asked and its text, then returns confirm in place of the user's Yes
        // or No.
        oldConfirm = SetConfirmAnswerer([this](int id, const ConfirmTexts& texts) {
            confirmations.push_back(id);
            confirmTexts.push_back(texts.text);
            return confirm;
        });
    }
    ~ScriptedUser() {
        zel::SetZelMessageBoxAnswerer(oldBoxes);
        SetConfirmAnswerer(oldConfirm);
    }
};

}  // namespace

TEST(UninstallDlg, HandsOverToZelAppOfATrustedFolderAndDeletesNothingItself) {
    // Clears the stored registry values, so no folder or album stored by an earlier test is read.
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    const std::string installed = uninsttest::MakeProgramFolder(true);
    WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "dir", installed);
    std::vector<std::vector<std::string>> started;
    // The starter records argv instead of launching anything; returning true reports that the
    // hand-over worked.
    CUninstallDlg dialog([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_TRUE(dialog.OnInitDialog());
    ASSERT_EQ(started.size(), 1u);
    // The program is started from the stored folder with the single argument "uninstall", and the
    // files it would remove are still there.
    EXPECT_EQ(started[0], (std::vector<std::string>{installed + "zelapp", "uninstall"}));
    EXPECT_TRUE(fs::exists(installed + "bkimage2.dat"));

    // A stored folder that is no installation of ours is never started from.
    const std::string stranger = uninsttest::MakeProgramFolder(false);
    // An empty command means no hand-over for a folder without the manifest.
    EXPECT_TRUE(CUninstallDlg::ZelAppCommand(stranger).empty());
}

TEST(UninstallDlg, OwnSequenceStopsAtEveryNoAndRemovesAfterTheLastYes) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    const std::string folder = uninsttest::MakeProgramFolder(true);
    CUninstallDlg dialog;
    {
        ScriptedUser user;
        user.firstAnswer = IDNO;
        // IDNO to the first question ends the sequence before any confirmation is shown.
        dialog.RunUninstall(folder);
        EXPECT_TRUE(user.confirmations.empty());
    }
    {
        ScriptedUser user;
        user.confirm = false;
        dialog.RunUninstall(folder);
        // A No in the confirmation dialog also stops the sequence; the check after this block
        // shows nothing was removed by either run.
        EXPECT_EQ(user.confirmations, std::vector<int>{CUninstallConfirmDlg::IDD});
    }
    EXPECT_TRUE(fs::exists(folder + "bkimage2.dat"));
    ScriptedUser user;
    dialog.RunUninstall(folder);
    EXPECT_FALSE(fs::exists(folder + "bkimage2.dat"));
    // Exactly two boxes are shown: the first question and the closing message.
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes.back(), "Mnemora has been uninstalled.");
}

// The confirmation names the Folder-Album that stays with its link on the desktop; before ZELapp
// ever ran there is none, and it says so instead of naming a folder "".
TEST(UninstallDlg, TheConfirmationNamesTheFolderAlbumOnlyWhenThereIsOne) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    const std::string folder = uninsttest::MakeProgramFolder(true);
    ScriptedUser user;
    user.confirm = false;
    // With the registry cleared, no Folder-Album is stored, so the confirmation must use its "no
    // Folder-Album" wording rather than quote an empty name.
    CUninstallDlg().RunUninstall(folder);
    ASSERT_EQ(user.confirmTexts.size(), 1u);
    EXPECT_EQ(user.confirmTexts[0].find("\"\""), std::string::npos) << user.confirmTexts[0];
    EXPECT_NE(user.confirmTexts[0].find("no Folder-Album"), std::string::npos) << user.confirmTexts[0];

    // confirm is still false, so this returns false, and the text quotes the given name.
    EXPECT_FALSE(ConfirmUninstall("Folder-Album"));
    ASSERT_EQ(user.confirmTexts.size(), 2u);
    EXPECT_EQ(user.confirmTexts[1],
              "After completely uninstalling Mnemora, everything in Mnemora will be moved to a folder called "
              "\"Folder-Album\" and a Shortcut Link to \"Folder-Album\" will be created on Desktop.");
}

TEST(UninstallConfirmDlg, ActionNeedsYesAndTheSecureFormCancelsWithoutIt) {
    RegisterUninstallStrings();
    // An empty fourth field leaves the button with the table's own label, checked below.
    CUninstallConfirmDlg confirm({"text", "", "question", ""});
    // The plain form opens on No with its action button disabled, and the button follows the radio
    // buttons both ways.
    EXPECT_TRUE(confirm.NoRadio()->isChecked());
    EXPECT_FALSE(confirm.ActionButton()->isEnabled());
    EXPECT_EQ(confirm.ActionButton()->text(), "&Uninstall Now");
    confirm.YesRadio()->setChecked(true);
    EXPECT_TRUE(confirm.ActionButton()->isEnabled());
    confirm.NoRadio()->setChecked(true);
    EXPECT_FALSE(confirm.ActionButton()->isEnabled());

    for (bool yes : {false, true}) {
        // The secure form keeps its button enabled and decides on click instead: Accepted only
        // when Yes is checked, Rejected otherwise.
        CSecureDeleteConfirmDlg secure({"text", "more", "question", "&OK"});
        EXPECT_TRUE(secure.ActionButton()->isEnabled());
        secure.YesRadio()->setChecked(yes);
        secure.show();
        secure.ActionButton()->click();
        EXPECT_EQ(secure.result(), yes ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The first question's own buttons speak the language the file names, not English.
TEST(UninstallDlg, ItsQuestionsButtonsSpeakTheLanguageOfTheFile) {
    // The German button labels come from Qt's own translation, so the test is skipped where that
    // is not installed.
    SKIP_WITHOUT_QT_TRANSLATION("de");
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    const std::string folder = uninsttest::MakeProgramFolder(true);
    ASSERT_TRUE(testenv::WriteFile(folder + "uninstall.lang",
                                   "language\tde\n57760\tMnemora jetzt entfernen?\n"));
    platform::OverrideProgramFolder(folder);
    QStringList labels;
    QTimer answerer;
    // The box is modal and blocks OnInitDialog, so a timer polls every 10 ms. It finds the buttons
    // by object names that are their ids, reads the labels and cancels.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->findChild<QPushButton*>(QString::number(IDCANCEL)))
            return;
        for (int id : {IDYES, IDNO, IDCANCEL})
            labels << box->findChild<QPushButton*>(QString::number(id))->text();
        box->findChild<QPushButton*>(QString::number(IDCANCEL))->click();
    });
    answerer.start(10);
    CUninstallDlg dialog([](const std::vector<std::string>&) { return false; });
    // Cancel ends the dialog with false, and nothing is removed.
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_EQ(labels.join(" / ").toStdString(), "&Ja / &Nein / Abbrechen");
    EXPECT_TRUE(fs::exists(folder + "bkimage2.dat"));
    // Without this reset, later tests would read German texts and the overridden folder.
    platform::StringTable::DropLanguage();
    platform::OverrideProgramFolder("");
}

// Uninstall run on its own speaks the language file beside it, in its questions and its
// dialogs' buttons alike.
TEST(UninstallDlg, ItsOwnSequenceTakesItsTextsFromTheLanguageFileBesideIt) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    const std::string folder = uninsttest::MakeProgramFolder(true);
    // Without a language line, texts are still replaced by their ids.
    ASSERT_TRUE(testenv::WriteFile(folder + "uninstall.lang",
                                   "57760\tMnemora jetzt entfernen?\n"
                                   "61306\t&Jetzt entfernen\n"));
    platform::OverrideProgramFolder(folder);
    ScriptedUser user;
    user.firstAnswer = IDNO;
    CUninstallDlg dialog([](const std::vector<std::string>&) { return false; });
    // IDNO to the first question ends OnInitDialog with false after one box, whose text comes from
    // the file.
    EXPECT_FALSE(dialog.OnInitDialog());
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0], "Mnemora jetzt entfernen?");
    CUninstallConfirmDlg confirm({"text", "", "question", ""});
    // The confirmation's default action label also comes from the file.
    EXPECT_EQ(confirm.ActionButton()->text(), "&Jetzt entfernen");
    EXPECT_TRUE(fs::exists(folder + "bkimage2.dat"));
    platform::StringTable::DropLanguage();
    platform::OverrideProgramFolder("");
}
