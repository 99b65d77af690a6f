/*
 * Checks that releasing the Protector folder is all or nothing: when one .ejp file was enciphered
 * under another user name and password, ReleaseProtectorFolder lists it in failed, deciphers none
 * and leaves every .ejp in place. Once that file is gone, a second release deciphers the other
 * three into their plain names and removes the .ejp forms.
 */
#include "protector/ProtectorRelease.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/account/AccountRecord.h"
#include "protector/ProtectedFile.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

TEST(ProtectorRelease, DeciphersEverythingOrNothingWhenOneFileIsNotTheAccounts) {
    const std::string folder = testenv::MakeTempFolder("release") + "/Photo Protector";
    platform::Registry registry(testenv::MakeTempFolder("registry") + "/registry.db");
    AccountRecord account(registry);
    account.m_OptionBlock.userName = "photographer";
    account.m_szPassword = "a long secret";
    const std::string plain = testenv::MakeTempFolder("plain") + "/x.jpg";
    WriteFile(plain, "photo one");
    fs::create_directories(folder + "/trip");
    ASSERT_EQ(EncryptToFile(account, plain, folder + "/a.jpg.ejp"), 0);
    ASSERT_EQ(EncryptToFile(account, plain, folder + "/trip/b.jpg.ejp"), 0);
    // An empty .ejp file with no header still counts among the three deciphered files and gives an
    // empty plain file.
    WriteFile(folder + "/empty.jpg.ejp", "");
    ASSERT_EQ(EncryptFileAs(account, plain, folder + "/trip/other.jpg.ejp", "someone", "else12"), 0);

    // No progress window is given.
    ProtectorRelease stopped = ReleaseProtectorFolder(account, folder, nullptr);
    EXPECT_FALSE(stopped.Complete());
    EXPECT_EQ(stopped.failed, std::vector<std::string>{folder + "/trip/other.jpg.ejp"});
    EXPECT_EQ(stopped.deciphered, 0);
    EXPECT_TRUE(fs::exists(folder + "/a.jpg.ejp"));
    EXPECT_FALSE(fs::exists(folder + "/a.jpg"));

    fs::remove(folder + "/trip/other.jpg.ejp");
    ProtectorRelease done = ReleaseProtectorFolder(account, folder, nullptr);
    EXPECT_TRUE(done.Complete());
    EXPECT_EQ(done.deciphered, 3);
    EXPECT_EQ(ReadFile(folder + "/a.jpg"), "photo one");
    EXPECT_EQ(ReadFile(folder + "/trip/b.jpg"), "photo one");
    EXPECT_TRUE(fs::exists(folder + "/empty.jpg"));
    EXPECT_FALSE(fs::exists(folder + "/a.jpg.ejp"));
}
