/*
 * Tests the list of fixed drives: it is parsed from mount-table text with the home folder first,
 * and it is also read live. Free space is checked on a real folder and on a missing one.
 */
#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/common/TestEnvironment.h"

using namespace platform;

TEST(Drives, HomeFirstThenWritableLocalFileSystems) {
    const std::string mounts =
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "tmpfs /run tmpfs rw,nosuid 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/sda3 /home ext4 rw,relatime 0 0\n"
        "/dev/sdb1 /media/u/Photo\\040Disk vfat rw,nosuid 0 0\n"
        "/dev/sdc1 /media/u/cdrom iso9660 ro 0 0\n"
        "/dev/sdd1 /media/u/locked ext4 ro,relatime 0 0\n"
        "/dev/sdd2 /media/u/roots ext4 rw 0 0\n"
        "server:/export /mnt/nfs nfs4 rw 0 0\n"
        "//nas/share /mnt/smb cifs rw 0 0\n"
        "sshfs#u@h: /mnt/ssh fuse.sshfs rw 0 0\n"
        "/dev/nvme0n1p1 /data xfs rw 0 0\n"
        "/dev/nvme0n1p1 /data xfs rw 0 0\n"
        "/dev/sde1 /run/media/u/USB exfat rw 0 0\n"
        "broken line\n";
    auto writable = [](const std::string& folder) { return folder != "/media/u/roots/"; };
    // Only four folders are expected. Root, /home, /boot/efi, pseudo file systems, read-only
    // mounts, network and FUSE mounts are absent. The duplicate /data appears once and the broken
    // line adds nothing. \040 becomes a space, and every folder ends with a slash. /media/u/roots
    // is dropped only because the writable callback refuses it.
    EXPECT_EQ(FixedDrivesFromMounts(mounts, "/home/u", writable),
              (std::vector<std::string>{"/home/u/", "/media/u/Photo Disk/", "/data/",
                                        "/run/media/u/USB/"}));
    // With no mounts the list holds just the home folder, and a home already ending in a slash is
    // not given a second one.
    EXPECT_EQ(FixedDrivesFromMounts("", "/home/u/", writable),
              (std::vector<std::string>{"/home/u/"}));
}

TEST(Drives, ListStartsWithTheHomeFolder) {
    std::vector<std::string> drives = ListFixedDrives();
    ASSERT_FALSE(drives.empty());
    // Relies on HOME being set in the test environment.
    EXPECT_EQ(drives[0], std::string(std::getenv("HOME")) + "/");
}

TEST(Drives, FreeBytesAreSixtyFourBit) {
    std::optional<uint64_t> free = FreeBytes(testenv::MakeTempFolder("free"));
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
    // A folder that does not exist gives no value rather than zero bytes.
    EXPECT_EQ(FreeBytes("/no/such/folder"), std::nullopt);
}
