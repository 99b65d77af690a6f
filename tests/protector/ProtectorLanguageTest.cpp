// The Photo Protector is the folder the account remembers, whatever name a language file gave
// it: a folder made under a German language file ("Foto-Schutz") is locked, opened, re-keyed
// and deciphered for an uninstall like an English one, also once the language has changed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/account/WorkingFolders.h"
#include "platform/Strings.h"
#include "protector/ProtectorAccount.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorRelease.h"
#include "tests/protector/AccountFixture.h"

namespace languagetest {

using namespace protectortest;
using testenv::PatternBytes;
using testenv::ReadFile;
using testenv::WriteFile;

enum class Language { English, German };
enum class LanguageFile { AtFirstStart, ChangedLater };

struct Case {
    Language madeUnder;  // the language the first start made the folders in
    LanguageFile when;   // whether that language stays, or the other one is loaded later
    const char* name;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

void Speak(Language language) {
    platform::StringTable::DropLanguage();
    if (language == Language::English)
        return;
    const std::string path = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(WriteFile(path,
                          "57833\tFoto-Organizer\n57834\tFoto-Schutz\n57835\tHintergrundmusik\n"
                          "61810\tFoto-Schutz anmelden\n61811\tFoto-Schutz abmelden\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(path).has_value());
}

class ProtectorLanguageTest : public AccountFixture, public ::testing::WithParamInterface<Case> {
protected:
    std::string root_ = testenv::MakeHomeFolder("album") + "/Folder-Album";
    const std::string photo_ = PatternBytes(5000, 'p');

    void TearDown() override {
        platform::StringTable::DropLanguage();
        AccountFixture::TearDown();
    }

    // The first start as ZELapp makes it: the working folders in the language it speaks, their
    // names remembered; then the account, and the language of every later start.
    std::string FirstStart() {
        Speak(GetParam().madeUnder);
        const WorkingFolders made = FindWorkingFolders(account_, root_);
        for (const std::string* folder : {&made.organizer, &made.protector, &made.music})
            fs::create_directories(*folder);
        EXPECT_TRUE(RememberWorkingFolders(account_, made));
        account_.m_OptionBlock.root = root_;
        LogIn();
        if (GetParam().when == LanguageFile::ChangedLater)
            Speak(GetParam().madeUnder == Language::English ? Language::German : Language::English);
        const std::string found = FindWorkingFolders(account_, root_).protector;
        EXPECT_EQ(found, made.protector) << "a later start finds the folder the first one made";
        return found;
    }
    void ExpectOnlyLocked(const std::string& folder) {
        const auto files = Files(folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->first, "photo.jpg.ejp");
    }
};

TEST_P(ProtectorLanguageTest, LogoutLoginPasswordChangeAndUninstallWalkTheRememberedFolder) {
    const std::string folder = FirstStart();
    WriteFile(folder + "/photo.jpg", photo_);
    CProtectorFolder protector(account_, folder);

    EXPECT_TRUE(protector.Logout(nullptr)) << "logout";
    ExpectOnlyLocked(folder);

    // Each step starts from the state the one before it should have left, so each is tried.
    ASSERT_TRUE(ProtectFolderTree(account_, folder, true, nullptr));
    account_.m_bLoggedIn = 0;
    scripts_ = {Login(kUser, kPassword)};
    EXPECT_TRUE(protector.Login(nullptr)) << "login";
    EXPECT_EQ(Files(folder), (std::map<std::string, std::string>{{"photo.jpg", photo_}})) << "login";

    ASSERT_TRUE(ProtectFolderTree(account_, folder, false, nullptr));
    account_.m_bLoggedIn = 1;
    const std::string newPassword = "another long secret";
    EXPECT_TRUE(CProtectorAccount(account_, folder).ReencryptProtector(kPassword, newPassword, nullptr))
        << "password change";
    EXPECT_TRUE(protector.Logout(nullptr)) << "logout after the password change";
    ExpectOnlyLocked(folder);

    account_.m_szPassword = newPassword;
    ASSERT_TRUE(ProtectFolderTree(account_, folder, true, nullptr));
    AccountRecord uninstalling(registry_);
    ASSERT_TRUE(uninstalling.CheckLogin(kUser, newPassword)) << "the new password is the account's";
    uninstalling.LoadOptionBlock();
    const ProtectorRelease release =
        ReleaseProtectorFolder(uninstalling, FindWorkingFolders(uninstalling, root_).protector, nullptr);
    EXPECT_TRUE(release.Complete()) << "uninstall decipher";
    EXPECT_EQ(Files(folder), (std::map<std::string, std::string>{{"photo.jpg", photo_}}))
        << "uninstall decipher";
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The guard is the account's folder, not a name: a folder called "Photo Protector" beside the
// account's own "Foto-Schutz" is the user's, and no logout enciphers it.
using ProtectorGuardTest = AccountFixture;

TEST_F(ProtectorGuardTest, AFolderNamedPhotoProtectorThatIsNotTheAccountsIsNeverWalked) {
    const std::string root = testenv::MakeHomeFolder("album") + "/Folder-Album";
    fs::create_directories(root + "/Foto-Schutz");
    fs::create_directories(root + "/Photo Protector");
    ASSERT_TRUE(account_.StoreValue("protfolder", "Foto-Schutz"));
    account_.m_OptionBlock.root = root;
    LogIn();
    WriteFile(root + "/Photo Protector/photo.jpg", "the user's own");
    CProtectorFolder(account_, root + "/Photo Protector").Logout(nullptr);
    EXPECT_EQ(Files(root + "/Photo Protector"),
              (std::map<std::string, std::string>{{"photo.jpg", "the user's own"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ProtectorLanguageTest,
    ::testing::Values(Case{Language::English, LanguageFile::AtFirstStart, "English"},
                      Case{Language::English, LanguageFile::ChangedLater, "EnglishThenGermanFile"},
                      Case{Language::German, LanguageFile::AtFirstStart, "German"},
                      Case{Language::German, LanguageFile::ChangedLater, "GermanThenNoFile"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace languagetest
