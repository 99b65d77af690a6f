/*
 * Tests the album password dialog and player::AskAlbumPassword on programs built with
 * playertest::BuildAlbumProgram. A polling timer acts as the user: once a CAlbumPasswordDlg is the
 * active modal widget, it records title, description, scroll bar, masking and length limit into a
 * Shown, types text and clicks OK or Cancel by object name. The fixture's recorded boxes show
 * which warnings came up, and its extraction folder receives the password record.
 */
#include "players/AlbumPasswordDlg.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/formats/AlbumPasswordFile.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/Messages.h"
#include "players/PasswordStep.h"
#include "players/PlayerStrings.h"
#include "tests/common/TestEnvironment.h"
#include "tests/players/AlbumFixture.h"

namespace fs = std::filesystem;
using player::CAlbumPasswordDlg;
using player::PasswordAnswer;
using testenv::MakeTempFolder;

namespace {

// What the dialog showed when the script ran.
struct Shown {
    QString title;
    QString description;
    bool scrollBar = false;
    bool masked = false;
    int maxLength = 0;
};

// Plays the user once the password dialog is up: types text, then presses OK or Cancel. The
// script ends itself then; one whose dialog never came is ended by the caller.
QPointer<QTimer> ScriptNextPasswordDialog(const QString& typed, bool pressOk, Shown& shown) {
    // Polls every 5 ms until the dialog is modal, then stops and deletes itself; shown is captured
    // by reference and must outlive the timer.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, typed, pressOk, &shown] {
        auto* dialog = dynamic_cast<CAlbumPasswordDlg*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        auto* description = dialog->findChild<QPlainTextEdit*>("1006");
        auto* password = dialog->findChild<QLineEdit*>("1046");
        // scrollBar is true only for Qt::ScrollBarAlwaysOn; masked means Password echo mode.
        shown = {dialog->windowTitle(), description->toPlainText(),
                 description->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                 password->echoMode() == QLineEdit::Password, password->maxLength()};
        password->setText(typed);
        // Button "1" is OK and "2" is Cancel.
        dialog->findChild<QPushButton*>(pressOk ? "1" : "2")->click();
    });
    poll->start(5);
    return poll;
}

class AlbumPasswordTest : public playertest::PlayerAlbumTest {
protected:
    // The record carries password and description, and "$$$tmp" holds only the text "archive".
    // Each call rebuilds work/Photo_Album.exe.
    std::string ProtectedAlbum(const std::string& password, const std::string& description) {
        fs::create_directories(work + "/src");
        const std::string passwordFile = work + "/src/qiv_pwd1";
        EXPECT_TRUE(WriteAlbumPasswordRecord(passwordFile, password, description));
        EXPECT_TRUE(testenv::WriteFile(work + "/src/$$$tmp", "archive"));
        return playertest::BuildAlbumProgram(work, {passwordFile, work + "/src/$$$tmp"});
    }
};

}  // namespace

TEST_F(AlbumPasswordTest, ChecksTheTypedPasswordOnce) {
    const std::string program = ProtectedAlbum("Secret", "Our summer");
    const std::string wrong = "Warning!|Password is incorrect!";
    struct Case {
        QString typed;
        bool ok;
        PasswordAnswer answer;
        std::vector<std::string> boxes;
    };
    // Only the exact password is Right; the lowercase and empty answers give one "incorrect" box
    // each, and Cancel gives none.
    const std::vector<Case> cases = {
        {"Secret", true, PasswordAnswer::Right, {}},
        {"secret", true, PasswordAnswer::Wrong, {wrong}},  // letters compared exactly
        {"", true, PasswordAnswer::Wrong, {wrong}},
        {"Secret", false, PasswordAnswer::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.ok ? " OK" : " Cancel"));
        boxes.clear();
        Shown shown;
        // The script deletes itself after answering, so its pointer is not kept.
        ScriptNextPasswordDialog(c.typed, c.ok, shown);
        EXPECT_EQ(player::AskAlbumPassword(program, folder), c.answer);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(shown.title, "Open Password Protected Album");
        EXPECT_EQ(shown.description, "Our summer");
        EXPECT_TRUE(shown.masked);
        EXPECT_EQ(shown.maxLength, CAlbumPasswordDlg::kMaxPasswordLength);
        // After each answer the record has been extracted as qiv_pwd1 in the extraction folder.
        EXPECT_EQ(player::FirstFileInFolder(folder), folder + "/qiv_pwd1");
    }
}

// A password record that did not arrive whole matches no password: the album is said to be
// damaged, before anything is asked, never "Password is incorrect!".
TEST_F(AlbumPasswordTest, ADamagedPasswordFileIsToldAsDamagedWithoutAsking) {
    // A whole block from MakePasswordBlock is the base of the damaged variants: empty, the first
    // 30 bytes, "QPWE" over the first four bytes, and 'X' at byte 20.
    uint8_t block[kAlbumPasswordBlockSize];
    ASSERT_EQ(MakePasswordBlock("Secret", block), kAlbumPasswordBlockSize);
    const std::string whole(reinterpret_cast<const char*>(block), kAlbumPasswordBlockSize);
    std::string notHex = whole;
    notHex[20] = 'X';
    struct Case {
        const char* what;
        std::optional<std::string> record;  // nothing: the program itself is missing
    };
    const Case cases[] = {{"empty", std::string()},
                          {"cut short", whole.substr(0, 30)},
                          {"another tag", "QPWE" + whole.substr(4)},
                          {"digest not hex", notHex},
                          {"no program", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // The extraction folder is emptied for each case, so no earlier record can be found.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string program = work + "/missing.exe";
        if (c.record) {
            fs::create_directories(work + "/src");
            ASSERT_TRUE(testenv::WriteFile(work + "/src/qiv_pwd1", *c.record));
            ASSERT_TRUE(testenv::WriteFile(work + "/src/$$$tmp", "archive"));
            program = playertest::BuildAlbumProgram(work, {work + "/src/qiv_pwd1", work + "/src/$$$tmp"});
        }
        Shown shown;
        const QPointer<QTimer> script = ScriptNextPasswordDialog("Secret", true, shown);
        // Damaged comes back before any question, so the script never fires and is deleted here.
        EXPECT_EQ(player::AskAlbumPassword(program, folder), PasswordAnswer::Damaged);
        delete script.data();
        EXPECT_EQ(shown.title, "") << "no password is asked for";
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 checks only that the box starts with this prefix.
        EXPECT_EQ(boxes[0].rfind("Warning!|This album is damaged", 0), 0u) << boxes[0];
    }
}

TEST_F(AlbumPasswordTest, ShowsTheDescriptionWholeWithAScrollBarBeyondFourLines) {
    const std::string full(1024, 'w');
    struct Case {
        std::string description;
        QString shown;
        bool scrollBar;
    };
    // CRLF shows as LF. Four lines fit without a bar, and a fifth line or one 1024-character line
    // gets the scroll bar.
    const std::vector<Case> cases = {
        {"", "", false},
        {full, QString::fromStdString(full), true},
        {"one\r\ntwo\r\nthree\r\nfour", "one\ntwo\nthree\nfour", false},
        {"one\r\ntwo\r\nthree\r\nfour\r\nfive", "one\ntwo\nthree\nfour\nfive", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.size());
        fs::remove_all(folder);
        fs::create_directory(folder);
        Shown shown;
        ScriptNextPasswordDialog("x", false, shown);
        // Cancel gives Cancelled, so only the description and scroll bar are checked here.
        EXPECT_EQ(player::AskAlbumPassword(ProtectedAlbum("pw", c.description), folder),
                  PasswordAnswer::Cancelled);
        EXPECT_EQ(shown.description, c.shown);
        EXPECT_EQ(shown.scrollBar, c.scrollBar);
    }
}

TEST_F(AlbumPasswordTest, TypedTextIsMaskedAndNotKeptInTheControl) {
    CAlbumPasswordDlg dialog;
    dialog.SetDescription("A trip to the sea,\r\nsummer 2026.");
    // singleShot(0) runs once DoModal's loop spins; a screenshot is saved only when
    // MNEMORA_SCREENSHOT names a path.
    QTimer::singleShot(0, [&dialog] {
        dialog.findChild<QLineEdit*>("1046")->setText("Secret");
        // A look at the dialog as the user sees it, when asked for.
        if (const char* path = std::getenv("MNEMORA_SCREENSHOT"))
            dialog.grab().save(path);
        dialog.findChild<QPushButton*>("1")->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // After OK, Password() still holds the typed text while the field itself has been emptied.
    EXPECT_EQ(dialog.Password(), "Secret");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1046")->text(), "");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}
