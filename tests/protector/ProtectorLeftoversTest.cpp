#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "protector/ProtectorLeftovers.h"
#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;

// A hidden form an interrupted walk left (".<name>.XXXXXX") goes only when the file of its
// counterpart name holds the whole photo; otherwise it may be the only copy and comes back.
TEST_F(ProtectorWalkTest, StartCleanUpRemovesAHiddenFormOnlyBesideItsWholeCounterpart) {
    const std::string photo = "the photo in its hidden form";
    struct Case {
        std::string hidden;      // the hidden form's name
        std::string counterpart; // what the file of the counterpart name holds
        std::string outcome;     // "removed", "named" (given back its name), "kept", "left alone"
    };
    const std::vector<Case> cases = {
        {".a.jpg.Ab12Cd", "empty", "named"},
        {".b.jpg.Ab12Cd", "other bytes", "named"},
        {".c.jpg.Ab12Cd", "whole", "removed"},
        {".d.jpg.Ab12Cd", "cut short", "named"},
        {".e.jpg.ejp.Ab12Cd", "empty", "named"},
        {".f.jpg.ejp.Ab12Cd", "whole", "removed"},
        {".g.jpg.Ab12Cd", "empty, name taken", "kept"},
        {".notes.txt.Ab12Cd", "empty", "left alone"},
    };
    for (const Case& c : cases) {
        const std::string name = c.hidden.substr(1, c.hidden.size() - 8);
        const bool plainForm = !HasEjpExtension(name);
        const std::string counterpart = plainForm ? EncryptedName(name) : DecryptedName(name);
        if (plainForm) {
            Put(c.hidden, photo);
        } else {
            PutEnciphered(c.hidden, photo);
        }
        if (c.counterpart == "whole" && plainForm) {
            PutEnciphered(counterpart, photo);
        } else if (c.counterpart == "whole") {
            Put(counterpart, photo);
        } else if (c.counterpart == "other bytes") {
            Put(counterpart, "other bytes, and more of them than the photo has");
        } else if (c.counterpart == "cut short") {
            PutEnciphered(counterpart, photo);
            fs::resize_file(Path(counterpart), EjpHeader::kSize + 10);
        } else {
            Put(counterpart, "");
        }
        if (c.counterpart == "empty, name taken")
            Put(name, "another photo");
    }
    const auto before = Snapshot(folder_);

    const PartialCopies cleanUp = RemovePartialCopies(folder_);
    EXPECT_EQ(cleanUp.removed, 2);
    EXPECT_EQ(cleanUp.named.size(), 4u);
    EXPECT_EQ(cleanUp.kept, std::vector<std::string>{Path(".g.jpg.Ab12Cd")});
    const auto after = Snapshot(folder_);
    for (const Case& c : cases) {
        const std::string name = c.hidden.substr(1, c.hidden.size() - 8);
        const bool stays = c.outcome == "kept" || c.outcome == "left alone";
        EXPECT_EQ(after.count(c.hidden), stays ? 1u : 0u) << c.hidden;
        if (stays && after.count(c.hidden)) {
            EXPECT_EQ(after.at(c.hidden), before.at(c.hidden)) << c.hidden;
        }
        if (c.outcome == "named") {
            EXPECT_TRUE(after.count(name) && after.at(name) == before.at(c.hidden)) << c.hidden;
        }
    }
}

}  // namespace
