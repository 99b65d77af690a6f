// Every reader of outside files in core, fed damaged copies of valid files: each must answer
// (a picture, a refusal, whatever it makes of the rest) without a crash, a hang or a read
// outside its buffers. The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <QImage>

#include "core/files/MessageSink.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumPasswordFile.h"
#include "core/formats/PageList.h"
#include "core/formats/ZipReader.h"
#include "core/formats/ZipWriter.h"
#include "core/image/ExifReader.h"
#include "core/image/GifAnimator.h"
#include "core/image/GifDecoder.h"
#include "core/image/JpegFile.h"
#include "core/image/PackedDibFile.h"
#include "core/image/PhotoDescription.h"
#include "core/image/TiffFile.h"
#include "tests/common/FileMutator.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"
#include "tests/core/GifFixture.h"
#include "tests/core/JpegFixtures.h"
#include "tests/core/TiffFixtures.h"

namespace {

using testenv::FuzzReader;

// The damaged bytes as a file of the given name in a folder of the test's own.
class CaseFile {
public:
    // Each CaseFile gets its own new temp folder, so two case files in one test never overwrite
    // each other.
    explicit CaseFile(const std::string& name)
        : m_path(testenv::MakeTempFolder("fuzz") + "/" + name) {}
    // Writes the damaged bytes over the file each time. A failed write is reported, and the path
    // is returned so the call can be passed straight to a reader.
    const std::string& Write(const std::string& bytes) const {
        EXPECT_TRUE(testenv::WriteFile(m_path, bytes));
        return m_path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The 0xE1 segment is the APP1 marker carrying Exif. With a thumbnail inside, damage can reach
// both the Exif parser and the thumbnail reader.
std::string JpegWithExif() {
    jpegfixture::Options options;
    options.width = 24;
    options.height = 16;
    options.segments.push_back({0xE1, jpegfixture::ExifWithThumbnail(std::string(40, 'T'))});
    return jpegfixture::MakeJpeg(options);
}

// The grey seed has one component and the other has four, so damage also reaches the decoder's
// paths for those component counts, beside the Exif seed.
std::vector<std::string> JpegSeeds() {
    jpegfixture::Options grey;
    grey.width = 16;
    grey.height = 16;
    grey.components = 1;
    jpegfixture::Options cmyk = grey;
    cmyk.components = 4;
    return {JpegWithExif(), jpegfixture::MakeJpeg(grey), jpegfixture::MakeJpeg(cmyk)};
}

}  // namespace

TEST(ReaderFuzz, Jpeg) {
    const CaseFile file("photo.jpg");
    const CaseFile rotated("rotated.jpg");
    FuzzReader("jpeg", JpegSeeds(), 400, [&](const std::string& bytes) {
        CCollectingSink sink;
        UINT w = 0, h = 0;
        const std::string& path = file.Write(bytes);
        // The damaged picture may be refused. Only a picture that is returned must have a nonzero
        // area.
        if (RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink)) {
            EXPECT_GT(w * h, 0u);
        }
        ReadJpegThumbnailRgb(path, w, h, 8, 8, sink);
        ReadJpegSize(path, w, h, sink);
        // The rotation writes to its own file, so the next damaged copy is not mixed with the
        // previous output.
        RotateJpegLossless(path, 90, rotated.Path());
    });
}

TEST(ReaderFuzz, Exif) {
    std::vector<std::string> seeds = JpegSeeds();
    // Only the seed with Exif is kept. The Exif reader works on the bytes in memory, with no file.
    seeds.resize(1);
    FuzzReader("exif", seeds, 2000, [](const std::string& bytes) {
        CExifReader reader;
        reader.DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    });
}

// Four header layouts from the BMP fixture give separate seeds, all 7 by 5 pixels.
TEST(ReaderFuzz, Bmp) {
    std::vector<std::string> seeds;
    for (const bmpfixture::Layout layout :
         {bmpfixture::Layout{40, 24}, bmpfixture::Layout{40, 8},
          bmpfixture::Layout{108, 16, false, true}, bmpfixture::Layout{12, 4, true}}) {
        seeds.push_back(bmpfixture::MakeBmp(layout, 7, 5));
    }
    const CaseFile file("picture.bmp");
    // The same damaged bytes go to both the in-memory DIB reader and the file reader.
    FuzzReader("bmp", seeds, 500, [&](const std::string& bytes) {
        const PackedDib dib =
            ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        UINT w = 0, h = 0;
        ReadBmpToRgb(file.Write(bytes), w, h);
        (void)dib;
    });
}

TEST(ReaderFuzz, Tiff) {
    const CaseFile seed("seed.tif");
    ASSERT_TRUE(tifffixture::WriteRgbTiff(seed.Path(), 9, 7));
    // The plain seed must be read before the strip version is written over the same file.
    const std::string plain = testenv::ReadFile(seed.Path());
    ASSERT_TRUE(tifffixture::WriteRgbTiffRows(seed.Path(), 9, 7, 2, [](int y, unsigned char* row) {
        // 27 bytes per row are 9 pixels of 3 bytes each. The x * y pattern varies the data from
        // row to row.
        for (int x = 0; x < 27; ++x) row[x] = static_cast<unsigned char>(x * y);
    }));
    const std::string strips = testenv::ReadFile(seed.Path());
    const CaseFile file("picture.tif");
    FuzzReader("tiff", {plain, strips}, 1000, [&](const std::string& bytes) {
        TiffRaster raster;
        const std::string& path = file.Write(bytes);
        ReadTiffRaster(path, raster, true);
        std::string text;
        GetTiffInfoText(path, text);
    });
}

TEST(ReaderFuzz, Gif) {
    using namespace giffixture;
    const std::vector<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                       qRgb(9, 9, 9)};
    // A frame that uses disposal 2 and transparency, and an interlaced frame, bring those decoding
    // paths into the seed.
    Frame patch = Solid(1, 1, 2, 2, 2);
    patch.disposal = 2;
    patch.transparent = true;
    Frame interlaced = Solid(0, 0, 4, 5, 1);
    interlaced.interlaced = true;
    const std::vector<std::string> seeds = {
        MakeGif(4, 5, colours, {Solid(0, 0, 4, 5, 0), patch, interlaced}),
        MakeGif(3, 3, colours, {Solid(0, 0, 3, 3, 3)})};
    FuzzReader("gif", seeds, 1000, [](const std::string& bytes) {
        CGifDecoder decoder;
        if (!decoder.LoadBytes(bytes))
            return;
        CGifAnimator animator(decoder, qRgb(1, 2, 3));
        // Six steps are more than the three frames of the larger seed, so the animator also steps
        // past its last frame.
        for (int step = 0; step < 6; ++step) animator.Step(decoder, false);
    });
}

TEST(ReaderFuzz, DescriptionTrailer) {
    const CaseFile seed("seed.jpg");
    ASSERT_TRUE(testenv::WriteFile(seed.Path(), jpegfixture::MakeJpeg({})));
    ASSERT_TRUE(WritePhotoDescription(seed.Path(), "On the beach at Porto, summer"));
    const std::string described = testenv::ReadFile(seed.Path());
    const CaseFile file("photo.jpg");
    // The trailer sits at the end: damage there is what counts, so cut the photo short.
    const std::string tail = described.substr(described.size() - 200);
    FuzzReader("description", {described, tail}, 1000, [&](const std::string& bytes) {
        std::string text;
        ReadPhotoDescription(file.Write(bytes), text);
    });
}

TEST(ReaderFuzz, Zip) {
    const CaseFile seed("seed.zip");
    CZipWriter writer;
    ASSERT_TRUE(writer.Create(seed.Path()));
    // 300 repeated bytes give the first entry compressible content. The second entry is added with
    // a last argument of 0.
    ASSERT_TRUE(writer.AddBuffer(std::string(300, 'a') + "page text", "album/page1.x9k"));
    ASSERT_TRUE(writer.AddBuffer("stored as it is", "album/notes.txt", 0));
    ASSERT_TRUE(writer.Close());
    const std::string archive = testenv::ReadFile(seed.Path());
    const CaseFile file("album.zip");
    FuzzReader("zip", {archive}, 1500, [&](const std::string& bytes) {
        CZipReader reader;
        if (!reader.Open(file.Write(bytes)))
            return;
        const std::string target = testenv::MakeTempFolder("unzip");
        // At most eight entries are read, whatever count the damaged directory claims.
        for (int64_t i = 0; i < std::min<int64_t>(reader.EntryCount(), 8); ++i) {
            std::string content;
            reader.ReadEntry(i, content, 1 << 20);
            reader.EntryName(i);
        }
        // Each damaged archive extracts into a new folder, so files left by an earlier one cannot
        // affect it.
        reader.ExtractAll(target);
    });
}

TEST(ReaderFuzz, AlbumPackage) {
    const std::string folder = testenv::MakeTempFolder("package");
    ASSERT_TRUE(testenv::WriteFile(folder + "/player", std::string(64, 'P')));
    ASSERT_TRUE(testenv::WriteFile(folder + "/page1.x9k", std::string(100, '1')));
    ASSERT_TRUE(testenv::WriteFile(folder + "/music.mp3", std::string(50, 'm')));
    CAlbumPackage writer;
    ASSERT_TRUE(writer.AddFile(folder + "/page1.x9k"));
    ASSERT_TRUE(writer.AddFile(folder + "/music.mp3"));
    // The package is built from a player stub and two files, and must report kAlbumPackageDone
    // before it can serve as a seed.
    ASSERT_EQ(writer.Build(folder + "/player", folder + "/album.exe"), kAlbumPackageDone);
    const std::string package = testenv::ReadFile(folder + "/album.exe");
    const CaseFile file("album.exe");
    FuzzReader("album package", {package}, 1500, [&](const std::string& bytes) {
        CAlbumPackage reader;
        const std::string& path = file.Write(bytes);
        if (reader.ReadDirectory(path) != kAlbumPackageDone)
            return;
        const std::string target = testenv::MakeTempFolder("unpack");
        // At most four entries are extracted, whatever count the damaged directory gives.
        for (int i = 0; i < std::min(reader.Count(), 4); ++i)
            reader.ExtractEntryFrom(path, i, target);
    });
}

TEST(ReaderFuzz, PasswordFile) {
    const CaseFile seed("seed.pwd");
    ASSERT_TRUE(WriteAlbumPasswordRecord(seed.Path(), "secret", "Holiday album, 2024"));
    const CaseFile file("qiv_pwd");
    FuzzReader(
        "password file", {testenv::ReadFile(seed.Path())}, 1500, [&](const std::string& bytes) {
            const std::string& path = file.Write(bytes);
            CheckAlbumPassword(path, "secret");
            // Even from a damaged file, the description read back must stay within
            // kAlbumDescriptionMaxLength.
            EXPECT_LE(ReadPasswordDescription(path).size(), size_t(kAlbumDescriptionMaxLength));
        });
}

TEST(ReaderFuzz, PageList) {
    const CaseFile seed("seed.lst");
    ASSERT_TRUE(WritePageList(seed.Path(), {"page1.x9k", "page2.x9k", "page10.x9k"}));
    const CaseFile file("pages.lst");
    FuzzReader("page list", {testenv::ReadFile(seed.Path())}, 1500,
               [&](const std::string& bytes) { ReadPageList(file.Write(bytes)); });
}
