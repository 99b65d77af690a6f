// The editor's own readers fed damaged files: its BMP, JPEG (with the EXIF block it keeps and
// saves again) and TIFF codecs, content detection, and the paster store. Each answers a picture
// or a refusal; a picture read is saved again, so the EXIF rewrite meets the damage too.
#include <gtest/gtest.h>

#include "editor/image/PasterStore.h"
#include "editor/image/Raster.h"
#include "tests/common/FileMutator.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// A small EXIF block: orientation 6 and a resolution, as an APP1 segment.
std::string OrientedExif() {
    std::string tiff = "II";
    Put16(tiff, 42), Put32(tiff, 8), Put16(tiff, 3);
    Put16(tiff, 0x0112), Put16(tiff, 3), Put32(tiff, 1), Put32(tiff, 6);
    Put16(tiff, 0x011A), Put16(tiff, 5), Put32(tiff, 1), Put32(tiff, 50);
    Put16(tiff, 0x8769), Put16(tiff, 4), Put32(tiff, 1), Put32(tiff, 58);
    Put32(tiff, 76);  // a thumbnail directory
    Put32(tiff, 300), Put32(tiff, 1);
    Put16(tiff, 1), Put16(tiff, 0xA002), Put16(tiff, 3), Put32(tiff, 1), Put32(tiff, 12);
    Put16(tiff, 0), Put32(tiff, 0);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const size_t length = body.size() + 2;
    return Bytes({0xFF, 0xE1, int(length >> 8), int(length & 0xFF)}) + body;
}

std::vector<std::string> Seeds() {
    auto picture = MakeGradient(12, 8);
    std::vector<std::string> seeds;
    for (const int32_t type : {kImageBmp, kImageJpeg, kImageTiff}) {
        const std::string path = CasePath("seed");
        EXPECT_TRUE(picture->SaveImageFile(path, type)) << picture->LastError();
        seeds.push_back(testenv::ReadFile(path));
    }
    seeds.push_back(seeds[1].substr(0, 20) + OrientedExif() + seeds[1].substr(20));
    auto indexed = MakeIndexed(9, 5, 4);
    const std::string path = CasePath("seed");
    EXPECT_TRUE(indexed->SaveImageFile(path, kImageBmp));
    seeds.push_back(testenv::ReadFile(path));
    return seeds;
}

}  // namespace

TEST(CodecFuzz, DamagedPicturesOpenOrAreRefused) {
    const std::string path = CasePath("damaged");
    const std::string saved = CasePath("saved.jpg");
    testenv::FuzzReader("editor codecs", Seeds(), 300, [&](const std::string& bytes) {
        ASSERT_TRUE(testenv::WriteFile(path, bytes));
        for (const int32_t type : {kImageUnknown, kImageJpeg, kImageTiff}) {
            CRaster image;
            if (image.LoadFile(path, type) && !image.IsEmpty() && image.BitCount() == 24)
                image.SaveImageFile(saved, kImageJpeg);
        }
    });
}

TEST(CodecFuzz, DamagedPasterFilesLoadOrAreRefused) {
    auto picture = MakeGradient(10, 6);
    picture->SetSelection(QRegion(2, 1, 5, 3), CRaster::RGN_COPY);
    const std::string seedPath = CasePath("seed.dat");
    CPasterStore store;
    ASSERT_TRUE(store.Save(seedPath, picture.get()));
    auto indexed = MakeIndexed(7, 3, 8);
    const std::string indexedPath = CasePath("indexed.dat");
    ASSERT_TRUE(store.Save(indexedPath, indexed.get()));
    const std::string path = CasePath("qivpaster.dat");
    testenv::FuzzReader("paster store",
                        {testenv::ReadFile(seedPath), testenv::ReadFile(indexedPath)}, 800,
                        [&](const std::string& bytes) {
                            ASSERT_TRUE(testenv::WriteFile(path, bytes));
                            CPasterStore reader;
                            if (auto image = reader.Load(path)) {
                                EXPECT_FALSE(image->IsEmpty());
                            }
                        });
}
