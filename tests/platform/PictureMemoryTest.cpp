#include "platform/PictureMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using platform::AcquirePictureBlock;
using platform::KeptPictureBlockCount;
using platform::ReleasePictureBlock;

constexpr size_t kPhoto = size_t{36} << 20;  // a 4000 x 3000 photo in RGB

class PictureMemory : public ::testing::Test {
protected:
    void SetUp() override { platform::DropKeptPictureBlocks(); }
    void TearDown() override { platform::DropKeptPictureBlocks(); }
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

}  // namespace
