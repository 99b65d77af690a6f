/*
 * Builds album fixtures for the player tests. An album is a map from stored name to bytes, and
 * pictures are drawn with Qt. The map becomes a ZIP archive, and a player program is made by
 * putting a package behind a pretend player, either through CAlbumPackage or byte by byte.
 * PlayableAlbum is the base that ToolbarAlbum extends. PlayerAlbumTest::AlbumProgram writes an
 * album with WriteAlbumArchive and wraps the archive as the single "$$$tmp" entry of a
 * CraftPackage package. SetUp installs a message-box answerer that records each box and TearDown
 * puts the previous one back, so subclasses must call both base methods.
 */
#include "tests/players/AlbumFixture.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <sys/stat.h>

#include "core/formats/AlbumPackage.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "players/PlayerStrings.h"
#include "tests/common/PretendProgram.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace playertest {
namespace {

// Gives the four bytes le::Write32 writes for value as a string; CraftPackage uses it for every
// offset, length and count field.
std::string U32(uint32_t value) {
    uint8_t field[4];
    le::Write32(field, value);
    // The explicit length of 4 keeps zero bytes that a C-string constructor would stop at.
    return std::string(reinterpret_cast<char*>(field), 4);
}

}  // namespace

AlbumFiles SampleAlbum() {
    // Page list and settings use CRLF line ends; the 5000-byte filler gives the sub-folder entry a
    // body of real size.
    return {{"userdata.dat", "page1.qiv\r\npage2.qiv\r\n"},
            {"selfexe.ini", "[attrib]\r\nlangid=0\r\n"},
            {"bkimage/flip/qiv111.ini", std::string(5000, 'f')}};
}

std::string Jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes into memory through QBuffer, so no file is written; if encoding fails the result is
    // empty.
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

std::string Bmp(int width, int height, unsigned rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    // Goes through BitmapToDib (BI_RGB, 24 bits) and SaveDibToPath, so the bytes are the suite's
    // own BMP writing, not Qt's BMP writer; the file is read back from a temp folder.
    const PackedDib dib = BitmapToDib(image, BI_RGB, 24);
    const std::string path = testenv::MakeTempFolder("bmp") + "/p.bmp";
    EXPECT_TRUE(SaveDibToPath(dib, path));
    return testenv::ReadFile(path);
}

AlbumFiles PlayableAlbum(const std::string& settings) {
    // The 994 x 624 body is drawn once, then stored under bkimage/bkbody1.bmp.
    const std::string body = Bmp(994, 624, 0xffffff);
    // Both settings files get the same text, and the two skin headers share a width of 1008 but
    // differ in height, 64 in bkimage and 36 in pocketreel.
    return {{"userdata.dat", "one.jpg\r\ntwo.jpg\r\n"},
            {"one.jpg", Jpeg(120, 90)},
            {"two.jpg", Jpeg(90, 120)},
            {"selfexe.ini", settings},
            {"miniexe.ini", settings},
            {"exe_inpg.jpg", Bmp(90, 622, 0x808080)},
            {"bkimage/bkbody1.bmp", body},
            {"bkimage/bkhead1_l.bmp", Bmp(1008, 64, 0x0000ff)},
            {"pocketreel/bkhead1_l.bmp", Bmp(1008, 36, 0x0000ff)}};
}

AlbumFiles ToolbarAlbum(const std::string& moreAttributes) {
    // moreAttributes lands inside [attrib] before [btnzel], so it must end in CRLF. The loop
    // writes 11 sections, 0 to 10, although btnnums says 10. Slot 3, for example, gives id=1803,
    // on=b3_on, off=b3; slot 7 alone gets id=0.
    std::string ini = "[attrib]\r\ninterval=1\r\n" + moreAttributes + "[btnzel]\r\nbtnnums=10\r\n";
    for (int slot = 0; slot <= 10; ++slot) {
        ini += "[btnnums" + std::to_string(slot) + "]\r\n";
        ini += "id=" + std::to_string(slot == 7 ? 0 : 1800 + slot) + "\r\n";
        ini += "on=b" + std::to_string(slot) + "_on\r\noff=b" + std::to_string(slot) + "\r\n";
    }
    // The toolbar ini becomes both selfexe.ini and miniexe.ini through PlayableAlbum.
    AlbumFiles album = PlayableAlbum(ini);
    for (int slot = 0; slot <= 10; ++slot) {
        const std::string name = "b" + std::to_string(slot);
        // Each slot gets an off and an on picture in both folders: 11 slots x 2 pictures x 2
        // folders = 44 bitmaps added to the album.
        for (const std::string folder : {"bkimage/", "pocketreel/"}) {
            album[folder + name + ".bmp"] = Bmp(20, 18, 0x336699);
            album[folder + name + "_on.bmp"] = Bmp(20, 18, 0x6699cc);
        }
    }
    return album;
}

bool WriteAlbumArchive(const std::string& path, const AlbumFiles& files) {
    int error = 0;
    // ZIP_TRUNCATE empties an existing archive at path, so repeated calls do not pile up entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, bytes] : files) {
        // With freep 0 libzip neither copies nor frees the buffer; it reads bytes at zip_close, so
        // files must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // On failure the caller still owns the source, so it is freed here (a null source is
            // allowed) and zip_discard drops the archive without writing.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // zip_close is where the data is written; any non-zero result counts as a failed write.
    return zip_close(archive) == 0;
}

std::string BuildAlbumProgram(const std::string& work, const std::vector<std::string>& sources) {
    // The pretend ELF player goes to work/player.bin, and the package is built behind a copy at
    // work/Photo_Album.exe.
    const std::string player = work + "/player.bin";
    EXPECT_TRUE(testenv::WriteFile(player, testenv::PretendElfProgram()));
    CAlbumPackage package;
    // Streaming source names the file whose AddFile failed; failures only mark the test and the
    // output path is returned anyway.
    for (const std::string& source : sources) EXPECT_TRUE(package.AddFile(source)) << source;
    const std::string output = work + "/Photo_Album.exe";
    EXPECT_EQ(package.Build(player, output), kAlbumPackageDone);
    return output;
}

std::string CraftPackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& behindPlayer) {
    // Layout: player bytes, behindPlayer, each entry's data in order, then one record per entry,
    // the entry count and kAlbumPackageMarker.
    std::string bytes = testenv::PretendElfProgram() + behindPlayer;
    std::string records;
    for (const auto& [name, data] : entries) {
        // Offset is bytes.size() before the data is appended, so it points at the entry's first
        // byte. For example, a player of P bytes and one 100-byte "$$$tmp" entry give the record
        // U32(P) U32(100) "$$$tmp" U32(6), then U32(1).
        records += U32(static_cast<uint32_t>(bytes.size())) + U32(static_cast<uint32_t>(data.size())) +
                   name + U32(static_cast<uint32_t>(name.size()));
        bytes += data;
    }
    bytes += records + U32(static_cast<uint32_t>(entries.size())) + kAlbumPackageMarker;
    EXPECT_TRUE(testenv::WriteFile(path, bytes));
    return path;
}

AlbumFiles FilesBelow(const std::string& folder) {
    AlbumFiles files;
    std::error_code error;
    // The error_code overloads stop the walk instead of throwing, so a missing folder yields an
    // empty map.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // symlink_status does not follow links, so only regular files are kept; keys use '/'
        // through generic_string.
        if (it->symlink_status().type() == fs::file_type::regular)
            files[fs::relative(it->path(), folder).generic_string()] =
                testenv::ReadFile(it->path().string());
    }
    return files;
}

void PlayerAlbumTest::SetUp() {
    // Player strings are registered first so boxes carry the player's texts.
    player::RegisterPlayerStrings();
    work = testenv::MakeTempFolder("album");
    folder = work + "/zeltmp00";
    // ASSERT fails the test if zeltmp00 already exists, so each test starts with an empty
    // extraction folder.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The answerer records each box as "caption|text" and answers IDOK; the answerer it replaces
    // is kept for TearDown.
    m_previous = zel::SetZelMessageBoxAnswerer(
        [this](const std::string& text, const std::string& caption, uint32_t) {
            boxes.push_back(caption + "|" + text);
            return IDOK;
        });
}

std::string PlayerAlbumTest::AlbumProgram(const AlbumFiles& album, const std::string& name) {
    // Every call reuses work/$$$tmp and, by default, work/Photo_Album.exe, overwriting the
    // previous album.
    const std::string archive = work + "/$$$tmp";
    EXPECT_TRUE(WriteAlbumArchive(archive, album));
    return CraftPackage(work + "/" + name, {{"$$$tmp", testenv::ReadFile(archive)}});
}

void PlayerAlbumTest::TearDown() { zel::SetZelMessageBoxAnswerer(m_previous); }

}  // namespace playertest
