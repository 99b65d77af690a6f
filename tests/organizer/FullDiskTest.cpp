// A photo written into a folder on a full disk, whichever way it goes there (Rotate, a drop, a
// paste or Copy to, a move from another disk), fails with a box that names the reason, the disk
// and how much more that disk must have free; the photo and the folder stay as they were.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/DiskDrives.h"
#include "core/files/SystemReason.h"
#include "core/ui/FileProperties.h"
#include "core/ui/ZelStrings.h"
#include "organizer/FileTransfer.h"
#include "organizer/PhotoTurnJob.h"
#include "platform/UnnamedFile.h"
#include "tests/common/OtherFileSystemFolder.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"
#include "tests/organizer/OrganizerFixture.h"

namespace {

namespace fs = std::filesystem;

// A photo of some 300 KB: its comments fill it out, and Rotate carries them along.
std::string LargePhoto(const std::string& folder, const std::string& name) {
    jpegfixture::Options o;
    o.width = 320;
    o.height = 240;
    for (char fill : {'a', 'b', 'c', 'd', 'e'})
        o.segments.push_back({0xFE, std::string(60000, fill)});
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(testenv::WriteFile(path, jpegfixture::MakeJpeg(o)));
    return path;
}

struct DiskRoom {
    uint64_t free = 0, block = 1;
};

DiskRoom RoomOf(const std::string& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0)
        return {};
    return {uint64_t{info.f_bavail} * info.f_frsize, info.f_frsize};
}

// Each way a photo is written into a folder of the album: `photo` lies outside the folder, or
// in it for Rotate.
struct PhotoWrite {
    const char* name;
    bool inPlace;  // the photo is rewritten where it lies
    std::function<void(const std::string& photo, const std::string& folder)> write;
};

const PhotoWrite kWrites[] = {
    {"Rotate", true,
     [](const std::string& photo, const std::string&) {
         EXPECT_FALSE(TurnPhotoOnWorker(photo, nullptr));
     }},
    {"a drop, a paste or Copy to (a copy)", false,
     [](const std::string& photo, const std::string& folder) {
         EXPECT_FALSE(TransferIntoFolder(nullptr, {photo}, folder, true).AllArrived());
     }},
    {"a drop from another disk (a move)", false,
     [](const std::string& photo, const std::string& folder) {
         EXPECT_FALSE(TransferIntoFolder(nullptr, {photo}, folder, false).AllArrived());
     }},
};

bool Says(const std::string& box, const std::string& words) {
    return box.find(words) != std::string::npos;
}

// The photo written into `folder` (the disk's own) fails as the disk is made full by `fill`; the
// box names the reason and the disk, and with `shortfall` how much more it must have free.
void ExpectNamedFullDisk(const std::string& outside, const std::string& folder,
                         const std::function<void(const std::string& folder)>& fill,
                         bool shortfall) {
    for (const PhotoWrite& way : kWrites) {
        SCOPED_TRACE(way.name);
        // The turn flushes its photo itself, past the flush a test can refuse.
        if (way.inPlace && !shortfall)
            continue;
        const std::string photo = LargePhoto(way.inPlace ? folder : outside, "photo.jpg");
        const std::string before = testenv::ReadFile(photo);
        fill(folder);
        const auto entriesBefore =
            std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        orgfixture::Boxes boxes;
        way.write(photo, folder);
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& box = boxes.texts[0];
        EXPECT_TRUE(Says(box, SystemReasonText(ENOSPC))) << box;
        EXPECT_TRUE(Says(box, zel::DriveSpaceShortText(FileSystemMountPoint(folder)))) << box;
        // What the photo lacks there, in whole blocks, now that nothing of it is left.
        const DiskRoom room = RoomOf(folder);
        const uint64_t needed = (before.size() + room.block - 1) / room.block * room.block;
        if (shortfall) {
            ASSERT_GT(needed, room.free);
            EXPECT_TRUE(Says(box, FormatSizeText(static_cast<int64_t>(needed - room.free + 1)) +
                                      " more free space is needed there."))
                << box;
        } else {
            EXPECT_FALSE(Says(box, "more free space")) << box;
        }
        EXPECT_TRUE(testenv::ReadFile(photo) == before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  entriesBefore);
        fs::remove(photo);
        fs::remove(folder + "/filler");
    }
}

// A disk that fills for real: a small file system with room for half the photo.
TEST(FullDisk, EveryWriteOfAPhotoIntoAFullDiskNamesItAndWhatItLacks) {
    const std::string sandbox = testenv::MakeTempFolder("fulldisk");
    const std::string card = sandbox + "/card";
    testenv::SmallFileSystem mounted(card, 2 << 20);
    MOUNT_OR_SKIP(mounted);
    const std::string outside = testenv::MakeTempFolder("outside");
    ExpectNamedFullDisk(
        outside, card,
        [](const std::string& folder) {
            const uint64_t leave = 150 * 1024;
            const uint64_t free = RoomOf(folder).free;
            ASSERT_GT(free, leave);
            ASSERT_TRUE(testenv::WriteFile(folder + "/filler", std::string(free - leave, 'f')));
        },
        true);
}

// A disk that refuses the copy only as it is flushed (a full network disk, a quota met late): the
// reason and the disk are named, tried even where no user can mount a small disk.
TEST(FullDisk, AFlushRefusedForWantOfRoomNamesTheDisk) {
    const std::string folder = testenv::MakeTempFolder("album");
    // A move from the same disk only renames: the photo comes from another one.
    testenv::OtherFileSystemFolder outside(folder);
    if (outside.Path().empty())
        GTEST_SKIP() << "no second file system to move from";
    struct Seam {
        Seam() {
            platform::SetFlushBeforeName([](int) {
                errno = ENOSPC;
                return -1;
            });
        }
        ~Seam() { platform::SetFlushBeforeName({}); }
    } seam;
    ExpectNamedFullDisk(
        outside.Path(), folder, [](const std::string&) {}, false);
}

}  // namespace
