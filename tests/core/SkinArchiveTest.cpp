/*
 * Tests CSkinArchive, which opens the skin archive stored under kArchiveName in a program folder
 * and finds entries by name whatever their case or separator. ExtractSkinImage copies an entry
 * into the qivbktmp scratch folder and answers its path, or an empty string. LoadSkinImage and
 * LoadSkinDib decode an entry. ReadSkinEntry and ReadStoredEntry give an entry's bytes, with and
 * without the dresser's changes. Each test opens the archive with OpenSkinArchive, or takes over
 * one already open, before asking for entries.
 */
#include "core/formats/SkinArchive.h"

#include "core/files/MessageSink.h"
#include "core/formats/ZipWriter.h"
#include "core/image/PackedDib.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Encodes a solid blue PNG in memory. Tests store it under .bmp names, so a picture that still
// decodes shows the loaders do not go by the extension alone.
std::string PngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A program folder holding a skin archive with the given entries.
std::string MakeProgramFolder(const std::map<std::string, std::string>& entries) {
    const std::string folder = testenv::MakeTempFolder("prog");
    CZipWriter writer;
    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
    // returning void. Entries are stored at level 0 under their forward-slash names.
    EXPECT_TRUE(writer.Create(folder + "/" + CSkinArchive::kArchiveName));
    for (const auto& [name, bytes] : entries) EXPECT_TRUE(writer.AddBuffer(bytes, name, 0));
    EXPECT_TRUE(writer.Close());
    return folder;
}

// An archive from elsewhere may hold names our writer refuses to store.
std::string MakeHostileProgramFolder(const std::vector<std::string>& names) {
    const std::string folder = testenv::MakeTempFolder("hostile");
    int error = 0;
    zip_t* archive = zip_open((folder + "/" + CSkinArchive::kArchiveName).c_str(), ZIP_CREATE, &error);
    for (const std::string& name : names) {
        // Each entry holds the single byte "x", under its name exactly as given, .. steps
        // included.
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, "x", 1, 0), ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    return folder;
}

}  // namespace

TEST(SkinArchive, FindsEntriesWhateverTheCaseAndSeparator) {
    const std::string folder =
        MakeProgramFolder({{"bkimage/bkbody1.bmp", "body"}, {"backpg/Snowy Day.jpg", "back"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());

    const std::string body = skins.ExtractSkinImage("bkimage\\bkbody1.bmp");
    // The copy lands under qivbktmp in the program folder, with the requested backslashes turned
    // into folder separators.
    EXPECT_EQ(body, folder + "/qivbktmp/bkimage/bkbody1.bmp");
    EXPECT_EQ(testenv::ReadFile(body), "body");
    // A forward-slash spelling finds the same entry and answers the same path.
    EXPECT_EQ(skins.ExtractSkinImage("bkimage/bkbody1.bmp"), body);

    // The copy goes to the spelling the caller asked for.
    const std::string back = skins.ExtractSkinImage("BackPg\\snowy day.JPG");
    EXPECT_EQ(back, folder + "/qivbktmp/BackPg/snowy day.JPG");
    EXPECT_EQ(testenv::ReadFile(back), "back");
    // A name the archive lacks gives an empty path, not an error.
    EXPECT_EQ(skins.ExtractSkinImage("backpg\\Rainy Day.jpg"), "");
}

TEST(SkinArchive, MissingOrDamagedArchiveGivesEmptyAnswers) {
    const std::string missing = testenv::MakeTempFolder("none");
    const std::string damaged = testenv::MakeTempFolder("bad");
    testenv::WriteFile(damaged + "/bkimage2.dat", "PK\x03\x04 not really a zip");
    for (const std::string& folder : {missing, damaged}) {
        CSkinArchive skins(folder);
        EXPECT_FALSE(skins.OpenSkinArchive());
        EXPECT_EQ(skins.ExtractSkinImage("bkimage\\bkbody1.bmp"), "");
        EXPECT_TRUE(skins.LoadSkinImage("bkimage\\bkbody1.bmp").isNull());
    }
}

TEST(SkinArchive, NamesThatWouldLeaveTheScratchFolderAreRefused) {
    const std::string folder = MakeHostileProgramFolder({"../escape.txt", "a/../b.txt"});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    // Both names are present in the archive, and both hold .. steps; each is refused with an empty
    // answer.
    EXPECT_EQ(skins.ExtractSkinImage("../escape.txt"), "");
    // This is the backslash spelling of the stored a/../b.txt.
    EXPECT_EQ(skins.ExtractSkinImage("a\\..\\b.txt"), "");
    EXPECT_FALSE(fs::exists(folder + "/escape.txt"));
}

TEST(SkinArchive, FailedExtractionStillAnswersAnEarlierCopy) {
    const std::string text = "[SETTING]\r\nTOTAL=10\r\n";
    const std::string folder = MakeProgramFolder({{"flip/qiv001.ini", text}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    const std::string first = skins.ExtractSkinImage("flip\\qiv001.ini");
    ASSERT_EQ(testenv::ReadFile(first), text);

    // The same entry damaged in place: its bytes no longer match their checksum.
    std::string archive = testenv::ReadFile(folder + "/bkimage2.dat");
    // The entry was stored at level 0, so its text sits verbatim in the archive file and can be
    // found and altered.
    const size_t at = archive.find("TOTAL=10");
    ASSERT_NE(at, std::string::npos);
    archive[at] = 'X';
    ASSERT_TRUE(testenv::WriteFile(folder + "/bkimage2.dat", archive));
    // Reopening reads the altered file.
    ASSERT_TRUE(skins.OpenSkinArchive());
    EXPECT_EQ(skins.ExtractSkinImage("FLIP\\qiv001.ini"), "") << "no earlier copy of this spelling";
    // The copy already made under this exact spelling is still answered, with its bytes untouched.
    EXPECT_EQ(skins.ExtractSkinImage("flip\\qiv001.ini"), first);
    EXPECT_EQ(testenv::ReadFile(first), text);
}

TEST(SkinArchive, AnExtractedCopyIsKeptOnlyWhileItStillMatches) {
    const std::string folder = MakeProgramFolder({{"bksound/b.wav", "wave"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    const std::string copy = skins.ExtractSkinImage("bksound\\b.wav");
    ASSERT_EQ(testenv::ReadFile(copy), "wave");

    // Changed in place to bytes of the same length: the archive's bytes come back.
    ASSERT_TRUE(testenv::WriteFile(copy, "WAVE"));
    EXPECT_EQ(skins.ExtractSkinImage("bksound\\b.wav"), copy);
    EXPECT_EQ(testenv::ReadFile(copy), "wave");

    // A link in the copy's place, even to the right bytes, is replaced and its target left alone.
    const std::string outside = testenv::MakeTempFolder("outside") + "/b.wav";
    ASSERT_TRUE(testenv::WriteFile(outside, "wave"));
    fs::remove(copy);
    fs::create_symlink(outside, copy);
    EXPECT_EQ(skins.ExtractSkinImage("bksound\\b.wav"), copy);
    EXPECT_FALSE(fs::is_symlink(copy));
    EXPECT_EQ(testenv::ReadFile(copy), "wave");
    EXPECT_EQ(testenv::ReadFile(outside), "wave");
}

TEST(SkinArchive, LoadSkinImageLoadsAndDeletesTheCopy) {
    const std::string folder = MakeProgramFolder({{"bkimage/list_f5.bmp", PngBytes(16, 16)}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    const QImage image = skins.LoadSkinImage("bkimage\\LIST_F5.bmp");
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_FALSE(fs::exists(folder + "/qivbktmp/bkimage/LIST_F5.bmp"));
    // The two extra arguments set the size of the result: 32 by 8 here, from a 16 by 16 picture.
    EXPECT_EQ(skins.LoadSkinImage("bkimage\\list_f5.bmp", 32, 8).size(), QSize(32, 8));
}

TEST(SkinArchive, BmpPicturesLoadUprightWithTheirColours) {
    // Each pixel of its own colour, so that a picture turned over or mirrored shows.
    QImage picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) picture.setPixel(x, y, qRgb(40 * x, 80 * y, 7));
    // Saves the same picture as BMP from two pixel formats, so both kinds of bitmap Qt writes from
    // them are read.
    const auto saved = [&picture](QImage::Format format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.convertToFormat(format).save(&buffer, "BMP");
        return bytes.toStdString();
    };
    const std::string folder = MakeProgramFolder(
        {{"bkimage/plain.bmp", saved(QImage::Format_RGB888)}, {"bkimage/alpha.bmp", saved(QImage::Format_ARGB32)}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    for (const char* name : {"bkimage\\plain.bmp", "bkimage\\alpha.bmp"}) {
        const QImage image = skins.LoadSkinImage(name);
        ASSERT_EQ(image.size(), picture.size()) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(QColor(image.pixel(x, y)), QColor(picture.pixel(x, y))) << name << " " << x << "," << y;
    }
}

TEST(SkinArchive, LoadSkinDibKeepsTheCopyOnlyWhenAsked) {
    QImage picture(6, 4, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    const std::string folder = MakeProgramFolder({{"bkimage/Options.bmp", bmp.toStdString()},
                                                  {"bkimage/broken.bmp", "BA not a bitmap"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    CCollectingSink sink;
    const PackedDib kept = skins.LoadSkinDib("bkimage\\Options.bmp", false, sink);
    ASSERT_TRUE(kept);
    EXPECT_EQ(GetDibWidth(kept), 6);
    EXPECT_EQ(GetDibHeight(kept), 4);
    EXPECT_TRUE(fs::exists(folder + "/qivbktmp/bkimage/Options.bmp"));
    EXPECT_TRUE(skins.LoadSkinDib("bkimage/options.bmp", true, sink));
    EXPECT_FALSE(fs::exists(folder + "/qivbktmp/bkimage/options.bmp"));
    EXPECT_TRUE(sink.Messages().empty());
    // A missing entry gives a null result and adds no message to the sink.
    EXPECT_FALSE(skins.LoadSkinDib("bkimage/missing.bmp", true, sink));
    EXPECT_TRUE(sink.Messages().empty()) << "a missing entry is no error to show";
    // A present entry that does not decode adds exactly one message.
    EXPECT_FALSE(skins.LoadSkinDib("bkimage/broken.bmp", true, sink));
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST(SkinArchive, ThreadsExtractAndLoadAtOnce) {
    const std::string png = PngBytes(8, 8);
    const std::string folder = MakeProgramFolder({{"bkimage/a.bmp", png}, {"bksound/b.wav", "wave"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    // Four threads each make 50 rounds of loading and extracting on one CSkinArchive and one
    // scratch folder. Any null picture or wrong bytes counts as a failure.
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (skins.LoadSkinImage("bkimage/a.bmp").isNull()) ++failures;
                if (testenv::ReadFile(skins.ExtractSkinImage("bksound\\b.wav")) != "wave") ++failures;
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(SkinArchive, DeleteSkinTempRemovesTheScratchFolderOnly) {
    const std::string folder = MakeProgramFolder({{"bkimage/a.bmp", "a"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    ASSERT_FALSE(skins.ExtractSkinImage("bkimage/a.bmp").empty());
    // Only qivbktmp and what was extracted into it go; the archive stays beside it.
    EXPECT_TRUE(skins.DeleteSkinTemp());
    EXPECT_FALSE(fs::exists(folder + "/qivbktmp"));
    EXPECT_TRUE(fs::exists(folder + "/bkimage2.dat"));
    // Entries come back on the next request.
    EXPECT_FALSE(skins.ExtractSkinImage("bkimage/a.bmp").empty());
}

TEST(SkinArchive, AnEntryIsNotGivenTheMemoryItsHeaderClaimsBeforeItsBytesArrive) {
    // A damaged archive claims 60 MiB for an entry of a few hundred bytes: reading it fails
    // without ever holding the claimed size.
    const std::string folder = MakeProgramFolder({{"bksound/click.wav", std::string(300, 'w')}});
    const std::string path = folder + "/" + CSkinArchive::kArchiveName;
    std::string zip = testenv::ReadFile(path);
    const auto claim = [&zip](size_t at) {
        // 60 << 20 is 62914560 bytes. The loop writes it little-endian, one byte at a time.
        const uint32_t size = 60u << 20;
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    claim(22);                                        // the local header's uncompressed size
    // The central directory record begins with PK\x01\x02, and its uncompressed size sits 24 bytes
    // past that.
    claim(zip.find(std::string("PK\x01\x02", 4)) + 24);  // the central directory's
    ASSERT_TRUE(testenv::WriteFile(path, zip));

    CSkinArchive skin(folder);
    ASSERT_TRUE(skin.OpenSkinArchive());
    std::string bytes;
    EXPECT_FALSE(skin.ReadSkinEntry("bksound/click.wav", bytes));
    // A capacity below 1 MiB shows the buffer was never reserved at the claimed 60 MiB.
    EXPECT_LT(bytes.capacity(), 1u << 20);
    EXPECT_EQ(skin.ExtractSkinImage("bksound/click.wav"), "");
}

// Entries are unpacked outside the archive's lock, by our own code: stored and deflated entries
// come back whole, and damaged data of either kind is refused, not answered.
TEST(SkinArchive, ReadSkinEntryUnpacksStoredAndDeflatedEntriesAndRefusesDamagedOnes) {
    std::string text;
    // The text has 20000 lines drawn from 97 numbers, so it is long and repetitive enough for
    // deflate to have real work.
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 97) + "\n";
    struct Case {
        int level;
        bool damage;
    };
    // Level 0 stores the entry and level 9 deflates it; each is tried whole and damaged.
    for (const Case c : {Case{0, false}, Case{9, false}, Case{0, true}, Case{9, true}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.damage ? " damaged" : " whole"));
        const std::string folder = testenv::MakeTempFolder("unpack");
        const std::string path = folder + "/" + CSkinArchive::kArchiveName;
        CZipWriter writer;
        ASSERT_TRUE(writer.Create(path));
        ASSERT_TRUE(writer.AddBuffer(text, "bkimage/a.txt", c.level));
        ASSERT_TRUE(writer.Close());
        if (c.damage) {
            std::string zip = testenv::ReadFile(path);
            zip[30 + 13 + zip.size() / 4] ^= 0x20;  // inside the entry's data, past its header
            ASSERT_TRUE(testenv::WriteFile(path, zip));
        }
        CSkinArchive skins(folder);
        ASSERT_TRUE(skins.OpenSkinArchive());
        std::string bytes;
        // The name is asked in another case and with a backslash. A damaged entry makes both
        // readers return false and leaves bytes empty.
        EXPECT_EQ(skins.ReadSkinEntry("bkimage\\A.txt", bytes), !c.damage);
        EXPECT_EQ(bytes, c.damage ? std::string() : text);
        EXPECT_EQ(skins.ReadStoredEntry("bkimage\\A.txt", bytes), !c.damage);
        EXPECT_EQ(bytes, c.damage ? std::string() : text);
    }
}

// A program that writes words on some pictures sees them read; a caller that writes them itself
// on the decoded picture asks for the entry as stored.
TEST(SkinArchive, TheDresserChangesEntriesReadButNotEntriesAsStored) {
    const std::string folder = MakeProgramFolder({{"coverpg/Snowy Day.jpg", "page"}, {"bkimage/a.bmp", "other"}});
    CSkinArchive skins(folder);
    ASSERT_TRUE(skins.OpenSkinArchive());
    // The dresser gets each entry name read through ReadSkinEntry and may change the bytes. Here
    // it appends only to names starting with coverpg and returns false for the rest.
    skins.SetEntryDresser([](std::string_view name, std::string& bytes) {
        if (!name.starts_with("coverpg"))
            return false;
        bytes += " with words";
        return true;
    });
    std::string bytes;
    ASSERT_TRUE(skins.ReadSkinEntry("coverpg\\Snowy Day.jpg", bytes));
    EXPECT_EQ(bytes, "page with words");
    // ReadStoredEntry skips the dresser, so the bytes are as stored.
    ASSERT_TRUE(skins.ReadStoredEntry("coverpg\\Snowy Day.jpg", bytes));
    EXPECT_EQ(bytes, "page");
    ASSERT_TRUE(skins.ReadSkinEntry("bkimage\\a.bmp", bytes));
    EXPECT_EQ(bytes, "other");
    // A missing entry makes ReadStoredEntry return false.
    EXPECT_FALSE(skins.ReadStoredEntry("coverpg\\Rainy Day.jpg", bytes));
}

TEST(SkinArchive, AnArchiveOpenedOnceIsTakenOverOnlyForItsOwnFolder) {
    const std::string folder = MakeProgramFolder({{"bkimage/bkbody1.bmp", "body"}});
    const std::string other = MakeProgramFolder({{"bkimage/bkbody1.bmp", "other"}});
    CSkinArchive opened(folder), program(folder), elsewhere(other);
    // Taking over fails while the source has nothing open.
    EXPECT_FALSE(program.TakeOpenArchive(opened)) << "nothing open to take";
    ASSERT_TRUE(opened.OpenSkinArchive());
    // Taking over fails when the folders differ, and the source keeps its archive open.
    EXPECT_FALSE(elsewhere.TakeOpenArchive(opened)) << "another folder's archive";
    ASSERT_TRUE(opened.IsOpen());

    // After a successful take, the source is closed and its reads fail. The taker finds entries by
    // any case, as if it had opened the archive itself.
    ASSERT_TRUE(program.TakeOpenArchive(opened));
    EXPECT_FALSE(opened.IsOpen());
    std::string bytes;
    EXPECT_FALSE(opened.ReadSkinEntry("bkimage\\bkbody1.bmp", bytes));
    ASSERT_TRUE(program.ReadSkinEntry("BKIMAGE\\bkbody1.bmp", bytes)) << "found by any spelling, as when opened here";
    EXPECT_EQ(bytes, "body");
}
