/*
 * Runs the uninstall through CZELApp on a prepared installation: the fixture clears the key,
 * writes a program folder with its manifest, saves an account whose Photo Protector holds one
 * photo ciphered under it, and swaps the message-box and confirm answerers for ones that record
 * what they are shown and say yes. RunUninstall also swaps the progress window and the login
 * dialog, starts with "uninstall" and ends the app. TearDown puts the earlier answerers back, so
 * each test must leave through it. The tests check what is deciphered, kept and removed, and when
 * the instance lock is held.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/account/AccountRecord.h"
#include "core/files/InstallManifest.h"
#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/InstanceLock.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"
#include "uninstall/SecureDeleteConfirmDlg.h"
#include "zelapp/UninstallLoginDlg.h"
#include "zelapp/ZELApp.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;
using namespace zel;

namespace {

// The pair the account is saved with in SetUp and the one the swapped login answers with; the
// photo in the Protector is ciphered under it.
constexpr const char* kUser = "photographer";
constexpr const char* kPassword = "a long secret";

// An installed program folder, a Folder-Album with an account, and a user who answers Yes to
// everything and logs in with the right pair.
class UninstallSequence : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what earlier tests of the process left under this key, so the saved option block
        // and the shared "option" value come from this SetUp only.
        DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
        // The link an earlier uninstall of this process left on the shared desktop.
        fs::remove(platform::DesktopFolder() + "/Folder-Album.desktop");
        program_ = zeltest::MakeProgramFolder({}, {});
        WriteFile(program_ + "zelapp", "#!/bin/sh\n");
        WriteFile(program_ + "zl_para.ini", "[btnzel]\n");
        // The manifest names the two files written just above; a completed uninstall is expected
        // to remove them and the manifest itself.
        WriteFile(program_ + kInstallManifestName, "zelapp\nzl_para.ini\n");
        root_ = zeltest::MakeHomeFolder("u") + "/Folder-Album";
        protector_ = root_ + "/Photo Protector";
        fs::create_directories(protector_);
        WriteFile(root_ + "/Photo Organizer/album/sea.jpg", "the sea");

        AccountRecord account;
        account.m_OptionBlock.userName = kUser;
        account.m_OptionBlock.root = root_;
        account.m_szPassword = kPassword;
        // Must succeed before ciphering, since the account holds the root and the password
        // EncryptToFile works with.
        ASSERT_TRUE(account.SaveOptionBlock());
        WriteFile(root_ + "/plain.jpg", "my photo");
        // A return of 0 counts as success; the plain copy is then removed, so the ciphered file is
        // the photo's only copy.
        ASSERT_EQ(EncryptToFile(account, root_ + "/plain.jpg", protector_ + "/mine.jpg.ejp"), 0);
        fs::remove(root_ + "/plain.jpg");

        // Each box text is kept in boxes_ and answered Yes, so no question stops the sequence; the
        // answerer it replaces is kept for TearDown.
        oldBoxes_ = SetZelMessageBoxAnswerer(
            [this](const std::string& text, const std::string&, uint32_t) {
                boxes_.push_back(text);
                return IDYES;
            });
        // Each confirm dialog's id is recorded in the order shown and answered true.
        oldConfirm_ = uninst::SetConfirmAnswerer([this](int id, const uninst::ConfirmTexts&) {
            confirmations_.push_back(id);
            return true;
        });
    }
    void TearDown() override {
        SetZelMessageBoxAnswerer(oldBoxes_);
        uninst::SetConfirmAnswerer(oldConfirm_);
    }

    void RunUninstall() {
        ZelAppParts parts;
        // An empty pointer stands in place of any progress window.
        parts.progressWindow = [](QWidget*, const std::string&, const std::string&, int, int) {
            return std::unique_ptr<QObject>();
        };
        // Logged in only when the account accepts the fixed pair; otherwise the login counts as
        // cancelled.
        parts.uninstallLogin = [](AccountRecord& account) {
            return account.CheckLogin(kUser, kPassword) ? CUninstallLoginDlg::LoggedIn
                                                        : CUninstallLoginDlg::Cancelled;
        };
        CZELApp app(parts);
        // A start with "uninstall" ends after the sequence instead of going on, so InitInstance
        // must return false.
        ASSERT_FALSE(app.InitInstance({"uninstall"}));
        app.ExitInstance();
    }

    std::string program_, root_, protector_;
    std::vector<std::string> boxes_;
    std::vector<int> confirmations_;
    MessageBoxAnswerer oldBoxes_;
    uninst::ConfirmAnswerer oldConfirm_;
};

}  // namespace

// A photo ciphered for another account cannot be deciphered with this login: after both
// confirmations the last box names it, and the program files, the own ciphered photo, the shared
// "option" value and the absent desktop link all show that nothing was changed.
TEST_F(UninstallSequence, APhotoThatCannotBeDecipheredStopsItBeforeAnythingIsDeleted) {
    AccountRecord other;
    WriteFile(root_ + "/theirs.jpg", "someone else's photo");
    ASSERT_EQ(EncryptFileAs(other, root_ + "/theirs.jpg", protector_ + "/theirs.jpg.ejp",
                            "someone", "another secret"),
              0);

    RunUninstall();
    EXPECT_EQ(confirmations_,
              (std::vector<int>{uninst::CSecureDeleteConfirmDlg::IDD,
                                uninst::CUninstallConfirmDlg::IDD}));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_NE(boxes_.back().find("theirs.jpg.ejp"), std::string::npos) << boxes_.back();
    EXPECT_TRUE(fs::exists(program_ + "zl_para.ini"));
    EXPECT_TRUE(IsProtectedFile(protector_ + "/mine.jpg.ejp")) << "nothing was deciphered either";
    EXPECT_FALSE(fs::exists(protector_ + "/mine.jpg"));
    EXPECT_NE(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option"), "");
    EXPECT_FALSE(fs::exists(platform::DesktopFolder() + "/Folder-Album.desktop"));
}

// The complete run: the own photo comes back plain in place of its .ejp, the album photo stays,
// the manifest and the files it lists go, "option" is emptied, a desktop link is written and the
// last box says the uninstall is done.
TEST_F(UninstallSequence, DeciphersTheProtectorLeavesTheAlbumAndRemovesTheProgram) {
    RunUninstall();
    EXPECT_EQ(ReadFile(protector_ + "/mine.jpg"), "my photo");
    EXPECT_FALSE(fs::exists(protector_ + "/mine.jpg.ejp"));
    EXPECT_EQ(ReadFile(root_ + "/Photo Organizer/album/sea.jpg"), "the sea");
    EXPECT_FALSE(fs::exists(program_ + "zl_para.ini"));
    EXPECT_FALSE(fs::exists(program_ + kInstallManifestName));
    EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "option"), "");
    EXPECT_NE(ReadFile(platform::DesktopFolder() + "/Folder-Album.desktop").find("Type=Link"),
              std::string::npos);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), "Mnemora has been uninstalled.");
}

// The Photo Protector linked to a folder on another disk: its photos come back there.
TEST_F(UninstallSequence, DeciphersTheProtectorWhereItsLinkLeads) {
    // The Protector is moved and a symlink put at its name: the photo is deciphered in the link's
    // target and the link itself stays.
    const std::string elsewhere = zeltest::MakeHomeFolder("other disk") + "/Private";
    fs::create_directories(fs::path(elsewhere).parent_path());
    fs::rename(protector_, elsewhere);
    fs::create_symlink(elsewhere, protector_);
    RunUninstall();
    EXPECT_EQ(ReadFile(elsewhere + "/mine.jpg"), "my photo");
    EXPECT_FALSE(fs::exists(elsewhere + "/mine.jpg.ejp"));
    EXPECT_TRUE(fs::is_symlink(protector_));
    EXPECT_FALSE(fs::exists(program_ + "zl_para.ini"));
}

// The swapped sequence tries to take the instance lock while it runs; failing to take it shows the
// uninstalling app still holds it then.
TEST_F(UninstallSequence, AZelAppStartedDuringTheDialogsEndsAsASecondInstance) {
    bool lockFreeDuringDialogs = true;
    ZelAppParts parts;
    parts.uninstallSequence = [&] {
        platform::InstanceLock probe(CZELApp::kInstanceLockName);
        lockFreeDuringDialogs = probe.Held();
    };
    {
        CZELApp app(parts);
        ASSERT_FALSE(app.InitInstance({"uninstall"}));
        app.ExitInstance();
    }
    EXPECT_FALSE(lockFreeDuringDialogs);
    platform::InstanceLock after(CZELApp::kInstanceLockName);
    EXPECT_TRUE(after.Held()) << "released once the sequence is over";
}

// A Protector a killed ZELapp left open holds plain photos only: nothing to decipher, so no
// login is asked for; the photos stay as they are, and the lock file goes with the installation.
TEST_F(UninstallSequence, AProtectorLeftOpenAsksNoLoginAndNoLockFileIsLeft) {
    // Only a plain photo in a subfolder remains, so there is nothing to decipher: the login must
    // not be called at all, and only the uninstall confirmation, not the secure-delete one, is
    // shown.
    fs::remove(protector_ + "/mine.jpg.ejp");
    WriteFile(protector_ + "/trip/mine.jpg", "my photo");
    int logins = 0;
    ZelAppParts parts;
    parts.progressWindow = [](QWidget*, const std::string&, const std::string&, int, int) {
        return std::unique_ptr<QObject>();
    };
    parts.uninstallLogin = [&](AccountRecord&) {
        ++logins;
        return CUninstallLoginDlg::Cancelled;
    };
    {
        CZELApp app(parts);
        ASSERT_FALSE(app.InitInstance({"uninstall"}));
        app.ExitInstance();
    }
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(confirmations_, std::vector<int>{uninst::CUninstallConfirmDlg::IDD});
    EXPECT_EQ(ReadFile(protector_ + "/trip/mine.jpg"), "my photo");
    EXPECT_FALSE(fs::exists(program_ + kInstallManifestName));
    const std::string lockFile = platform::InstanceLock::LockFilePath(CZELApp::kInstanceLockName);
    // An empty path would let the check below pass without meaning anything, hence the assertion
    // first.
    ASSERT_FALSE(lockFile.empty());
    EXPECT_FALSE(fs::exists(lockFile)) << lockFile;
}
