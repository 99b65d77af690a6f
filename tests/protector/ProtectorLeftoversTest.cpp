#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "protector/ProtectorLeftovers.h"
#include "tests/protector/KilledWalk.h"
#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;

// A hidden form an interrupted walk left (its name one its journaled key gives) goes only when
// the file of its counterpart name holds the whole photo; otherwise it may be the only copy and
// comes back. A user's file of a like name, with letters no killed walk gave, is left alone.
TEST_F(ProtectorWalkTest, StartCleanUpRemovesAHiddenFormOnlyBesideItsWholeCounterpart) {
    const uint64_t key = KeyOfAKilledWalk();
    for (const bool walks : {true, false}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const auto Marked = [walks, key](const std::string& name) {
            return walks ? KilledWalkName(key, name) : WalkHiddenPrefix(name) + "Notes2";
        };
        const std::string photo = "the photo in its hidden form";
        struct Case {
            std::string name;         // the name the hidden form was written for
            std::string counterpart;  // what the file of the counterpart name holds
            std::string outcome;  // "removed", "named" (given back its name), "kept", "left alone"
        };
        const std::vector<Case> cases = {
            {"a.jpg", "empty", "named"},
            {"b.jpg", "other bytes", "named"},
            {"c.jpg", "whole", "removed"},
            {"d.jpg", "cut short", "named"},
            {"e.jpg.ejp", "empty", "named"},
            {"f.jpg.ejp", "whole", "removed"},
            {"g.jpg", "empty, name taken", "kept"},
            {"notes.txt", "empty", "left alone"},
            // Long enough for an .ejp file of the photo, but no .ejp file.
            {"x.jpg", "long, no header", "named"},
        };
        for (const Case& c : cases) {
            const bool plainForm = !HasEjpExtension(c.name);
            const std::string counterpart =
                plainForm ? EncryptedName(c.name) : DecryptedName(c.name);
            if (plainForm) {
                Put(Marked(c.name), photo);
            } else {
                PutEnciphered(Marked(c.name), photo);
            }
            if (c.counterpart == "whole" && plainForm) {
                PutEnciphered(counterpart, photo);
            } else if (c.counterpart == "whole") {
                Put(counterpart, photo);
            } else if (c.counterpart == "other bytes") {
                Put(counterpart, "other bytes, and more of them than the photo has");
            } else if (c.counterpart == "long, no header") {
                Put(counterpart, PatternBytes(photo.size() + 2 * EjpHeader::kSize, 'x'));
            } else if (c.counterpart == "cut short") {
                PutEnciphered(counterpart, photo);
                fs::resize_file(Path(counterpart), EjpHeader::kSize + 10);
            } else {
                Put(counterpart, "");
            }
            if (c.counterpart == "empty, name taken")
                Put(c.name, "another photo");
        }
        const auto before = Snapshot(folder_);

        const PartialCopies cleanUp = RemovePartialCopies(folder_);
        if (!walks) {
            EXPECT_EQ(Snapshot(folder_), before) << "a user's files of like names";
            continue;
        }
        EXPECT_EQ(cleanUp.removed, 2);
        EXPECT_EQ(cleanUp.named.size(), 5u);
        EXPECT_EQ(cleanUp.kept, std::vector<std::string>{Path(Marked("g.jpg"))});
        const auto after = Snapshot(folder_);
        for (const Case& c : cases) {
            const std::string hidden = Marked(c.name);
            const bool stays = c.outcome == "kept" || c.outcome == "left alone";
            EXPECT_EQ(after.count(hidden), stays ? 1u : 0u) << hidden;
            if (stays && after.count(hidden)) {
                EXPECT_EQ(after.at(hidden), before.at(hidden)) << hidden;
            }
            if (c.outcome == "named") {
                EXPECT_TRUE(after.count(c.name) && after.at(c.name) == before.at(hidden)) << hidden;
            }
        }
    }
}

// A hidden file without the walk's mark is the user's (".holiday.jpg.backup"), unless its bytes
// prove it a leftover of an earlier version's walk (".<name>.XXXXXX"): the beginning of the photo
// that stays, which only the account's cipher can show. Without it nothing is touched.
TEST_F(ProtectorWalkTest, AnUnmarkedHiddenFileGoesOnlyWhereItsBytesProveItALeftover) {
    const std::string photo = PatternBytes(300000, 'p');
    struct Case {
        std::string hidden;  // beside the counterpart of the name it was written for
        std::string bytes;   // "photo", "start of photo", "user's", "empty"
        bool proven;
    };
    const std::vector<Case> cases = {
        {".a.jpg.Ab12Cd", "photo", true},         {".b.jpg.Ab12Cd", "start of photo", true},
        {".holiday.jpg.backup", "user's", false}, {".c.jpg.Ab12Cd", "empty", false},
        {".d.jpg.ejp.Ab12Cd", "photo", true},     {".e.jpg.ejp.Ab12Cd", "start of photo", true},
        {".f.jpg.ejp.backup", "user's", false},
    };
    for (const Case& c : cases) {
        const std::string name = c.hidden.substr(1, c.hidden.rfind('.') - 1);
        const bool plainForm = !HasEjpExtension(name);
        const std::string bytes = c.bytes == "user's"  ? PatternBytes(200000, 'u')
                                  : c.bytes == "empty" ? std::string()
                                                       : photo;
        if (plainForm) {
            PutEnciphered(EncryptedName(name), photo);
            Put(c.hidden, bytes);
        } else {
            Put(DecryptedName(name), photo);
            PutEnciphered(c.hidden, bytes);
        }
        if (c.bytes == "start of photo")
            fs::resize_file(Path(c.hidden), fs::file_size(Path(c.hidden)) - 1000);
    }
    const auto before = Snapshot(folder_);
    const PartialCopies atStart = RemovePartialCopies(folder_);
    EXPECT_EQ(atStart.removed, 0);
    EXPECT_EQ(Snapshot(folder_), before) << "without the account's cipher nothing is proven";

    const EjpCipher cipher = LoggedInCipher(account_);
    const PartialCopies loggedIn = RemovePartialCopies(folder_, &cipher);
    EXPECT_EQ(loggedIn.removed, 4);
    EXPECT_TRUE(loggedIn.named.empty() && loggedIn.kept.empty());
    const auto after = Snapshot(folder_);
    for (const Case& c : cases) {
        EXPECT_EQ(after.count(c.hidden), c.proven ? 0u : 1u) << c.hidden;
        if (!c.proven && after.count(c.hidden)) {
            EXPECT_TRUE(after.at(c.hidden) == before.at(c.hidden)) << c.hidden;
        }
    }
    EXPECT_EQ(after.size(), before.size() - 4);
}

}  // namespace

namespace {

// A user's own files whose names look like the mark of a turn, a copy or a save go by no name:
// only the journal of the run that named one removes it (at the start of the suite or the
// editor), so a clean-up of the Protector leaves every one of them, its bytes whole.
TEST_F(ProtectorWalkTest, AUsersFilesNamedLikeTheSuitesMarkStay) {
    const std::string photo = PatternBytes(20000, 'p');
    const std::vector<std::string> users = {".mnemora-turn-abc123", "Trip/.mnemora-save-Notes1",
                                            ".mnemora-copy-Zz9Yx8", ".mnemora-turn-notes"};
    Put("photo.jpg", photo);
    Put("Trip/photo.jpg", photo);
    for (const std::string& name : users) Put(name, PatternBytes(100000, 'u'));
    const auto before = Snapshot(folder_);

    EXPECT_EQ(RemovePartialCopies(folder_).removed, 0);
    const EjpCipher cipher = LoggedInCipher(account_);
    EXPECT_EQ(RemovePartialCopies(folder_, &cipher).removed, 0);

    EXPECT_EQ(Snapshot(folder_), before);
}

}  // namespace
