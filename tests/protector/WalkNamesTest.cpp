#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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
// photo, a file that is no .ejp at all and the account's .ejp of other bytes (the photo before an
// edit) stay, and the photo takes a free name. Only an empty placeholder makes way for it.
TEST_F(ProtectorWalkTest, LogoutKeepsWhatHoldsItsEjpNameUnlessItIsAnEmptyPlaceholder) {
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
    EXPECT_EQ(Deciphered("c.jpg.ejp"), "the photo before it was edited");
    EXPECT_EQ(Deciphered("Copy of c.jpg.ejp"), "photo C");
    EXPECT_EQ(Deciphered("d.jpg.ejp"), "photo D");
    EXPECT_EQ(Snapshot(folder_).size(), 7u);

    Walk(false);
    EXPECT_EQ(ReadFile(Path("Copy of a.jpg")), "photo A");
    EXPECT_TRUE(ReadFile(Path("a.jpg.ejp")) == foreign) << "another account's photo kept";
    EXPECT_EQ(ReadFile(Path("Copy of b.jpg")), "photo B");
    EXPECT_EQ(ReadFile(Path("c.jpg")), "the photo before it was edited");
    EXPECT_EQ(ReadFile(Path("Copy of c.jpg")), "photo C");
    EXPECT_EQ(ReadFile(Path("d.jpg")), "photo D");
}

// A plain photo and the account's .ejp file of its name (a photo copied in under a locked photo's
// name, or a logout that failed after an edit) are two photos until the .ejp file deciphers to
// the plain photo's very bytes: then the .ejp file goes, otherwise the walk that meets them,
// login or logout, keeps both, gives the .ejp file's photo a free name and names it.
TEST_F(ProtectorWalkTest, APlainPhotoAndAnEjpFileOfItsNameAreTwoPhotosUntilTheirBytesMatch) {
    // The label of the photo copied in under the locked photo's name: the same photo, another
    // one, and another one of the very same length (only a byte of it differs).
    for (const bool encrypt : {false, true}) {
        for (const std::string copied : {"Xlocked", "Ycopied in", "Ylocked"}) {
            const bool samePhoto = copied == "Xlocked";
            const std::string label =
                std::string(encrypt ? "logout" : "login") + ", copied " + copied;
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            PutEnciphered("a.jpg.ejp", LabelledPhoto("Xlocked"));
            Put("a.jpg", LabelledPhoto(copied));
            std::vector<RenamedPhoto> renamed;
            EXPECT_TRUE(ProtectFolderTree(account_, folder_, encrypt, nullptr, &renamed));
            EXPECT_EQ(renamed.size(), samePhoto ? 0u : 1u) << label;
            if (encrypt)
                Walk(false);
            // The next logout and login change nothing of it.
            Walk(true);
            Walk(false);
            const Opened opened = OpenedFolder(folder_);
            const std::multiset<std::string> photos =
                samePhoto ? std::multiset<std::string>{"Xlocked"}
                          : std::multiset<std::string>{"Xlocked", copied};
            EXPECT_EQ(opened.photos, photos) << label;
            EXPECT_EQ(opened.ejpNames, std::set<std::string>{}) << label;
        }
    }
}

// A photo's .ejp name may be as long as any name (255 bytes): every photo whose name leaves room
// for ".ejp" is locked and unlocked, however little room is left beside it for anything else.
// A longer name cannot take ".ejp": that photo stays as it is, and the log says why.
TEST_F(ProtectorWalkTest, EveryPhotoWhoseNameLeavesRoomForEjpIsLockedAndUnlocked) {
    const auto named = [](size_t length) {
        const std::string suffix = "-" + std::to_string(length) + ".jpg";
        return std::string(length - suffix.size(), 'n') + suffix;
    };
    std::map<std::string, std::string> photos;
    for (const size_t length : {size_t{12}, size_t{236}, size_t{240}, size_t{245}, size_t{251}})
        photos["sub/" + named(length)] = PatternBytes(30000 + length, char('a' + length % 26));
    const std::string tooLong = named(253);
    photos[tooLong] = PatternBytes(5000, 't');
    for (const auto& [name, bytes] : photos) Put(name, bytes);

    Walk(true);
    for (const auto& [name, bytes] : photos) {
        const bool fits = fs::path(name).filename().string().size() <= 251;
        EXPECT_EQ(fs::exists(Path(name)), !fits) << name.size();
        if (fits) {
            EXPECT_TRUE(Deciphered(name + ".ejp") == bytes) << name.size();
        }
    }
    EXPECT_EQ(Snapshot(folder_).size(), photos.size()) << "nothing is left beside them";
    EXPECT_NE(NewLog().find("Can't encrypt file[" + Path(tooLong) + "]"), std::string::npos)
        << NewLog();

    Walk(false);
    EXPECT_TRUE(Snapshot(folder_) == photos);
}

}  // namespace
