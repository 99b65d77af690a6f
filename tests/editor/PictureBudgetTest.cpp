// What the editor lets one picture take: the size is read where and as the decoder reads it,
// whatever layout the file has, and the budget follows the memory the machine has available.
#include <gtest/gtest.h>

#include "editor/app/PreviewDecoder.h"
#include "editor/document/PictureBudget.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"
#include "tests/common/HandWrittenTiff.h"
#include "tests/editor/DocFixtures.h"

namespace {

using namespace doctest;

// A BITMAPINFOHEADER of a 24-bit picture, as a bare DIB starts or a BMP goes on after "BM".
std::string InfoHeader(uint32_t width, uint32_t height) {
    std::string header;
    testenv::PutLe(header, 40, 4);
    testenv::PutLe(header, width, 4);
    testenv::PutLe(header, height, 4);
    testenv::PutLe(header, 1, 2);
    testenv::PutLe(header, 24, 2);
    header.append(24, '\0');
    return header;
}

std::string WithFileHeader(const std::string& dib) {
    std::string file = "BM";
    testenv::PutLe(file, uint32_t(14 + dib.size()), 4);
    testenv::PutLe(file, 0, 4);
    testenv::PutLe(file, 14 + 40, 4);
    return file + dib;
}

// Every layout the decoders take, each once declaring a picture far beyond the budget in a few
// bytes and once as a small real picture: the large one is refused with its size before any
// decoding, by the editor, by Mix and by the open dialog's preview; the small one opens.
TEST(PictureBudget, EveryLayoutTheDecodersTakeIsMeasuredAsTheyReadIt) {
    RegisterImagerStrings();
    const AvailableMemoryStandIn available(2 * kGiB);
    const std::string folder = testenv::MakeTempFolder("layouts");
    const std::string scratch = folder + "/scratch";
    const auto bytesOf = [&](const QImage& picture, int32_t type) {
        EXPECT_TRUE(SavePicture(picture, scratch, type));
        return testenv::ReadFile(scratch);
    };
    const QImage small = Solid(64, 48, Qt::red);
    const std::string smallBmp = bytesOf(small, kImageBmp);
    const std::string prefix(8, '\0');
    const struct {
        const char* layout;
        const char* name;
        std::string huge;
        const char* declared;
        std::string fine;
    } cases[] = {
        {"JPEG", "a.jpg", testenv::ReadFile(JpegDeclaring(scratch, 11585, 11585)),
         "11585 x 11585 pixels", bytesOf(small, kImageJpeg)},
        {"JPEG behind 8 bytes", "b.jpg", prefix + testenv::ReadFile(JpegDeclaring(scratch, 11585, 11585)),
         "11585 x 11585 pixels", prefix + bytesOf(small, kImageJpeg)},
        {"BMP", "c.bmp", WithFileHeader(InfoHeader(11585, 11585) + std::string(1024, '\0')),
         "11585 x 11585 pixels", smallBmp},
        {"bare DIB", "d.bmp", InfoHeader(11585, 11585) + std::string(1024, '\0'), "11585 x 11585 pixels",
         smallBmp.substr(14)},
        {"TIFF", "e.tif", testenv::SharedStripsTiff(), "16384 x 8192 pixels", bytesOf(small, kImageTiff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = folder + "/" + c.name;
        ASSERT_TRUE(testenv::WriteFile(path, c.huge));
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_NE(doc.OpenFailure().find(std::string(c.declared) + ". Editing it would need about"),
                  std::string::npos)
            << doc.OpenFailure();
        EXPECT_NE(doc.OpenFailure().find("more than the 1024 MB"), std::string::npos) << doc.OpenFailure();
        std::string reason;
        EXPECT_FALSE(LoadPictureForEditing(path, kImageUnknown, reason));  // Mix and Add Photo
        EXPECT_NE(reason.find(c.declared), std::string::npos) << reason;
        EXPECT_TRUE(DecodePreview(path, QSize(180, 180)).isNull());

        ASSERT_TRUE(testenv::WriteFile(path, c.fine));
        CQivImagerDoc fine;
        EXPECT_TRUE(fine.OnOpenDocument(path)) << fine.OpenFailure();
        EXPECT_FALSE(DecodePreview(path, QSize(180, 180)).isNull());
    }
}

// The editor may take half the memory the machine has available: a 108-megapixel photo
// (about 1 GB to edit) is refused where 2 GB are available and taken where 24 GB are. When the
// system does not say, a fixed gigabyte.
TEST(PictureBudget, FollowsTheMemoryTheMachineHasAvailable) {
    RegisterImagerStrings();
    const std::string photo = JpegDeclaring(testenv::MakeTempFolder("budget") + "/large.jpg", 12000, 9000);
    const struct {
        uint64_t available;
        bool refused;
        const char* budget;
    } cases[] = {
        {2 * kGiB, true, "more than the 1024 MB"},
        {24 * kGiB, false, ""},
        {0, true, "more than the 1024 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        const AvailableMemoryStandIn available(c.available);
        CQivImagerDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(photo));  // its few bytes hold no picture either way
        const bool refusedForSize = doc.OpenFailure().find("12000 x 9000 pixels. Editing it would need about 1030 MB") !=
                                    std::string::npos;
        EXPECT_EQ(refusedForSize, c.refused) << doc.OpenFailure();
        EXPECT_NE(doc.OpenFailure().find(c.budget), std::string::npos) << doc.OpenFailure();
    }

    // Beyond the most pixels any picture may have, memory to spare changes nothing, and the
    // message says so.
    const AvailableMemoryStandIn plenty(256 * kGiB);
    CQivImagerDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(JpegDeclaring(photo, 65500, 2100)));
    EXPECT_NE(doc.OpenFailure().find("65500 x 2100 pixels, more than the 134 million pixels the "
                                     "editor can hold"),
              std::string::npos)
        << doc.OpenFailure();
}

}  // namespace
