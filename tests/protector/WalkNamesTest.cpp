#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;

// A photo's bytes begin with its label, up to a '|'.
std::string LabelledPhoto(const std::string& label) { return label + "|" + PatternBytes(20000, label[1]); }

// The labels of the plain photos and the names of the .ejp files: what the user finds after a
// login.
struct Opened {
    std::multiset<std::string> photos;
    std::set<std::string> ejpNames;
};

Opened OpenedFolder(const std::string& folder) {
    Opened opened;
    for (const auto& [name, bytes] : Snapshot(folder)) {
        if (HasEjpExtension(name))
            opened.ejpNames.insert(name);
        else
            opened.photos.insert(bytes.substr(0, bytes.find('|')));
    }
    return opened;
}

// Two .ejp files whose names differ only in the case of the extension decipher to one name:
// each photo comes back, the second under a free name, however many files are under way.
TEST_F(ProtectorWalkTest, TwoEjpFilesOfOneNameBothComeBackAtLogin) {
    for (const int threads : {1, 4}) {
        WalkThreads walkThreads(threads);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::multiset<std::string> photos;
        for (int n = 0; n < 8; ++n) {
            const std::string name = "p" + std::to_string(n) + ".jpg";
            for (const char* extension : {".ejp", ".EJP"}) {
                const std::string label = name + extension;
                PutEnciphered(label, LabelledPhoto(label));
                photos.insert(label);
            }
        }
        Walk(false);
        const Opened opened = OpenedFolder(folder_);
        EXPECT_EQ(opened.photos, photos) << threads << " thread(s)";
        EXPECT_EQ(opened.ejpNames, std::set<std::string>{}) << threads << " thread(s)";
        EXPECT_TRUE(fs::exists(Path("Copy of p0.jpg"))) << threads << " thread(s)";
    }
}

// A logout never writes over a file under the .ejp name it means to give: another account's
// photo and a file that is no .ejp at all stay, and the photo takes a free name. Only the
// account's own older form of the photo, and an empty placeholder, make way for it.
TEST_F(ProtectorWalkTest, LogoutKeepsWhatHoldsItsEjpNameUnlessItIsTheOlderFormOfThePhoto) {
    Put("a.jpg", "photo A");
    PutEnciphered("a.jpg.ejp", "another account's photo", "another secret");
    Put("b.jpg", "photo B");
    Put("b.jpg.ejp", "no .ejp file at all");
    Put("c.jpg", "photo C");
    PutEnciphered("c.jpg.ejp", "the photo before it was edited");
    Put("d.jpg", "photo D");
    Put("d.jpg.ejp", "");
    const std::string foreign = ReadFile(Path("a.jpg.ejp"));

    Walk(true);
    EXPECT_TRUE(ReadFile(Path("a.jpg.ejp")) == foreign) << "another account's photo kept";
    EXPECT_EQ(Deciphered("Copy of a.jpg.ejp"), "photo A");
    EXPECT_EQ(ReadFile(Path("b.jpg.ejp")), "no .ejp file at all");
    EXPECT_EQ(Deciphered("Copy of b.jpg.ejp"), "photo B");
    EXPECT_EQ(Deciphered("c.jpg.ejp"), "photo C");
    EXPECT_EQ(Deciphered("d.jpg.ejp"), "photo D");
    EXPECT_EQ(Snapshot(folder_).size(), 6u);

    Walk(false);
    EXPECT_EQ(ReadFile(Path("Copy of a.jpg")), "photo A");
    EXPECT_TRUE(ReadFile(Path("a.jpg.ejp")) == foreign) << "another account's photo kept";
    EXPECT_EQ(ReadFile(Path("Copy of b.jpg")), "photo B");
    EXPECT_EQ(ReadFile(Path("c.jpg")), "photo C");
    EXPECT_EQ(ReadFile(Path("d.jpg")), "photo D");
}

}  // namespace
