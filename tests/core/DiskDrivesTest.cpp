#include "core/files/DiskDrives.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdlib>

TEST(DiskDrives, HomeComesFirstAndFreeSpaceIs64Bit) {
    std::vector<std::string> drives{"kept"};
    ListFixedDrives(drives);
    ASSERT_GE(drives.size(), 2u);
    EXPECT_EQ(drives[0], "kept");  // appended to what was there
    EXPECT_EQ(drives[1], std::string(getenv("HOME")) + "/");

    struct statvfs status;
    ASSERT_EQ(statvfs(drives[1].c_str(), &status), 0);
    const uint64_t expected = uint64_t{status.f_bavail} * status.f_frsize;
    const uint64_t free = GetFreeDiskBytes(drives[1]);
    // Other processes write meanwhile: the answer is near the figure taken just before.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(expected), 64.0 * 1024 * 1024);
    EXPECT_EQ(GetFreeDiskBytes("/no/such/folder"), 0u);
}
