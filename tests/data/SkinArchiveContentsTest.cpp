// The built skin archive holds every entry the programs open, in the size and format they read.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <set>
#include <string>
#include <vector>

#include "core/formats/ThemeTables.h"
#include "core/image/GifDecoder.h"
#include "tests/data/InstalledData.h"
#include "tests/data/PictureFormats.h"

using namespace installed;

namespace {

// Qt decodes by content. Converting to RGB32 gives every pixel alpha 255, so pixel() compares
// directly with opaque keys such as 0xFFFF0000. A failed decode gives a null image.
QImage Decode(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
        .convertToFormat(QImage::Format_RGB32);
}

struct Sized {
    std::string name;
    int width;  // 0: any
    int height;
};

// An empty entry is reported as missing before any parsing. The ASSERTs end only this helper, so
// the caller's loop still reports every other failing entry.
void ExpectBmp(const Sized& entry) {
    SCOPED_TRACE(entry.name);
    const std::string bytes = SkinEntry(entry.name);
    ASSERT_FALSE(bytes.empty()) << "missing";
    const PictureInfo info = ReadSkinBmp(bytes);
    ASSERT_TRUE(info.ok) << info.problem;
    if (entry.width) {
        EXPECT_EQ(info.width, entry.width);
        EXPECT_EQ(info.height, entry.height);
    }
}

}  // namespace

TEST(SkinArchiveContents, FixedPicturesHaveTheirSizesAndFormat) {
    const std::vector<Sized> fixed = {
        {"bkimage\\bkbody1.bmp", 994, 624},   {"bkimage\\bkhead1_l.bmp", 1008, 64},
        {"bkimage\\bkhead2_l.bmp", 1008, 64}, {"bkimage\\Options.bmp", 0, 0},
        {"bkimage\\btn_create.bmp", 256, 32}, {"bkimage\\btn_set_on.bmp", 0, 0},
        {"bkimage\\btn_set_off.bmp", 0, 0},   {"bkimage\\edit.bmp", 22, 22},
        {"bkimage\\setting.bmp", 22, 22},     {"bkimage\\cover\\User Edited Cover.bmp", 0, 0},
    };
    for (const Sized& entry : fixed) ExpectBmp(entry);
    for (const char* name : {"list_f1", "list_f1o", "list_f2", "list_f2u", "list_f2uo", "list_f3",
                             "list_f3o", "list_f4", "list_f4o", "list_a1", "list_a1o", "list_a2",
                             "list_a2o", "list_f5"}) {
        ExpectBmp({std::string("bkimage\\") + name + ".bmp", 16, 16});
    }
    // Row i gives the size for suffix i + 2 of each kind: i = 1 checks list_av3, list_wv3 and
    // list_fv3 at 80 by 60.
    const int sizes[3][2] = {{56, 42}, {80, 60}, {120, 90}};
    for (int i = 0; i < 3; ++i) {
        for (const char* kind : {"av", "wv", "fv"}) {
            ExpectBmp({std::string("bkimage\\list_") + kind + std::to_string(i + 2) + ".bmp",
                       sizes[i][0], sizes[i][1]});
        }
    }
    const PictureInfo pocket = ReadSkinBmp(SkinEntry("pocketreel\\bkhead1_l.bmp"));
    ASSERT_TRUE(pocket.ok) << pocket.problem;
    EXPECT_GE(pocket.width, 1018);
    EXPECT_EQ(pocket.height, 36);
}

TEST(SkinArchiveContents, EveryThemeHasItsPages) {
    // The counts are exact, so a theme added to or dropped from the tables must be matched both in
    // the archive and here.
    ASSERT_EQ(themes::CoverThemes().size(), 18u);
    ASSERT_EQ(themes::InsideThemes().size(), 19u);
    // The names the programs look up, in the spellings they use.
    for (const std::string& theme : themes::CoverThemes()) {
        SCOPED_TRACE(theme);
        // SkinEntry matches any case, so these spellings pass whatever case the archive stores.
        for (const std::string folder : {"coverpg\\", "BackPg\\"}) {
            const PictureInfo page = ReadBaselineJpeg(SkinEntry(folder + theme + ".jpg"));
            ASSERT_TRUE(page.ok) << folder << page.problem;
            EXPECT_EQ(page.width, 978);
            EXPECT_EQ(page.height, 622);
        }
        ExpectBmp({"bkimage\\cover\\" + theme + ".bmp", 172, 110});
    }
    for (const std::string& theme : themes::InsideThemes()) {
        // Inside pages are bitmaps 90 wide and as tall as the cover pages, 622. They get the same
        // 172 by 110 preview as the covers.
        ExpectBmp({"Insidepg\\" + theme + ".bmp", 90, 622});
        ExpectBmp({"bkimage\\inside\\" + theme + ".bmp", 172, 110});
    }
}

TEST(SkinArchiveContents, SoundsArePcmWavesShortAndDistinct) {
    std::set<std::string> seen;
    ASSERT_EQ(themes::FlipSounds().size(), 21u);
    for (const std::string& sound : themes::FlipSounds()) {
        SCOPED_TRACE(sound);
        const std::string wav = SkinEntry("bksound\\" + sound + ".wav");
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        // The WAVE header fields sit at fixed offsets: the format tag at 20, the sample rate at 24
        // and the bits per sample at 34. Only the low byte of the tag and of the bits is read.
        EXPECT_EQ(wav[20], 1) << "PCM";
        EXPECT_EQ(wav[34], 16) << "16-bit";
        const auto rate = static_cast<uint32_t>(static_cast<unsigned char>(wav[24]) |
                                                (static_cast<unsigned char>(wav[25]) << 8));
        // Duration at 2 bytes per sample after the 44-byte header: 44144 bytes at 22050 Hz give
        // 44100 / 2 / 22050 = 1.0 s.
        const double seconds = (wav.size() - 44) / 2.0 / rate;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LE(seconds, 1.2);
        // The whole files are compared, so two names holding identical bytes fail.
        EXPECT_TRUE(seen.insert(wav).second) << "same as another sound";
    }
}

TEST(SkinArchiveContents, ClockIsAnAnimatedGifThePlayerReads) {
    const std::string gif = SkinEntry("bkimage\\time.gif");
    ASSERT_EQ(gif.substr(0, 6), "GIF89a");
    CGifDecoder decoder;  // the animation player's own reader
    ASSERT_TRUE(decoder.LoadBytes(gif));
    EXPECT_EQ(decoder.ScreenWidth(), 32);
    EXPECT_EQ(decoder.ScreenHeight(), 32);
    // Each frame's pixels are kept in order to spot when the animation returns to a picture
    // already seen.
    std::set<std::vector<uint8_t>> distinct;
    int frames = 0;
    while (auto frame = decoder.NextFrame()) {
        SCOPED_TRACE(frames);
        // Every frame is expanded to the full 32 by 32 screen, with one entry per pixel.
        ASSERT_EQ(frame->pixels.size(), 32u * 32u);
        EXPECT_TRUE(frame->transparent);
        EXPECT_GT(frame->delayCs, 0);
        // Outside the round face the dialog shows through.
        EXPECT_EQ(frame->pixels[0], frame->pixels[31]);
        EXPECT_EQ(frame->ColorAt(0, 0) & 0xFFFFFF, frame->transparentColor);
        // The player loops; the first repeated picture closes the round.
        if (!distinct.insert(frame->pixels).second) break;
        // frames counts only distinct frames; the cap of 100 ends an animation that never repeats.
        if (++frames > 100) break;
    }
    // At least 8 distinct frames must come before the first repeat.
    EXPECT_GE(frames, 8) << "a hand that moves in every frame of the round";
}

TEST(SkinArchiveContents, KeyColoursHaveHardEdges) {
    // A half-blended key colour would show as a fringe where the programs cut the key.
    const auto nearRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 50 && qBlue(c) < 50; };
    const auto nearBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 50 && qGreen(c) < 50; };
    struct Keyed {
        std::string name;
        QRgb key;
    };
    std::vector<Keyed> pictures = {{"bkimage/bkbody1.bmp", 0xFFFF0000},
                                   {"bkimage/bkhead1_l.bmp", 0xFFFF0000},
                                   {"bkimage/bkhead2_l.bmp", 0xFFFF0000},
                                   {"pocketreel/bkhead1_l.bmp", 0xFFFF0000},
                                   {"bkimage/btn_create.bmp", 0xFF0000FF},
                                   {"bkimage/edit.bmp", 0xFF0000FF},
                                   {"bkimage/setting.bmp", 0xFF0000FF},
                                   {"bkimage/btn_set_on.bmp", 0xFF0000FF}};
    for (const std::string& name : SkinEntryNames()) {
        // Every list icon in the archive is added by its name, so new icons are checked without
        // editing the table.
        if (name.rfind("bkimage/list_", 0) == 0) pictures.push_back({name, 0xFF0000FF});
    }
    for (const Keyed& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const QImage image = Decode(SkinEntry(picture.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixel(0, 0), picture.key) << "the corner is see-through";
        // A pixel counts as fringe when it is close to the key but not equal to it. With a red
        // key, 230,10,10 counts and 255,0,0 does not.
        const auto near = picture.key == 0xFFFF0000 ? nearRed : nearBlue;
        int fringe = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != picture.key && near(image.pixel(x, y))) ++fringe;
        EXPECT_EQ(fringe, 0);
    }
}

TEST(SkinArchiveContents, EntriesAreStoredWithSlashesOnly) {
    // SkinEntry accepts either separator, so only the stored names show which separator the
    // archive uses.
    for (const std::string& name : SkinEntryNames()) {
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
    }
}
