#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/files/MarkedFileJournal.h"
#include "protector/ProtectorLeftovers.h"
#include "tests/protector/AttributeRoom.h"
#include "tests/protector/WalkFixture.h"

namespace {

using namespace walktest;
using protectortest::FillAttributeRoom;

// The user's own extended attributes of a file (the system may add labels of its own).
std::map<std::string, std::string> UserAttributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::vector<char> names(65536);
    const ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(strlen(names.data() + at)) + 1) {
        const std::string name = names.data() + at;
        if (name.rfind("user.", 0) != 0)
            continue;
        std::vector<char> value(65536);
        const ssize_t size = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        attributes[name] = size >= 0 ? std::string(value.data(), static_cast<size_t>(size)) : "?";
    }
    return attributes;
}

// What a file manager shows of a photo besides its bytes.
struct Keepings {
    unsigned mode = 0;
    int64_t modified = 0;
    std::map<std::string, std::string> attributes;
    bool operator==(const Keepings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Keepings& keepings) {
    out << "mode " << std::oct << keepings.mode << std::dec << ", modified " << keepings.modified;
    for (const auto& [name, value] : keepings.attributes)
        out << ", " << name << "=" << value.substr(0, 40) << (value.size() > 40 ? "..." : "");
    return out;
}

Keepings KeepingsOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return {};
    return {info.st_mode & 07777u, info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec,
            UserAttributes(path)};
}

class WalkKeepsPhoto : public ProtectorWalkTest {
protected:
    struct Photo {
        std::string name;
        unsigned mode;
        std::map<std::string, std::string> attributes;
    };
    // The read-only photo lies in the top folder alone, so a one-thread walk handles it first.
    const std::vector<Photo> photos_ = {
        {"read-only.jpg", 0444, {{"user.xdg.tags", "holiday,beach"}, {"user.baloo.rating", "5"}}},
        {"sub/commented.tif", 0640, {{"user.xdg.comment", "grandmother's garden"}}},
        {"sub/deeper/plain.jpg", 0644, {}},
    };

    void PutPhotos() {
        for (const Photo& photo : photos_) {
            Put(photo.name, PatternBytes(40000, photo.name[0]));
            for (const auto& [name, value] : photo.attributes)
                ASSERT_EQ(lsetxattr(Path(photo.name).c_str(), name.c_str(), value.data(), value.size(), 0), 0)
                    << "the test folder's file system keeps no user attributes";
            ASSERT_EQ(chmod(Path(photo.name).c_str(), photo.mode), 0);
        }
    }

    // A walk killed at its `flush`th flush: the new form is complete, its old form still there.
    void KilledWalk(bool encrypt, int flush) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeepMarkedFileJournal();  // as ZELapp does at its start
            int flushes = 0;
            SetProtectorWalkFlusher([&](const std::vector<int>& descriptors) {
                if (++flushes == flush)
                    raise(SIGKILL);
                for (const int fd : descriptors)
                    fdatasync(fd);
                return true;
            });
            ProtectFolderTree(account_, folder_, encrypt, nullptr);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the walk ended before its flush " << flush;
    }
    // What the next start and the walk after it do: the leftovers go, the walk runs again.
    void FinishWalk(bool encrypt) {
        RemovePartialCopies(folder_);
        Walk(encrypt);
    }
};

// Mode, times and extended attributes (tags, ratings, comments) are the photo's: the .ejp file
// carries them while the folder is locked, and a walk killed half-way changes none of them.
TEST_F(WalkKeepsPhoto, ModeAndAttributesSurviveLogoutLoginAndAKillInBetween) {
    WalkThreads oneThread(1);
    const struct {
        const char* killed;  // the walk killed before it is run whole: "logout", "login" or none
        int atFlush;
    } cases[] = {{"", 0}, {"logout", 1}, {"logout", 2}, {"login", 1}, {"login", 2}};
    for (const auto& c : cases) {
        const std::string label = std::string(c.killed) + " killed at flush " + std::to_string(c.atFlush);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        PutPhotos();
        std::map<std::string, Keepings> before;
        for (const Photo& photo : photos_)
            before[photo.name] = KeepingsOf(Path(photo.name));

        if (std::string(c.killed) == "logout")
            KilledWalk(true, c.atFlush);
        FinishWalk(true);
        for (const Photo& photo : photos_) {
            EXPECT_FALSE(fs::exists(Path(photo.name))) << label << ": " << photo.name;
            EXPECT_EQ(KeepingsOf(Path(photo.name + ".ejp")), before[photo.name]) << label << ": " << photo.name;
        }
        if (std::string(c.killed) == "login")
            KilledWalk(false, c.atFlush);
        FinishWalk(false);
        for (const Photo& photo : photos_) {
            EXPECT_EQ(ReadFile(Path(photo.name)), PatternBytes(40000, photo.name[0])) << label;
            EXPECT_EQ(KeepingsOf(Path(photo.name)), before[photo.name]) << label << ": " << photo.name;
        }
        EXPECT_EQ(Snapshot(folder_).size(), photos_.size()) << label;
    }
}

// A plain copy of a locked photo's very bytes put under its name while the folder is locked (a
// copy back from a backup, `cat` into the name): at the login the two are one photo, and the one
// that stays is the photo the user locked, with its mode, times and attributes, not the copy's.
TEST_F(WalkKeepsPhoto, AMatchingCopyTakesTheLockedPhotosModeTimesAndAttributes) {
    PutPhotos();
    std::map<std::string, Keepings> locked;
    for (const Photo& photo : photos_) {
        // 1 May 2020, long before the copy is made.
        const timespec times[2] = {{1588334400, 250}, {1588334400, 500}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(photo.name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        locked[photo.name] = KeepingsOf(Path(photo.name));
    }
    Walk(true);
    for (const Photo& photo : photos_) {
        Put(photo.name, PatternBytes(40000, photo.name[0]));
        ASSERT_EQ(chmod(Path(photo.name).c_str(), 0664), 0);
        ASSERT_NE(KeepingsOf(Path(photo.name)), locked[photo.name]) << photo.name;
    }
    Walk(false);
    EXPECT_EQ(Snapshot(folder_).size(), photos_.size()) << "one photo each";
    for (const Photo& photo : photos_) {
        EXPECT_EQ(ReadFile(Path(photo.name)), PatternBytes(40000, photo.name[0])) << photo.name;
        EXPECT_EQ(KeepingsOf(Path(photo.name)), locked[photo.name]) << photo.name;
    }
}

// A matching copy that cannot take the locked photo's tags (its room for attributes is full): the
// login keeps the .ejp file beside it with the tags, mode and date the user locked, and the next
// logout lets the copy give way to the .ejp file rather than lock the copy over it.
TEST_F(WalkKeepsPhoto, AMatchingCopyThatCannotTakeTheTagsGivesWayToTheLockedPhoto) {
    const std::string name = "tagged.jpg", bytes = PatternBytes(40000, 't');
    Put(name, bytes);
    const std::string tags = "holiday,beach,grandmother's garden," + std::string(200, 'x');
    ASSERT_EQ(lsetxattr(Path(name).c_str(), "user.xdg.tags", tags.data(), tags.size(), 0), 0);
    ASSERT_EQ(chmod(Path(name).c_str(), 0440), 0);
    const timespec times[2] = {{1588334400, 250}, {1588334400, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    const Keepings locked = KeepingsOf(Path(name));
    Walk(true);
    Put(name, bytes);
    FillAttributeRoom(Path(name));

    Walk(false);
    EXPECT_EQ(KeepingsOf(Path(name + ".ejp")), locked) << "login: the locked photo stays, with its tags";
    EXPECT_TRUE(Deciphered(name + ".ejp") == bytes);
    EXPECT_TRUE(ReadFile(Path(name)) == bytes);

    Walk(true);
    EXPECT_FALSE(fs::exists(Path(name))) << "logout: the copy gives way";
    EXPECT_EQ(KeepingsOf(Path(name + ".ejp")), locked) << "logout";
    Walk(false);
    EXPECT_TRUE(ReadFile(Path(name)) == bytes);
    EXPECT_EQ(KeepingsOf(Path(name)), locked) << "the next login";
    EXPECT_EQ(Snapshot(folder_).size(), 1u);
}

}  // namespace
