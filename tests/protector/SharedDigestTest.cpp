#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/files/MarkedFileJournal.h"
#include "protector/EjpNames.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/WalkFlush.h"
#include "tests/protector/AccountFixture.h"
#include "tests/protector/KilledWalk.h"
#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;

// Two photo names whose walk names carry one digest, and so do their ".ejp" names.
const std::string kOneName = "aaBapPchaz1apaaa.jpg";
const std::string kOtherName = "lgDg7081gTIm5nog.jpg";

std::vector<std::string> NamesOf(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) names.push_back(name);
    return names;
}

// Leftovers of an earlier version's walks are found by the digest in their names: it never changes.
TEST(WalkNameDigest, IsTheSameInEveryVersion) {
    const struct {
        std::string name, digest;
    } cases[] = {
        {kOneName, "2b935615131eebe8"},
        {kOtherName, "2b935615131eebe8"},
        {kOneName + ".ejp", "4e5a6dc420616027"},
        // Bytes above 0x7f count as unsigned.
        {"Strand \xc3\x96lberg.jpg", "6517d50270463b55"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WalkNameDigest(c.name), c.digest) << c.name;
        EXPECT_EQ(DigestOfWalkHiddenName(WalkHiddenPrefix(c.name) + "Ab12Cd"), c.digest) << c.name;
    }
    EXPECT_EQ(WalkHiddenPrefix(kOneName), ".ejpwalk-2b935615131eebe8-");
}

// A hidden form whose digest fits two photos is one photo's leftover only by its bytes: it goes
// where the account's .ejp file of one of them deciphers to it (or, enciphered, where it deciphers
// to one of the plain photos), or where it is no longer than either photo's whole form. Without
// the cipher it waits; with it, a form neither photo holds may be a photo's only copy and stays
// under its hidden name, as neither name is surely its own.
TEST_F(ProtectorWalkTest, AHiddenFormOfTwoPhotosIsJudgedByItsBytesAgainstEach) {
    const std::string small = PatternBytes(100000, 's'), large = PatternBytes(300000, 'l');
    const std::string unknown = PatternBytes(large.size(), 'u');
    struct Case {
        const char* label;
        bool enciphered;            // the hidden form is an .ejp file's, the photos plain
        std::string bytes;          // what the hidden form holds
        const char* withoutCipher;  // "removed", "stays" (untouched and untold) or "kept" (told)
        const char* withCipher;
    };
    const std::vector<Case> cases = {
        {"the smaller photo's spent form", false, small, "removed", "removed"},
        {"the larger photo's spent form", false, large, "stays", "removed"},
        {"the larger photo's plain form, half written at a login", false, large.substr(0, 200000),
         "stays", "removed"},
        {"bytes of neither photo", false, unknown, "stays", "kept"},
        {"the larger photo's .ejp form", true, large, "stays", "removed"},
        {"an .ejp form of neither photo", true, unknown, "stays", "kept"},
    };
    const uint64_t key = KeyOfAKilledWalk();
    for (const Case& c : cases) {
        for (const bool withCipher : {false, true}) {
            const std::string label =
                std::string(c.label) + (withCipher ? ", with the cipher" : "");
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            const std::string writtenFor = c.enciphered ? EncryptedName(kOneName) : kOneName;
            const std::string hidden = KilledWalkName(key, writtenFor);
            if (c.enciphered) {
                Put(kOneName, small);
                Put(kOtherName, large);
                PutEnciphered(hidden, c.bytes);
            } else {
                PutEnciphered(EncryptedName(kOneName), small);
                PutEnciphered(EncryptedName(kOtherName), large);
                Put(hidden, c.bytes);
            }
            const auto before = Snapshot(folder_);

            const EjpCipher cipher = LoggedInCipher(account_);
            const PartialCopies cleanUp =
                RemovePartialCopies(folder_, withCipher ? &cipher : nullptr);
            const std::string outcome = withCipher ? c.withCipher : c.withoutCipher;
            auto expected = before;
            if (outcome == "removed")
                expected.erase(hidden);
            const auto after = Snapshot(folder_);
            EXPECT_EQ(NamesOf(after), NamesOf(expected)) << label;
            EXPECT_TRUE(after == expected || NamesOf(after) != NamesOf(expected))
                << label << ": bytes changed";
            EXPECT_EQ(cleanUp.removed, outcome == "removed" ? 1 : 0) << label;
            EXPECT_TRUE(cleanUp.named.empty()) << label;
            EXPECT_EQ(cleanUp.kept, outcome == "kept" ? std::vector<std::string>{Path(hidden)}
                                                      : std::vector<std::string>{})
                << label;
        }
    }
}

class SharedDigestAtStart : public protectortest::AccountFixture {
protected:
    CProtectorFolder protector_{account_, folder_};

    void TearDown() override {
        SetProtectorWalkFolderFlusher({});
        SetProtectorWalkThreads(0);
        AccountFixture::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // The folder's entries in the order a walk meets them.
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        DIR* listing = opendir(folder_.c_str());
        while (const dirent* entry = listing ? readdir(listing) : nullptr)
            names.emplace_back(entry->d_name);
        if (listing)
            closedir(listing);
        return names;
    }
};

// A logout killed just after the second of two photos whose names share a digest took its .ejp
// name leaves that photo's plain form under the hidden name both fit. The next start locks the
// folder and leaves no plaintext behind, and the login gives every photo back.
TEST_F(SharedDigestAtStart, AKilledLogoutLeavesNoPlaintextOfTwoPhotosOfOneDigest) {
    LogIn();
    // The photo the walk meets second is the larger: its spent form is then too long to be the
    // smaller photo's, and only its bytes can tell whose it is.
    WriteFile(Path(kOneName), "");
    WriteFile(Path(kOtherName), "");
    WriteFile(Path("later/c.jpg"), PatternBytes(50000, 'c'));
    std::string first = kOneName, second = kOtherName;
    for (const std::string& name : ListedNames()) {
        if (name == kOneName || name == kOtherName) {
            first = name;
            second = name == kOneName ? kOtherName : kOneName;
            break;
        }
    }
    const std::map<std::string, std::string> photos = {{first, PatternBytes(100000, 's')},
                                                       {second, PatternBytes(300000, 'l')},
                                                       {"later/c.jpg", PatternBytes(50000, 'c')}};
    for (const auto& [name, bytes] : photos) ASSERT_TRUE(WriteFile(Path(name), bytes));

    // One file at a time: the folder is flushed before the second photo's spent form is written
    // over for later/c.jpg, once both .ejp files have their names.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeepMarkedFileJournal();  // as ZELapp does at its start
        SetProtectorWalkThreads(1);
        SetProtectorWalkFolderFlusher([this](const std::string&) {
            if (fs::exists(Path(kOneName + ".ejp")) && fs::exists(Path(kOtherName + ".ejp")))
                raise(SIGKILL);
            return true;
        });
        ProtectFolderTree(account_, folder_, true, nullptr);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the logout ended whole";
    const auto holdsPlaintext = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.is_regular_file() && ReadFile(entry.path().string()) == photos.at(second))
                found.push_back(entry.path().filename().string());
        return found;
    };
    const std::vector<std::string> leftover = holdsPlaintext();
    ASSERT_EQ(leftover.size(), 1u);
    ASSERT_EQ(leftover[0].rfind(WalkHiddenPrefix(second), 0), 0u) << leftover[0];

    // The next start: the program finds later/c.jpg plain and locks the folder after a login.
    account_.m_bLoggedIn = 0;
    account_.m_szPassword.clear();
    scripts_ = {Login(protectortest::kUser, protectortest::kPassword)};
    EXPECT_EQ(protector_.RecoverInterruptedSession(nullptr), 0);
    EXPECT_EQ(dialogs_, std::vector<std::string>{"login"});
    EXPECT_EQ(holdsPlaintext(), std::vector<std::string>{});
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(entry.path().extension(), ".ejp") << entry.path();
        }
    }
    for (const std::string& box : boxes_) {
        EXPECT_EQ(box.find(".ejpwalk-"), std::string::npos) << box;
    }

    scripts_ = {Login(protectortest::kUser, protectortest::kPassword)};
    dialogs_.clear();
    ASSERT_TRUE(protector_.Login(nullptr));
    std::map<std::string, std::string> opened;
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        if (entry.is_regular_file())
            opened[entry.path().lexically_relative(folder_).string()] =
                ReadFile(entry.path().string());
    EXPECT_TRUE(opened == photos) << opened.size() << " files";
}

}  // namespace
