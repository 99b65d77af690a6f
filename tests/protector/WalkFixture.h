#pragma once
// A Photo Protector folder of the test's own with a logged-in account, for the tests that walk
// it: photos are put in by name, walks run on the folder, and its entries are read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/account/AccountRecord.h"
#include "core/files/LogFile.h"
#include "protector/EjpFile.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/TestEnvironment.h"

namespace walktest {

namespace fs = std::filesystem;
using testenv::PatternBytes;
using testenv::ReadFile;
using testenv::WriteFile;

// Every entry below the folder, by relative path: the file's bytes, or "->" and a link's target.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[relative] = "->" + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            entries[relative] = ReadFile(entry.path().string());
    }
    return entries;
}

// The walk on a set number of threads whatever the machine, for the length of a scope.
class WalkThreads {
public:
    explicit WalkThreads(int threads) { SetProtectorWalkThreads(threads); }
    ~WalkThreads() { SetProtectorWalkThreads(0); }
};

class ProtectorWalkTest : public ::testing::Test {
protected:
    std::string folder_ = testenv::MakeTempFolder("walk") + "/Photo Protector";
    platform::Registry registry_{testenv::MakeTempFolder("registry") + "/registry.db"};
    AccountRecord account_{registry_};

    // The log is the process's: each test reads only what was written after it began.
    size_t logStart_ = ReadFile(LogFilePath()).size();

    void SetUp() override {
        fs::create_directories(folder_);
        account_.m_OptionBlock.userName = "photographer";
        account_.m_szPassword = "a long secret";
    }
    std::string NewLog() const { return ReadFile(LogFilePath()).substr(logStart_); }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(Path(name)).parent_path());
        WriteFile(Path(name), bytes);
    }
    void Walk(bool encrypt) { EXPECT_TRUE(ProtectFolderTree(account_, folder_, encrypt, nullptr)); }

    // Puts `bytes` into the folder as the .ejp file `ejpName` of the pair.
    void PutEnciphered(const std::string& ejpName, const std::string& bytes,
                       const std::string& password = "a long secret") {
        const std::string plain = testenv::MakeTempFolder("plain") + "/photo.jpg";
        WriteFile(plain, bytes);
        ASSERT_EQ(EncryptFileAs(account_, plain, Path(ejpName), "photographer", password), kEjpDone);
    }
    // What the .ejp file deciphers to with the account's pair; empty when it does not.
    std::string Deciphered(const std::string& ejpName) {
        const std::string opened = testenv::MakeTempFolder("opened") + "/photo.jpg";
        if (!DecryptFileAs(account_, Path(ejpName), opened, "photographer", "a long secret"))
            return {};
        return ReadFile(opened);
    }
};

}  // namespace walktest
