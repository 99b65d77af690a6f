/*
 * Checks the BMP reader and writer through CRaster and CBmpImage. It covers saving and reloading
 * at 1, 4, 8 and 24 bits, OS/2 core headers, bare DIBs with no file header, top-down rows, 16- and
 * 32-bit bit fields, RLE4 and RLE8 runs, and version 4 and 5 info headers. Most cases describe a
 * file in a BmpSpec, turn it into bytes with BuildBmp, write them to a case path and load them
 * through LoadBmpBytes. The damaged-file cases call the codec's Decode on an opened stdio file
 * instead, so that each case's own LastError text can be compared.
 */
#include "editor/image/BmpImage.h"

#include <gtest/gtest.h>

#include "editor/image/ImageStdioFile.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// Loads bytes written to a file as a BMP; `image` gets the result or the error text.
bool LoadBmpBytes(const std::string& bytes, CRaster& image, const char* name = "case.bmp") {
    const std::string path = CasePath(name);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    return image.LoadFile(path, kImageBmp);
}

}  // namespace

TEST(BmpImage, RoundTripsEveryDepth) {
    for (int bits : {1, 4, 8, 24}) {
        // Width 13 leaves padding at every depth: a row takes 2 bytes at 1 bit, 7 at 4 bits, 13 at
        // 8 bits and 39 at 24 bits, and each is rounded up to a multiple of 4.
        auto source = bits == 24 ? MakeGradient(13, 7) : MakeIndexed(13, 7, bits);
        // The horizontal and vertical resolutions differ, so a swap of the two on save or load
        // would fail the checks below.
        source->SetHorizontalDpi(150);
        source->SetVerticalDpi(72);
        const std::string path = CasePath("round" + std::to_string(bits) + ".bmp");
        ASSERT_TRUE(source->SaveImageFile(path, kImageBmp)) << bits;
        const std::string bytes = testenv::ReadFile(path);
        ASSERT_EQ(bytes.substr(0, 2), "BM");
        // The file is the 14-byte file header followed by exactly the DIB the raster reports, with
        // no extra bytes.
        EXPECT_EQ(bytes.size(), 14 + source->DibSize()) << bits;

        CRaster loaded(path, kImageBmp);
        ASSERT_FALSE(loaded.IsEmpty()) << loaded.LastError();
        EXPECT_EQ(loaded.Type(), kImageBmp);
        EXPECT_EQ(loaded.BitCount(), bits);
        // A maximum difference of 0 means the round trip is lossless at every depth.
        EXPECT_EQ(MaxDifference(*source, loaded), 0) << bits;
        EXPECT_EQ(loaded.HorizontalDpi(), 150);
        EXPECT_EQ(loaded.VerticalDpi(), 72);
    }
}

TEST(BmpImage, ReadsCoreHeadersBareDibsAndTopDownRows) {
    // OS/2 core header, 1 bit, 3-byte palette entries: red and blue.
    BmpSpec core;
    // Header size 12 selects the core layout, whose palette entries are 3 bytes instead of 4.
    core.headerSize = 12;
    core.width = 2;
    core.height = 2;
    core.bits = 1;
    core.palette = Bytes({0, 0, 255, 255, 0, 0});
    core.pixels = Bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0});  // bottom row: pixel 0 set
    CRaster image;
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(core), image)) << image.LastError();
    // Rows are stored bottom-up and padded to 4 bytes, so the first group is image row 1. Its
    // pixel 0 has index 1, the second palette entry. The top row has index 0 at x 0 and index 1 at
    // x 1.
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 1), Bgr(255, 0, 0)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 0), Bgr(0, 0, 255)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(1, 0), Bgr(255, 0, 0)));

    // A bare DIB: no "BM", the pixels follow the palette.
    BmpSpec bare;
    bare.fileHeader = false;
    bare.width = 1;
    bare.height = 1;
    bare.bits = 8;
    // With no file header there is no pixel offset. colorsUsed of 2 makes the palette two 4-byte
    // entries, and the pixels start right after them.
    bare.colorsUsed = 2;
    bare.palette = Bytes({1, 2, 3, 0, 4, 5, 6, 0});
    bare.pixels = Bytes({1, 0, 0, 0});
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(bare), image)) << image.LastError();
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 0), Bgr(4, 5, 6)));

    // Top-down 24-bit: the first row in the file is the top row.
    BmpSpec topDown;
    topDown.width = 1;
    // A negative height marks top-down rows; the loaded picture still reports a positive height.
    topDown.height = -2;
    // One 24-bit pixel takes 3 bytes, plus 1 byte of padding per row.
    topDown.pixels = Bytes({1, 1, 1, 0, 2, 2, 2, 0});
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(topDown), image)) << image.LastError();
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.ReadPixel(0, 0).rgbBlue, 1);
    EXPECT_EQ(image.ReadPixel(0, 1).rgbBlue, 2);
}

TEST(BmpImage, WidensBitFieldsByEachMask) {
    BmpSpec plain;  // 16 bits without masks: 5-5-5
    plain.width = 2;
    plain.bits = 16;
    std::string px;
    Put16(px, 0x7C00);  // full red
    Put16(px, 0x001F);  // full blue
    plain.pixels = px;
    CRaster image;
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(plain), image)) << image.LastError();
    // The 16-bit file is widened to a 24-bit picture.
    EXPECT_EQ(image.BitCount(), 24);
    // Without masks, 16 bits are read as 5-5-5. The 5-bit red 31 is widened by a left shift of 3
    // to 248, so the low bits stay zero rather than reaching 255.
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 0), Bgr(0, 0, 248)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(1, 0), Bgr(248, 0, 0)));

    BmpSpec masked = plain;  // 5-6-5 from the file's masks
    masked.compression = BI_BITFIELDS;
    masked.masks.clear();
    // The masks are written as three little-endian 32-bit values in red, green, blue order.
    Put32(masked.masks, 0xF800);
    Put32(masked.masks, 0x07E0);
    Put32(masked.masks, 0x001F);
    masked.pixels.clear();
    Put16(masked.pixels, 0x07E0);  // full green
    Put16(masked.pixels, 0xF81F);  // red and blue
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(masked), image)) << image.LastError();
    // The 6-bit green 63 widens to 252, and the 5-bit red and blue 31 each widen to 248.
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(0, 0), Bgr(0, 252, 0)));
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(1, 0), Bgr(248, 0, 248)));

    BmpSpec wide;  // 32 bits loads as 24
    wide.width = 2;
    wide.bits = 32;
    wide.pixels = Bytes({10, 20, 30, 255, 40, 50, 60, 255});
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(wide), image)) << image.LastError();
    // The fourth byte of each 32-bit pixel is dropped.
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_TRUE(CRaster::ColorsEqual(image.ReadPixel(1, 0), Bgr(40, 50, 60)));
    // 32 bits with masks of its own: red, green, blue in the three high bytes.
    BmpSpec shifted = wide;
    shifted.compression = BI_BITFIELDS;
    Put32(shifted.masks, 0xFF000000);
    Put32(shifted.masks, 0x00FF0000);
    Put32(shifted.masks, 0x0000FF00);
    CRaster masked32;
    ASSERT_TRUE(LoadBmpBytes(BuildBmp(shifted), masked32)) << masked32.LastError();
    // Pixel 1 read little-endian is 0xFF3C3228. The masks take 0xFF as red, 0x3C (60) as green and
    // 0x32 (50) as blue.
    EXPECT_TRUE(CRaster::ColorsEqual(masked32.ReadPixel(1, 0), Bgr(50, 60, 255)));
    // Saved again it is a 24-bit BMP that loads the same.
    const std::string path = CasePath("from32.bmp");
    ASSERT_TRUE(image.SaveImageFile(path, kImageBmp));
    CRaster again(path, kImageBmp);
    EXPECT_EQ(MaxDifference(image, again), 0);
}

TEST(BmpImage, DecodesRunLengthRowsWithinTheImage) {
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
        std::string data;
        std::vector<std::vector<int>> rows;  // expected indices, top row first; -1 = untouched
    };
    const Case cases[] = {
        {"rle8 runs, absolute and delta",
         8,
         BI_RLE8,
         // bottom row: run of 2 x 5, absolute 3 pixels (7 8 9, padded); next row: delta (1,0)
         // then 1 x 4; end of bitmap.
         Bytes({2, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 1, 0, 1, 4, 0, 1}),
         {{-1, 4, -1, -1, -1}, {5, 5, 7, 8, 9}}},
        {"rle8 run past the row and the last row",
         8,
         BI_RLE8,
         Bytes({9, 3, 0, 0, 9, 6, 0, 0, 9, 7}),  // no end-of-bitmap: the data just stops
         {{6, 6, 6, 6, 6}, {3, 3, 3, 3, 3}}},
        {"rle4 runs and absolute",
         4,
         BI_RLE4,
         // bottom row: run of 3 alternating 1,2; absolute 3 pixels 3,4,5 (the last one falls
         // past the row and is dropped)
         Bytes({3, 0x12, 0, 3, 0x34, 0x50, 0, 1}),
         {{-1, -1, -1, -1, -1}, {1, 2, 1, 3, 4}}},
        {"cut short inside an absolute run",
         8,
         BI_RLE8,
         Bytes({0, 5, 1, 2}),
         {{-1, -1, -1, -1, -1}, {1, 2, -1, -1, -1}}},
    };
    for (const Case& c : cases) {
        BmpSpec recipe;
        recipe.width = 5;
        recipe.height = 2;
        recipe.bits = c.bits;
        recipe.compression = c.compression;
        // The palette has 2^bits all-zero 4-byte entries, so colours carry no meaning and the
        // checks compare indices only.
        recipe.palette = std::string((1u << c.bits) * 4, '\0');
        recipe.pixels = c.data;
        CRaster image;
        // Every case must load, including data that ends without an end-of-bitmap code or in the
        // middle of an absolute run.
        ASSERT_TRUE(LoadBmpBytes(BuildBmp(recipe), image)) << c.name << ": " << image.LastError();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int want = c.rows[y][x];
                // Pixels that the data never reaches read as the highest index of the depth: 0xFF
                // at 8 bits and 0x0F at 4 bits.
                const int untouched = c.bits == 8 ? 0xFF : 0x0F;
                EXPECT_EQ(image.ReadPixelIndex(x, y), want < 0 ? untouched : want)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(BmpImage, DamagedFilesFailWithText) {
    BmpSpec good;
    good.width = 4;
    good.height = 4;
    // Four 24-bit pixels fill 12 bytes, already a multiple of 4, so four rows are 48 bytes with no
    // padding.
    good.pixels = std::string(48, '\x10');
    const std::string file = BuildBmp(good);

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    BmpSpec huge = good;
    // 60000 x 60000 x 3 bytes is about 10.8 GB declared by a file of a few dozen bytes. The
    // expected text is the allocation failure, not a short read.
    huge.width = 60000;
    huge.height = 60000;
    BmpSpec tall = good;
    // INT32_MIN has no positive counterpart in 32 bits, so making this top-down height positive
    // would overflow.
    tall.height = INT32_MIN;
    BmpSpec oddDepth = good;
    oddDepth.bits = 7;
    BmpSpec rle24 = good;
    rle24.compression = BI_RLE8;
    BmpSpec jpegInBmp = good;
    jpegInBmp.bits = 8;
    jpegInBmp.compression = BI_JPEG;
    jpegInBmp.palette = std::string(1024, '\0');
    // Cutting at 30 bytes keeps the file header and only 16 bytes of the info header. The replace
    // overwrites the first byte of the info header's size field, giving a size that no supported
    // header has.
    const Case cases[] = {
        {"empty", "", "Not a BMP"},
        {"cut in the file header", file.substr(0, 10), "Not a BMP"},
        {"cut in the info header", file.substr(0, 30), "Error reading BMP info"},
        {"unknown header size", BuildBmp(good).replace(14, 1, "\x20"), "Error reading BMP info"},
        {"cut in the pixels", file.substr(0, file.size() - 5), "Error reading BMP data"},
        {"huge size from a tiny file", BuildBmp(huge), "Can't allocate memory"},
        // 2^31 rows declared, taller than any picture may be.
        {"height that cannot be negated", BuildBmp(tall), "The picture is too large to be opened"},
        {"unknown depth", BuildBmp(oddDepth), "Error reading BMP info"},
        {"24 bits with a run-length code", BuildBmp(rle24), "unknown compression"},
        {"palette with an embedded JPEG", BuildBmp(jpegInBmp), "compression type not supported"},
    };
    for (const Case& c : cases) {
        // A fresh codec per case, so LastError holds only that case's text.
        CBmpImage codec;
        const std::string path = CasePath("damaged.bmp");
        ASSERT_TRUE(testenv::WriteFile(path, c.bytes));
        CImageStdioFile in(path, "rb");
        EXPECT_FALSE(codec.Decode(in)) << c.name;
        EXPECT_EQ(codec.LastError(), c.error) << c.name;
    }
}

namespace {

// Stores the value little-endian into bytes that already exist; `at + 4` must not exceed the
// string's size.
void Set32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// A version 4 or 5 info header (108 or 124 bytes) as common tools write it.
std::string NewerHeader(uint32_t size, int32_t width, int32_t height, uint16_t bits,
                        uint32_t compression) {
    // Zero-filled, so every field not set below, such as the resolutions and colour counts, is
    // zero.
    std::string header(size, '\0');
    Set32(header, 0, size);
    Set32(header, 4, uint32_t(width));
    Set32(header, 8, uint32_t(height));
    // The plane count, which is 1.
    header[12] = 1;
    header[14] = char(bits);
    Set32(header, 16, compression);
    Set32(header, 40, 0x00FF0000);  // red, green, blue, alpha masks
    Set32(header, 44, 0x0000FF00);
    Set32(header, 48, 0x000000FF);
    Set32(header, 52, 0xFF000000);
    Set32(header, 56, 0x73524742);  // "sRGB"
    return header;
}

}  // namespace

TEST(BmpImage, ReadsVersionFourAndFiveHeaders) {
    // 24-bit, 2 x 2, bottom-up: blue, green / red, white.
    const std::string rows = std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8) +
                             std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);
    // 32-bit bit fields, 2 x 1: red, green.
    const std::string fields = std::string("\x00\x00\xFF\xFF\x00\xFF\x00\xFF", 8);
    struct Case {
        uint32_t headerSize;
        bool fileHeader;
        bool bitFields;
    };
    // Bit fields are tried only without a file header, so the reader must find the pixels right
    // after the info header on its own.
    for (const Case c : {Case{124, true, false}, Case{108, true, false}, Case{124, false, false},
                         Case{108, false, true}, Case{124, false, true}}) {
        const std::string dib = NewerHeader(c.headerSize, 2, c.bitFields ? 1 : 2, c.bitFields ? 32 : 24,
                                            c.bitFields ? BI_BITFIELDS : BI_RGB) +
                                (c.bitFields ? fields : rows);
        std::string bytes = dib;
        if (c.fileHeader) {
            std::string file(14, '\0');
            file[0] = 'B';
            file[1] = 'M';
            Set32(file, 2, uint32_t(14 + dib.size()));
            // Pixel data starts right after the info header, since these pictures have no palette.
            Set32(file, 10, 14 + c.headerSize);
            bytes = file + dib;
        }
        CRaster image;
        ASSERT_TRUE(LoadBmpBytes(bytes, image)) << c.headerSize << " " << image.LastError();
        const RGBQUAD first = image.ReadPixel(0, 0);
        const RGBQUAD second = image.ReadPixel(1, 0);
        EXPECT_EQ(first.rgbRed, 255) << c.headerSize;
        EXPECT_EQ(first.rgbBlue, 0) << c.headerSize;
        EXPECT_EQ(second.rgbGreen, 255) << c.headerSize;
        // In the bit-fields picture the second pixel is pure green; in the 24-bit one the top
        // row's second pixel is white.
        EXPECT_EQ(second.rgbRed, c.bitFields ? 0 : 255) << c.headerSize;
        if (!c.bitFields) {
            // Only the 24-bit cases have a second row. The row stored first is the bottom one, so
            // its blue pixel at x 0 is image row 1.
            EXPECT_EQ(image.ReadPixel(0, 1).rgbBlue, 255) << c.headerSize;
        }
    }
}
