#include "platform/AvailableMemory.h"
#include "platform/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using platform::AcquirePictureBlock;
using platform::KeptPictureBlockCount;
using platform::ReleasePictureBlock;

constexpr size_t kPhoto = size_t{36} << 20;  // a 4000 x 3000 photo in RGB

constexpr uint64_t kGiB = uint64_t{1} << 30;

// The machine's memory is whatever the test says, so neither its size nor a full page cache
// changes what is kept.
class PictureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        platform::OverrideAvailableMemory(16 * kGiB);
        platform::DropKeptPictureBlocks();
    }
    void TearDown() override {
        platform::DropKeptPictureBlocks();
        platform::OverrideAvailableMemory(std::nullopt);
    }
};

TEST_F(PictureMemory, AFreedPhotoBlockServesTheNextPictureOfAboutItsSize) {
    void* first = AcquirePictureBlock(kPhoto);
    ASSERT_NE(first, nullptr);
    std::memset(first, 0x5A, kPhoto);  // every byte is the caller's
    ReleasePictureBlock(first);
    EXPECT_EQ(KeptPictureBlockCount(), 1u);

    // A picture a few rows smaller takes the kept block; one a quarter of its size does not.
    void* quarter = AcquirePictureBlock(kPhoto / 4);
    EXPECT_NE(quarter, first);
    void* again = AcquirePictureBlock(kPhoto - 4000 * 3 * 16);
    EXPECT_EQ(again, first);
    EXPECT_EQ(KeptPictureBlockCount(), 0u);
    // Nor is a kept block handed out twice.
    void* other = AcquirePictureBlock(kPhoto);
    EXPECT_NE(other, first);
    ReleasePictureBlock(again);
    ReleasePictureBlock(other);
    ReleasePictureBlock(quarter);
}

TEST_F(PictureMemory, KeepsAFewLargeBlocksAndNoSmallOnes) {
    void* small = AcquirePictureBlock(1000);
    ASSERT_NE(small, nullptr);
    std::memset(small, 1, 1000);
    ReleasePictureBlock(small);
    EXPECT_EQ(KeptPictureBlockCount(), 0u);

    void* blocks[4];
    for (void*& block : blocks) {
        block = AcquirePictureBlock(kPhoto);
        ASSERT_NE(block, nullptr);
    }
    for (void* block : blocks) ReleasePictureBlock(block);
    EXPECT_EQ(KeptPictureBlockCount(), 2u);
    platform::DropKeptPictureBlocks();
    EXPECT_EQ(KeptPictureBlockCount(), 0u);

    EXPECT_EQ(AcquirePictureBlock(0), nullptr);
    ReleasePictureBlock(nullptr);
}

// Where keeping a block would leave the system less than half a gigabyte, it goes back at once.
TEST_F(PictureMemory, KeepsNoBlockWhenLittleMemoryIsAvailable) {
    platform::OverrideAvailableMemory(kGiB / 2);
    void* block = AcquirePictureBlock(kPhoto);
    ASSERT_NE(block, nullptr);
    ReleasePictureBlock(block);
    EXPECT_EQ(KeptPictureBlockCount(), 0u);

    platform::OverrideAvailableMemory(kGiB);
    block = AcquirePictureBlock(kPhoto);
    ASSERT_NE(block, nullptr);
    ReleasePictureBlock(block);
    EXPECT_EQ(KeptPictureBlockCount(), 1u);
}

// The available memory is the kernel's estimate, page cache included, not the free memory.
TEST(AvailableMemory, ReadsMemAvailableOfTheKernelsTable) {
    const char* meminfo =
        "MemTotal:       24682128 kB\n"
        "MemFree:          310788 kB\n"
        "MemAvailable:   20507396 kB\n"
        "Buffers:          128356 kB\n";
    EXPECT_EQ(platform::ParseMemAvailable(meminfo), uint64_t{20507396} * 1024);
    EXPECT_EQ(platform::ParseMemAvailable("MemTotal: 100 kB\nMemFree: 50 kB\n"), 0u);
    EXPECT_EQ(platform::ParseMemAvailable("XMemAvailable: 7 kB\nMemAvailable: 9 kB\n"), 9u * 1024);
    EXPECT_EQ(platform::ParseMemAvailable("MemAvailable:\n"), 0u);
    // This machine's own table names it (every kernel since 3.14 does).
    EXPECT_GT(platform::AvailableMemory(), 0u);
}

}  // namespace
