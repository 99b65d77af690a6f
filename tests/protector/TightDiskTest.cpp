// A disk with room for one photo's new form at a time: the walk gets through it with one worker,
// whatever file system of the Photo Protector it is (a card mounted inside it included). When
// room runs out all the same, the box names that file system and what it lacks there; a photo
// whose attributes do not fit is named for its attributes, never for the disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "core/files/DiskDrives.h"
#include "core/files/ResString.h"
#include "protector/ProtectedFile.h"
#include "protector/ProtectorFolder.h"
#include "protector/ProtectorStrings.h"
#include "protector/WalkFlush.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/protector/AttributeRoom.h"
#include "tests/protector/ProtectorFolderFixture.h"

namespace tightdisk {

using namespace protectortest;
using testenv::PatternBytes;
using testenv::ReadFile;
using testenv::SmallFileSystem;
using testenv::WriteFile;

constexpr size_t kPhoto = 1 << 20;

bool Says(const std::string& box, const std::string& words) { return box.find(words) != std::string::npos; }

class TightDiskTest : public ProtectorFolderFixture {
protected:
    bool LogInWith(const std::string& password) {
        scripts_ = {Login(kUser, password)};
        dialogs_.clear();
        return protector_.Login(nullptr);
    }
    // The photos a.jpg, b.jpg ... in `folder`, each of its own bytes and size.
    std::map<std::string, std::string> PutPhotos(const std::string& folder, int count, size_t size) {
        std::map<std::string, std::string> photos;
        for (int n = 0; n < count; ++n) {
            const std::string name = std::string(1, char('a' + n)) + ".jpg";
            photos[name] = PatternBytes(size + size_t(n) * 4096, char('a' + n));
            EXPECT_TRUE(WriteFile(folder + "/" + name, photos[name]));
        }
        return photos;
    }
    void ExpectLocked(const std::string& folder, const std::map<std::string, std::string>& photos) {
        for (const auto& [name, bytes] : photos) {
            EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
            EXPECT_TRUE(IsProtectedFile(folder + "/" + name + ".ejp")) << name;
        }
    }
    void ExpectOpen(const std::string& folder, const std::map<std::string, std::string>& photos) {
        for (const auto& [name, bytes] : photos) {
            EXPECT_TRUE(ReadFile(folder + "/" + name) == bytes) << name;
            EXPECT_FALSE(fs::exists(folder + "/" + name + ".ejp")) << name;
        }
    }
    // Whether the box blames a disk: the room text's words.
    static bool BlamesADisk(const std::string& box) {
        return Says(box, LoadResString(57609)) || Says(box, "free space") || Says(box, std::strerror(ENOSPC));
    }
};

// A card inside the Photo Protector with room for one new form beside its two photos, not two:
// several workers would each write one and both fail; logout and login lock and open both.
TEST_F(TightDiskTest, ACardWithRoomForOnePhotoAtATimeIsLockedAndOpened) {
    LogIn();
    SetProtectorWalkThreads(4);
    const std::string card = Path("card");
    SmallFileSystem mounted(card, 2 * kPhoto + kPhoto + kPhoto / 2);
    MOUNT_OR_SKIP(mounted);
    const auto photos = PutPhotos(card, 2, kPhoto);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(protector_.Logout(nullptr)) << (boxes_.empty() ? "" : boxes_[0]);
        ExpectLocked(card, photos);
        ASSERT_TRUE(LogInWith(kPassword));
        ExpectOpen(card, photos);
        EXPECT_EQ(boxes_, std::vector<std::string>{});
    }
}

// A card without room even for one photo's new form: nothing is touched, and the box names the
// card, not the Photo Protector's own disk, with what the card lacks.
TEST_F(TightDiskTest, ACardWithoutRoomIsNamedWithWhatItLacks) {
    LogIn();
    const std::string card = Path("card");
    SmallFileSystem mounted(card, kPhoto + kPhoto / 4);
    MOUNT_OR_SKIP(mounted);
    const auto photos = PutPhotos(card, 1, kPhoto);
    EXPECT_FALSE(protector_.Logout(nullptr));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_TRUE(Says(boxes_[0], "[" + card + "]")) << boxes_[0];
    EXPECT_TRUE(Says(boxes_[0], "more free space")) << boxes_[0];
    EXPECT_FALSE(Says(boxes_[0], "[" + FileSystemMountPoint(folder_) + "]")) << boxes_[0];
    EXPECT_EQ(ReadFile(card + "/a.jpg"), photos.at("a.jpg"));
}

// Another program fills the card while the walk runs: the photos it could not lock are named
// with the card and what the card lacks now, measured there; none is lost, and once the room is
// back the next logout locks them.
TEST_F(TightDiskTest, ACardFilledDuringTheWalkIsNamedWithItsShortfall) {
    LogIn();
    SetProtectorWalkThreads(1);
    const std::string card = Path("card");
    SmallFileSystem mounted(card, 12 * kPhoto);
    MOUNT_OR_SKIP(mounted);
    // The small photo first (a folder's own files come before its sub-folders): once it is
    // locked, the larger ones find no room, not even in its old form.
    const auto first = PutPhotos(card, 1, kPhoto);
    fs::create_directories(card + "/later");
    const auto later = PutPhotos(card + "/later", 3, kPhoto + 4096);
    std::atomic<bool> filled = false;
    SetProtectorWalkFlusher([&](const std::vector<int>& descriptors) {
        if (!filled.exchange(true)) {
            const int filler = ::open((card + "/filler.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::string block(65536, 'z');
            for (const size_t size : {size_t{65536}, size_t{4096}, size_t{1}})
                while (::write(filler, block.data(), size) > 0) {
                }
            ::close(filler);
        }
        for (const int fd : descriptors)
            ::fdatasync(fd);
        return true;
    });
    EXPECT_FALSE(protector_.Logout(nullptr));
    SetProtectorWalkFlusher({});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(Says(boxes_[0], card + "/later/b.jpg")) << boxes_[0];
    EXPECT_TRUE(Says(boxes_[0], "[" + card + "]")) << boxes_[0];
    EXPECT_TRUE(Says(boxes_[0], "more free space")) << boxes_[0];
    EXPECT_FALSE(Says(boxes_[0], "[" + FileSystemMountPoint(folder_) + "]")) << boxes_[0];
    ExpectLocked(card, first);
    for (const auto& [name, bytes] : later)
        EXPECT_TRUE(ReadFile(card + "/later/" + name) == bytes) << name;
    fs::remove(card + "/filler.bin");
    ASSERT_TRUE(protector_.Logout(nullptr));
    ExpectLocked(card + "/later", later);
}

// Another program fills the card and gives the room back while the walk runs (a download's
// scratch file, say): the photo that found no room meanwhile is tried again at the walk's end
// and locked, and the user is not told of a full disk that is not full.
TEST_F(TightDiskTest, APhotoThatFoundNoRoomIsLockedOnceTheRoomIsBack) {
    LogIn();
    SetProtectorWalkThreads(1);
    const std::string card = Path("card");
    SmallFileSystem mounted(card, 8 * kPhoto);
    MOUNT_OR_SKIP(mounted);
    // A folder's own files come before its sub-folders: a, then b (too large for a's old form
    // on a full card), then c, whose flush comes after the room is back.
    fs::create_directories(card + "/later/deeper");
    const std::map<std::string, std::string> first{{"a.jpg", PatternBytes(kPhoto, 'a')}},
        later{{"b.jpg", PatternBytes(kPhoto + 65536, 'b')}}, deeper{{"c.jpg", PatternBytes(kPhoto / 2, 'c')}};
    ASSERT_TRUE(WriteFile(card + "/a.jpg", first.at("a.jpg")));
    ASSERT_TRUE(WriteFile(card + "/later/b.jpg", later.at("b.jpg")));
    ASSERT_TRUE(WriteFile(card + "/later/deeper/c.jpg", deeper.at("c.jpg")));
    const std::string filler = card + "/filler.bin";
    int flushes = 0;
    SetProtectorWalkFlusher([&](const std::vector<int>& descriptors) {
        if (++flushes == 1) {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::string block(65536, 'z');
            for (const size_t size : {size_t{65536}, size_t{4096}, size_t{1}})
                while (::write(fd, block.data(), size) > 0) {
                }
            ::close(fd);
        } else {
            fs::remove(filler);
        }
        for (const int fd : descriptors)
            ::fdatasync(fd);
        return true;
    });
    EXPECT_TRUE(protector_.Logout(nullptr)) << (boxes_.empty() ? "" : boxes_[0]);
    SetProtectorWalkFlusher({});
    EXPECT_EQ(boxes_, std::vector<std::string>{});
    ExpectLocked(card, first);
    ExpectLocked(card + "/later", later);
    ExpectLocked(card + "/later/deeper", deeper);
}

// The same without a small file system: the walk's first flush meets a full disk, which one new
// form at a time would not have met. A walk of several workers goes on with one and tries that
// file again, alone; every photo is locked and opened, and nothing is said.
TEST_F(TightDiskTest, AWalkThatMeetsAFullDiskGoesOnWithOneWorker) {
    LogIn();
    SetProtectorWalkThreads(4);
    const auto photos = PutPhotos(folder_, 8, 20000);
    std::mutex mutex;
    off_t refused = -1;  // the new form the full disk refused, by its size: each photo's is its own
    int underWay = 0;
    bool again = false, overlapped = false;
    SetProtectorWalkFlusher([&](const std::vector<int>& descriptors) {
        struct stat form {};
        ::fstat(descriptors.front(), &form);
        {
            std::lock_guard lock(mutex);
            if (refused < 0) {
                refused = form.st_size;
                errno = ENOSPC;
                return false;
            }
            // The file tried again is alone: no other flush runs beside it.
            overlapped = overlapped || again || (form.st_size == refused && underWay > 0);
            again = form.st_size == refused;
            ++underWay;
        }
        for (const int fd : descriptors)
            ::fdatasync(fd);
        std::lock_guard lock(mutex);
        --underWay;
        again = false;
        return true;
    });
    for (const bool logout : {true, false}) {
        SCOPED_TRACE(logout ? "logout" : "login");
        refused = -1;
        ASSERT_TRUE(logout ? protector_.Logout(nullptr) : LogInWith(kPassword)) << (boxes_.empty() ? "" : boxes_[0]);
        logout ? ExpectLocked(folder_, photos) : ExpectOpen(folder_, photos);
        EXPECT_EQ(boxes_, std::vector<std::string>{});
        EXPECT_FALSE(overlapped);
    }
}

// A photo whose new form cannot take its attributes (the folder gives every new file an access
// list, and the photo's tags fill the room a file has for them): it stays plain, and the box
// says that its attributes did not fit, not that a disk is full.
TEST_F(TightDiskTest, AnAttributeThatDoesNotFitIsNamedAsSuchNotAsTheDisk) {
    LogIn();
    const std::string trip = Path("trip");
    fs::create_directories(trip);
    const std::string bytes = PatternBytes(20000, 't');
    WriteFile(trip + "/tagged.jpg", bytes);
    FillAttributeRoom(trip + "/tagged.jpg");
    // An access list that names one more user: the system keeps it among the attributes.
    const auto entry = [](uint16_t tag, uint16_t permissions, uint32_t id) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &tag, 2);
        std::memcpy(bytes.data() + 2, &permissions, 2);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    };
    const uint32_t version = 2, anyone = 0xffffffff;
    std::string list(reinterpret_cast<const char*>(&version), 4);
    list += entry(0x01, 6, anyone) + entry(0x02, 4, 65534) + entry(0x04, 4, anyone) + entry(0x10, 4, anyone) +
            entry(0x20, 4, anyone);
    if (::setxattr(trip.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no access lists: " << std::strerror(errno);

    EXPECT_FALSE(protector_.Logout(nullptr));
    ASSERT_EQ(boxes_.size(), 1u);
    const std::string box = boxes_[0];
    EXPECT_TRUE(Says(box, trip + "/tagged.jpg")) << box;
    EXPECT_TRUE(Says(box, LoadResString(IDS_PROTECTOR_CAUSE_ATTRIBUTE_ROOM))) << box;
    EXPECT_FALSE(BlamesADisk(box)) << box;
    EXPECT_EQ(ReadFile(trip + "/tagged.jpg"), bytes);
    EXPECT_FALSE(fs::exists(trip + "/tagged.jpg.ejp"));
}

}  // namespace tightdisk
