/*
 * Tests how a raster image is stored to a paster file by CPasterStore and read back, and how
 * RegionToData and RegionFromData serialize regions. A file holds a 40-byte header, an info block
 * ending at offset 404, then the shape and selection regions (each a 4-byte length, then data),
 * then a 4-byte DIB length and the DIB itself. The tests check four things: a round trip that
 * keeps pixels, info and regions; the exact byte layout; that any truncated or patched file loads
 * as nothing; and that region data reaching far outside the picture is clipped to it.
 */
#include "editor/image/PasterStore.h"

#include <gtest/gtest.h>

#include <array>

#include "editor/image/RegionData.h"
#include "platform/ByteOrder.h"
#include "tests/editor/EditorTestImages.h"

using namespace edtest;

namespace {

// Created once per process and reused by every test; the files it holds are overwritten from test
// to test.
const std::string& Folder() {
    static const std::string folder = testenv::MakeTempFolder("program");
    return folder;
}

}  // namespace

TEST(PasterStore, RoundTripKeepsPixelsInfoAndRegions) {
    // An 8-bit indexed picture, which is why the loaded pixel offset below counts a 256-entry
    // palette.
    auto image = MakeIndexed(9, 7, 8);
    image->SetTransparentIndex(3);
    image->SetBackgroundColor(Bgr(1, 2, 3, 4));
    image->SetHorizontalDpi(300);
    image->Info().tiffCompression = 5;
    image->SetLastError("last words");
    const QRegion ellipse(QRect(1, 1, 6, 5), QRegion::Ellipse);
    image->SetSelection(ellipse, CRaster::RGN_COPY);
    image->CombineShape(QRegion(0, 0, 4, 7), CRaster::RGN_COPY);
    // Set before saving so the check after loading shows the cancel flag is not carried through
    // the file.
    image->SetCancel(true);

    CPasterStore store;
    const std::string path = CPasterStore::PasterPath(Folder());
    EXPECT_EQ(path, Folder() + "/qivpaster.dat");
    EXPECT_EQ(CPasterStore::BackPasterPath(Folder()), Folder() + "/qivbackpaster.dat");
    ASSERT_TRUE(store.Save(path, image.get()));

    auto loaded = store.Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(MaxDifference(*image, *loaded), 0);
    EXPECT_EQ(loaded->ReadPixelIndex(4, 4), image->ReadPixelIndex(4, 4));
    EXPECT_EQ(loaded->TransparentIndex(), 3);
    EXPECT_EQ(loaded->BackgroundColor().rgbReserved, 4);
    EXPECT_EQ(loaded->HorizontalDpi(), 300);
    // 300 dpi is about 11811 pixels per metre, so the header is derived from the dpi rather than
    // stored separately.
    EXPECT_EQ(loaded->Header().biXPelsPerMeter, 11811);
    EXPECT_EQ(loaded->Info().tiffCompression, 5);
    EXPECT_EQ(loaded->LastError(), "last words");
    EXPECT_FALSE(loaded->IsCancelled());
    ASSERT_NE(loaded->Selection(), nullptr);
    EXPECT_EQ(*loaded->Selection(), ellipse);
    EXPECT_EQ(loaded->Info().selectionBox.right, image->Info().selectionBox.right);
    ASSERT_NE(loaded->Shape(), nullptr);
    EXPECT_EQ(*loaded->Shape(), QRegion(0, 0, 4, 7));
    // The rows are found from the block, not from the writer's memory.
    EXPECT_EQ(loaded->PixelOffset(), 40u + 256 * 4);

    // Pasting it works like pasting the original.
    CRaster target(12, 12, 24, kImageUnknown);
    // Pasting the loaded copy proves it is a complete raster, not just one that compares equal.
    ASSERT_TRUE(target.PasteFloating(loaded.get()));
    EXPECT_TRUE(CRaster::ColorsEqual(target.ReadPixel(3, 3), image->ReadPixel(3, 3)));
}

TEST(PasterStore, FileLayout) {
    auto image = MakeGradient(5, 3);
    image->SetSelection(QRegion(1, 1, 2, 1), CRaster::RGN_COPY);
    CPasterStore store;
    const std::string path = CPasterStore::BackPasterPath(Folder());
    ASSERT_TRUE(store.Save(path, image.get()));
    const std::string bytes = testenv::ReadFile(path);
    // A 32-byte region header plus one 16-byte rectangle.
    const size_t regionSize = 32 + 16;
    // The 5-pixel 24-bit rows are 15 bytes, padded to 16, giving three rows of 16 bytes after the
    // 40-byte DIB header.
    ASSERT_EQ(bytes.size(), 404 + 4 + 4 + regionSize + 4 + 40 + 16 * 3);
    const auto at = [&](size_t offset) {
        return le::Read32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
    };
    EXPECT_EQ(at(0), 40u);                  // header
    EXPECT_EQ(at(40), image->RowLength());  // info block: row length
    EXPECT_EQ(at(44), 0u);                  // pointer fields are not stored
    EXPECT_EQ(at(48), 0u);
    // The quality byte shares a 32-bit word with other fields, so only the low byte is compared.
    EXPECT_EQ(at(40 + 292) & 0xFF, 100u);       // quality
    EXPECT_EQ(at(404), 0u);                     // no shape region
    EXPECT_EQ(at(408), regionSize);             // selection region
    EXPECT_EQ(at(412 + 8), 1u);                 // one rectangle
    // 40 bytes of DIB header plus 48 bytes of pixel rows.
    EXPECT_EQ(at(412 + regionSize), 40u + 48);  // DIB block length

    auto noRegions = MakeGradient(5, 3);
    ASSERT_TRUE(store.Save(path, noRegions.get()));
    // With both regions absent, each region length is just a 4-byte zero.
    EXPECT_EQ(testenv::ReadFile(path).size(), 404u + 4 + 4 + 4 + 40 + ((15 + 3) / 4) * 4 * 3);
    EXPECT_FALSE(store.Save(path, nullptr));
}

TEST(PasterStore, ShortOrCraftedFilesGiveNoImage) {
    auto image = MakeIndexed(6, 4, 4);
    image->SetSelection(QRegion(0, 0, 3, 3), CRaster::RGN_COPY);
    CPasterStore store;
    const std::string path = Folder() + "/crafted.dat";
    ASSERT_TRUE(store.Save(path, image.get()));
    const std::string whole = testenv::ReadFile(path);

    // Every proper prefix is tried, so a cut in any field or in the pixel data must load as
    // nullptr.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        ASSERT_TRUE(testenv::WriteFile(path, whole.substr(0, cut)));
        EXPECT_EQ(store.Load(path), nullptr) << "cut at " << cut;
    }
    const auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = whole;
        uint8_t raw[4];
        le::Write32(raw, value);
        bytes.replace(offset, 4, reinterpret_cast<char*>(raw), 4);
        return bytes;
    };
    const size_t selectionLength = 408;
    // The DIB length field follows the selection data, whose size is read from the length stored
    // at offset 408.
    const size_t dibLength = 412 + le::Read32(reinterpret_cast<const uint8_t*>(whole.data()) + 408);
    const size_t dibStart = dibLength + 4;
    // Each case changes one field, so a failure points at the single check that let a bad file
    // through.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"DIB length 0", patched(dibLength, 0)},
        {"DIB length past the end", patched(dibLength, 0xFFFFFFF0)},
        {"region length past the end", patched(selectionLength, 0x7FFFFFFF)},
        {"region with too many rectangles", patched(412 + 8, 1000)},
        {"region header of another kind", patched(412, 16)},
        {"DIB header with a huge width", patched(dibStart + 4, 0x7FFFFFFF)},
        {"DIB header with a depth of 0", patched(dibStart + 12, 0x00000001)},
        {"DIB header with a negative height", patched(dibStart + 8, 0xFFFFFFFC)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testenv::WriteFile(path, c.bytes));
        EXPECT_EQ(store.Load(path), nullptr) << c.name;
    }
    EXPECT_EQ(store.Load(Folder() + "/absent.dat"), nullptr);
}

TEST(PasterStore, RegionDataRoundTrip) {
    const QRegion region =
        QRegion(0, 0, 10, 2).united(QRegion(3, 2, 4, 8)).subtracted(QRegion(4, 4, 1, 1));
    const std::vector<uint8_t> data = RegionToData(region);
    const auto back = RegionFromData(data.data(), data.size(), QRect(0, 0, 20, 20));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, region);
    // 31 bytes is shorter than the 32-byte region header, so no region is produced.
    EXPECT_FALSE(RegionFromData(data.data(), 31, QRect(0, 0, 20, 20)).has_value());
    // Only the part inside the bounds is kept.
    EXPECT_EQ(*RegionFromData(data.data(), data.size(), QRect(0, 0, 5, 3)),
              QRegion(0, 0, 5, 2).united(QRegion(3, 2, 2, 1)));
}

// Outlines and the selection box from a file reach to the ends of the int range: they are cut
// to the picture before any edge is summed.
TEST(PasterStore, OutlinesOffThePictureAreCutToIt) {
    auto image = MakeIndexed(9, 7, 8);
    image->SetSelection(QRegion(1, 1, 1, 1).united(QRegion(5, 4, 2, 2)), CRaster::RGN_COPY);
    CPasterStore store;
    const std::string path = Folder() + "/far.dat";
    ASSERT_TRUE(store.Save(path, image.get()));
    std::string bytes = testenv::ReadFile(path);
    const auto put = [&](size_t offset, int32_t value) {
        uint8_t raw[4];
        le::WriteS32(raw, value);
        bytes.replace(offset, 4, reinterpret_cast<char*>(raw), 4);
    };
    // Two rectangles: the first starts at 412 + 32 = 444 and the second at 444 + 16 = 460.
    ASSERT_EQ(le::Read32(reinterpret_cast<const uint8_t*>(bytes.data()) + 412 + 8), 2u);
    put(444, -2000000000);      // first rectangle's left
    put(460 + 8, 0x7FFFFFFF);   // second rectangle's right
    put(460 + 12, 0x7FFFFFFF);  // and bottom
    // Offset 356 lies inside the info block; the selection box's right edge is read from there.
    put(356 + 8, 0x7FFFFFFF);   // the stored selection box's right
    ASSERT_TRUE(testenv::WriteFile(path, bytes));
    auto loaded = store.Load(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->Selection(), nullptr);
    // The first rectangle's left is clipped to 0, and the second's right and bottom to 9 and 7,
    // giving a 9 by 6 box from (0,1).
    EXPECT_EQ(loaded->Selection()->boundingRect(), QRect(0, 1, 9, 6));
    const RECT box = loaded->Info().selectionBox;
    EXPECT_EQ((std::array{box.left, box.top, box.right, box.bottom}), (std::array<LONG, 4>{0, 1, 9, 7}));
    // Moving the selection must not overflow on the clipped edges; it keeps the 9 by 6 size.
    loaded->MoveSelectionTo(2, 2);
    EXPECT_EQ(loaded->Selection()->boundingRect(), QRect(2, 2, 9, 6));
}
