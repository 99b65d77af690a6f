/*
 * Tests the protector's account dialogs and the rule functions behind them. The rule tests call
 * the new-account checks and the failed-try counter directly. The fixture tests drive the
 * new-account, login, change-password and file-login dialogs through their widgets. Each widget is
 * found by an object name that is its control id written as decimal text. SetUp installs a
 * message-box answerer that records each box and answers 1, so warnings never block, and TearDown
 * puts the previous answerer back. The account record works on a registry store in a temp folder
 * made for the test, so values one dialog writes are seen by the next dialog built on the same
 * record.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <tuple>
#include <vector>

#include "core/account/AccountRecord.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "protector/AccountDialogRules.h"
#include "protector/ChangePasswordDlg.h"
#include "protector/EjpFile.h"
#include "protector/EjpLoginDlg.h"
#include "protector/NewAccountDlg.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorLoginDlg.h"
#include "protector/ProtectorStrings.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

// One recorded message box: its text, its caption and the flag word passed as its type.
struct Box {
    std::string text, caption;
    uint32_t type;
};

// Answers every message box with OK and keeps what it was asked.
class AccountDialogTest : public ::testing::Test {
protected:
    // Every box shown during the test, in order; tests use its size to count warnings and its last
    // entry for the latest text.
    std::vector<Box> boxes_;
    // The answerer in force before SetUp, restored in TearDown so later tests see it unchanged.
    zel::MessageBoxAnswerer previous_;
    platform::Registry registry_{testenv::MakeTempFolder("registry") + "/registry.db"};
    // Built from registry_, so registry_ must stay declared above it; members are initialised in
    // declaration order.
    AccountRecord account_{registry_};
    // Counts finished signals: 0 after a refused OK shows the dialog stayed open, and 1 shows it
    // closed exactly once.
    int closings_ = 0;

    void SetUp() override {
        previous_ = zel::SetZelMessageBoxAnswerer(
            [this](const std::string& text, const std::string& caption, uint32_t type) {
                boxes_.push_back({text, caption, type});
                return 1;
            });
    }
    void TearDown() override { zel::SetZelMessageBoxAnswerer(previous_); }

    // Saves the user and password through the record, then clears the in-memory password, so a
    // later successful login is what fills m_szPassword again.
    void CreateAccount(const std::string& user, const std::string& password) {
        account_.m_OptionBlock.userName = user;
        account_.m_szPassword = password;
        ASSERT_TRUE(account_.SaveOptionBlock());
        account_.m_szPassword.clear();
    }

    // Shows the dialog (focus needs an active window) and counts how often it closes.
    void Open(QDialog& dialog) {
        // Connected before show so that every close, including one during a key press, is counted.
        QObject::connect(&dialog, &QDialog::finished, [this](int) { ++closings_; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, testenv::kEventLimitMs));
    }

    static QLineEdit* Edit(QDialog& dialog, int id) {
        return dialog.findChild<QLineEdit*>(QString::number(id));
    }
    static void Type(QDialog& dialog, int id, const QString& text) { Edit(dialog, id)->setText(text); }
    static void Press(QDialog& dialog, int id) {
        dialog.findChild<QPushButton*>(QString::number(id))->click();
    }
    // Returns an empty string when no box was shown, so comparing the last text fails as a plain
    // mismatch instead of reading past the end.
    std::string LastText() const { return boxes_.empty() ? std::string() : boxes_.back().text; }
    // Looks the value up directly in the shared key of the test's registry store, independent of
    // what the account record holds in memory.
    bool HasRegistryValue(const char* name) {
        return registry_.ReadValue(kSharedKeyRoot, kSharedKeyPath, name).has_value();
    }
};

TEST(AccountDialogRules, NewAccountLengthsAndEquality) {
    RegisterProtectorStrings();
    const QString seven = "abcdefg", six = "abcdef";
    // Thirty characters of two UTF-8 bytes each overflow the record's password field.
    const QString wide = QString(30, QChar(0x00E9));
    // Rows are user, password, confirmation and the expected code. A six-character user fails
    // whatever the password. A seven-character user with a six-character password fails. A
    // confirmation that differs, even only in letter case, fails. The last row pairs with the wide
    // one: thirty ASCII characters pass while thirty two-byte characters do not, so the bound is
    // on encoded bytes.
    const std::vector<std::tuple<QString, QString, QString, uint32_t>> cases = {
        {six, seven, seven, 57789},         {"", "", "", 57789},
        {seven, six, six, 57790},           {seven, seven, "abcdefh", 57791},
        {seven, seven, "ABCDEFG", 57791},   {seven, seven, seven, 0},
        {seven, wide, wide, IDS_ACCOUNT_TOO_LONG}, {QString(30, 'u'), QString(30, 'p'), QString(30, 'p'), 0},
    };
    // The streamed user and password name the failing row in the report.
    for (const auto& [user, password, confirmation, expected] : cases)
        EXPECT_EQ(CheckNewAccount(user, password, confirmation), expected)
            << user.toStdString() << " / " << password.toStdString();

    // The confirmation check alone applies the same password bounds as the full check: six
    // characters fail, seven pass, and the wide text is too long.
    EXPECT_EQ(CheckNewPasswordConfirmation(six), 57790u);
    EXPECT_EQ(CheckNewPasswordConfirmation(seven), 0u);
    EXPECT_EQ(CheckNewPasswordConfirmation(wide), IDS_ACCOUNT_TOO_LONG);
}

TEST(AccountDialogRules, ThirdFailedTryGivesUp) {
    // tries is the caller's counter and must live across calls: starting from 0, the first two
    // failures say TryAgain and the third says GiveUp.
    int tries = 0;
    EXPECT_EQ(CountFailedTry(tries), LoginTryOutcome::TryAgain);
    EXPECT_EQ(CountFailedTry(tries), LoginTryOutcome::TryAgain);
    EXPECT_EQ(CountFailedTry(tries), LoginTryOutcome::GiveUp);
}

// OK is the new-account dialog's default button, as in the suite's other dialogs: Return in any
// field is OK, which refuses what breaks the rules and keeps the dialog open.
TEST_F(AccountDialogTest, NewAccountReturnIsOkAndOkValidates) {
    CNewAccountDlg dialog;
    Open(dialog);
    // Both password fields hide their text, the user name is capped at 30 characters, and OK is
    // the default button, which is what lets Return reach it.
    EXPECT_EQ(Edit(dialog, CNewAccountDlg::IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(dialog, CNewAccountDlg::IDC_CONFIRM)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(dialog, CNewAccountDlg::IDC_USER_NAME)->maxLength(), 30);
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QString::number(CNewAccountDlg::IDC_OK))->isDefault());

    Type(dialog, CNewAccountDlg::IDC_USER_NAME, "sixsix");
    Type(dialog, CNewAccountDlg::IDC_PASSWORD, "secret7");
    Type(dialog, CNewAccountDlg::IDC_CONFIRM, "secret7");
    QLineEdit* user = Edit(dialog, CNewAccountDlg::IDC_USER_NAME);
    // Return is pressed in the user-name field, not on a button, to show that the default button
    // takes the key from any field.
    user->setFocus();
    QTest::keyClick(user, Qt::Key_Return);
    // The six-character user name is refused with exactly one warning, and the dialog stays open.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "For security, User Name must be longer than 6 characters.");
    EXPECT_EQ(boxes_[0].caption, "Warning!");
    EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(closings_, 0);

    Type(dialog, CNewAccountDlg::IDC_USER_NAME, "sevens7");
    QLineEdit* confirm = Edit(dialog, CNewAccountDlg::IDC_CONFIRM);
    confirm->setFocus();
    // Keypad Enter counts as Return; with valid input no further box appears and the dialog closes
    // once, accepted.
    QTest::keyClick(confirm, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(closings_, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After acceptance the accessors return what was typed.
    EXPECT_EQ(dialog.UserName(), "sevens7");
    EXPECT_EQ(dialog.Password(), "secret7");
}

// The OK button validates as Return does.
TEST_F(AccountDialogTest, NewAccountOkButtonValidates) {
    CNewAccountDlg dialog;
    Open(dialog);
    Type(dialog, CNewAccountDlg::IDC_USER_NAME, "sevens7");
    Type(dialog, CNewAccountDlg::IDC_PASSWORD, "secret7");
    Type(dialog, CNewAccountDlg::IDC_CONFIRM, "secret8");
    Press(dialog, CNewAccountDlg::IDC_OK);
    // A mismatched confirmation gives the equality warning and leaves the dialog open; correcting
    // only the confirmation then lets OK close it.
    EXPECT_EQ(LastText(), "Both passwords must be equal!");
    EXPECT_EQ(closings_, 0);
    Type(dialog, CNewAccountDlg::IDC_CONFIRM, "secret7");
    Press(dialog, CNewAccountDlg::IDC_OK);
    EXPECT_EQ(closings_, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AccountDialogTest, LoginOpensWithRememberedUserAndAcceptsTheAccount) {
    CreateAccount("photographer", "darkroom42");
    // Stored before the dialog is built, since the dialog takes the remembered user when it is
    // constructed, as the unopened dialog at the end of the next test shows.
    account_.RememberUser("photographer");
    CProtectorLoginDlg dialog(account_);
    Open(dialog);
    // The check box named 1008 starts checked because a user is remembered.
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("1008")->isChecked());
    EXPECT_EQ(Edit(dialog, CProtectorLoginDlg::IDC_USER_NAME)->text(), "photographer");
    QLineEdit* password = Edit(dialog, CProtectorLoginDlg::IDC_PASSWORD);
    // With the user name already filled in, focus starts in the password field.
    EXPECT_EQ(dialog.focusWidget(), password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    password->setText("darkroom42");
    QTest::keyClick(password, Qt::Key_Return);  // Enter is OK here
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A successful login leaves the typed password in the record and keeps the remembered user.
    EXPECT_EQ(account_.m_szPassword, "darkroom42");
    EXPECT_EQ(account_.RememberedUser(), "photographer");
}

TEST_F(AccountDialogTest, ThreeWrongLoginsCloseWithCancelAndForgetTheUser) {
    CreateAccount("photographer", "darkroom42");
    account_.RememberUser("photographer");
    CProtectorLoginDlg dialog(account_);
    Open(dialog);
    // Cleared before the first try, so the dialog stores the unchecked state when OK is pressed.
    dialog.findChild<QCheckBox*>("1008")->setChecked(false);
    QLineEdit* user = Edit(dialog, CProtectorLoginDlg::IDC_USER_NAME);
    QLineEdit* password = Edit(dialog, CProtectorLoginDlg::IDC_PASSWORD);

    password->setText("Darkroom42");  // case counts
    Press(dialog, CProtectorLoginDlg::IDC_OK);
    // The cleared box is stored even though the try failed.
    EXPECT_FALSE(HasRegistryValue("rem"));
    // The remembered user name is removed along with the flag.
    EXPECT_FALSE(HasRegistryValue("lastusr"));
    EXPECT_EQ(LastText(), "User Name or Password is incorrect!");

    password->setText("wrongagain");
    Press(dialog, CProtectorLoginDlg::IDC_OK);
    // After a failed try the user name stays, while the password is emptied and focused for
    // retyping.
    EXPECT_EQ(user->text(), "photographer");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), password);
    EXPECT_EQ(closings_, 0);

    Press(dialog, CProtectorLoginDlg::IDC_OK);  // an empty password is a failed try too
    // Three boxes: two incorrect-credentials warnings, then the give-up message, after which the
    // dialog closes rejected.
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(LastText(), "You have tried 3 times!");
    EXPECT_EQ(closings_, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A rejected login never fills the record's password.
    EXPECT_TRUE(account_.m_szPassword.empty());

    // The next login starts afresh: empty user name, tries counted from nothing.
    CProtectorLoginDlg next(account_);
    // Read without opening the dialog, since the fields are filled at construction.
    EXPECT_TRUE(Edit(next, CProtectorLoginDlg::IDC_USER_NAME)->text().isEmpty());
    EXPECT_FALSE(next.findChild<QCheckBox*>("1008")->isChecked());
}

TEST_F(AccountDialogTest, ChangePasswordRefusesShortConfirmationOnly) {
    CChangePasswordDlg dialog;
    Open(dialog);
    for (int id : {CChangePasswordDlg::IDC_OLD_PASSWORD, CChangePasswordDlg::IDC_NEW_PASSWORD,
                   CChangePasswordDlg::IDC_CONFIRM})
        EXPECT_EQ(Edit(dialog, id)->echoMode(), QLineEdit::Password);
    // The dialog does not check the old password; it only passes it on.
    Type(dialog, CChangePasswordDlg::IDC_OLD_PASSWORD, "not-checked-here");
    Type(dialog, CChangePasswordDlg::IDC_NEW_PASSWORD, "newpass");
    Type(dialog, CChangePasswordDlg::IDC_CONFIRM, "newpas");
    Press(dialog, CChangePasswordDlg::IDC_OK);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "For security, Password must be longer than 6 characters.");
    // This dialog's warning adds MB_TOPMOST to the flags the new-account warning uses.
    EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONWARNING | MB_TOPMOST);
    EXPECT_EQ(closings_, 0);

    // The pair need not match here: the caller compares it.
    Type(dialog, CChangePasswordDlg::IDC_CONFIRM, "newpass-different");
    Press(dialog, CChangePasswordDlg::IDC_OK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.OldPassword(), "not-checked-here");
    EXPECT_EQ(dialog.NewPassword(), "newpass");
    EXPECT_EQ(dialog.Confirmation(), "newpass-different");
}

TEST_F(AccountDialogTest, EscapeClosesWithCancel) {
    CChangePasswordDlg dialog;
    Open(dialog);
    // Escape rejects the dialog without showing any box and without validating the fields.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closings_, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(AccountDialogTest, EjpLoginDecipherOnlyWithTheRightPair) {
    const std::string folder = testenv::MakeTempFolder("ejp");
    const std::string plain = folder + "/beach.jpg", ejp = plain + ".ejp";
    const std::string target = folder + "/out.jpg";
    testenv::WriteFile(plain, std::string(5000, 'x') + "photo bytes");
    // The file is made for an explicit user and password pair, which the dialog must then match.
    ASSERT_EQ(EncryptFileAs(account_, plain, ejp, "photographer", "darkroom42"), kEjpDone);

    CEjpLoginDlg dialog(account_, ejp, target);
    Open(dialog);
    Type(dialog, CEjpLoginDlg::IDC_USER_NAME, "photographer");
    // Only the last digit differs from the pair the file was made for.
    Type(dialog, CEjpLoginDlg::IDC_PASSWORD, "darkroom43");
    Press(dialog, CEjpLoginDlg::IDC_OK);
    EXPECT_EQ(LastText(), "User Name or Password is incorrect!");
    EXPECT_TRUE(Edit(dialog, CEjpLoginDlg::IDC_PASSWORD)->text().isEmpty());
    // A refused pair writes nothing under the target name, and the password field is cleared for
    // another try.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(closings_, 0);

    Type(dialog, CEjpLoginDlg::IDC_PASSWORD, "darkroom42");
    Press(dialog, CEjpLoginDlg::IDC_OK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The right pair writes the deciphered bytes to the target the dialog was given.
    EXPECT_EQ(testenv::ReadFile(target), std::string(5000, 'x') + "photo bytes");
}

}  // namespace
