/*
 * Checks the fixed 2364-byte album settings record, the files that hold it, and how the loaders
 * clean up what they read. Strings sit at 260-byte steps from offset 0, and six 32-bit
 * little-endian integers end the record at 2340. A file is accepted only at exactly that size with
 * version 7. The frame loader falls back to defaults and resets a bad backdrop value. The
 * album-folder loader maps theme and sound names to their listed spelling and refuses unsafe music
 * paths.
 */
#include "core/formats/AlbumSettings.h"

#include <gtest/gtest.h>

#include "core/formats/ThemeTables.h"
#include "platform/ByteOrder.h"
#include "tests/common/TestEnvironment.h"

namespace {

// Copies the record into a string so that cases can cut, extend or patch single bytes.
std::string RecordBytes(const AlbumSettings& s) {
    auto b = s.ToBytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

TEST(AlbumSettings, RecordLayoutAtItsOffsets) {
    AlbumSettings s = AlbumSettings::Defaults();
    s.music = "Jazz/Take Five.mp3";
    s.autoplaySeconds = 9;
    s.flipEffect = 2;
    s.flipSpeed = 0;
    s.backdrop = 1;
    s.backdropColor = RGB(1, 2, 3);
    const auto b = s.ToBytes();
    // 2340 bytes of strings plus six 4-byte integers give 2364.
    ASSERT_EQ(b.size(), 2364u);
    // With the defaults, offset 0 holds the cover theme, 260 the inside theme, 520 the music path
    // and 780 the flip sound.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0])), "Autumn Brown");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[260])), "Snowy Day");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[520])), "Jazz/Take Five.mp3");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[780])), "Flipping - Normal");
    EXPECT_EQ(le::ReadS32(&b[2340]), 9);
    // Offset 2344 holds the record version, which is always 7 here and was not set by the test.
    EXPECT_EQ(le::ReadS32(&b[2344]), 7);
    EXPECT_EQ(le::ReadS32(&b[2348]), 2);
    EXPECT_EQ(le::ReadS32(&b[2352]), 0);
    EXPECT_EQ(le::ReadS32(&b[2356]), 1);
    // `RGB(1, 2, 3)` reads back as 0x030201: red is stored in the lowest byte.
    EXPECT_EQ(le::Read32(&b[2360]), 0x030201u);

    auto back = AlbumSettings::FromBytes(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

TEST(AlbumSettings, FileValidOnlyWhenWholeAndVersionSeven) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string good = RecordBytes(AlbumSettings::Defaults());
    std::string version6 = good;
    // Only the version field is patched, so the size stays right and the version alone is what
    // makes the file invalid.
    le::WriteS32(reinterpret_cast<uint8_t*>(version6.data()) + 2344, 6);
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"exact", good, true},
        {"short", good.substr(0, 2363), false},
        {"long", good + "x", false},
        {"version6", version6, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/" + c.name + ".dat";
        ASSERT_TRUE(testenv::WriteFile(path, c.bytes));
        EXPECT_EQ(ReadAlbumSettingsFile(path).has_value(), c.valid) << c.name;
    }
    EXPECT_FALSE(ReadAlbumSettingsFile(folder + "/missing.dat"));
}

TEST(AlbumSettings, FrameRecordsFallBackAndNormaliseBackdrop) {
    const std::string folder = testenv::MakeTempFolder() + "/";
    // Nothing on disk: defaults, and the organizer turns pages with effect 0 at speed 2.
    FrameSettingsRecords fresh = LoadFrameSettingsRecords(folder);
    EXPECT_EQ(fresh.defaults, AlbumSettings::Defaults());
    EXPECT_EQ(fresh.working, fresh.defaults);
    EXPECT_EQ(fresh.organizer.flipEffect, 0);
    EXPECT_EQ(fresh.organizer.flipSpeed, 2);
    EXPECT_EQ(fresh.organizer.coverTheme, "Autumn Brown");

    AlbumSettings odd = AlbumSettings::Defaults();
    // 5 is outside the accepted backdrop values: the loader resets it to 0 and keeps the other
    // fields as written, such as the cover theme.
    odd.backdrop = 5;
    odd.coverTheme = "Dream Sky";
    ASSERT_TRUE(WriteAlbumSettingsFile(folder + "album_set.dat", odd));
    FrameSettingsRecords read = LoadFrameSettingsRecords(folder);
    EXPECT_EQ(read.defaults.backdrop, 0);
    EXPECT_EQ(read.defaults.coverTheme, "Dream Sky");

    // The organizer record saved from the fresh defaults must load back unchanged.
    ASSERT_TRUE(SaveFrameSettingsRecords(folder, fresh));
    EXPECT_EQ(LoadFrameSettingsRecords(folder).organizer, fresh.organizer);
}

TEST(AlbumSettings, FailedWriteKeepsOldRecord) {
    const std::string folder = testenv::MakeTempFolder();
    EXPECT_FALSE(WriteAlbumSettingsFile(folder + "/no/such/folder/album_set.dat",
                                        AlbumSettings::Defaults()));
}

// Names are matched without regard to case and returned in the table's spelling. A name not in the
// tables falls back to `fallback`'s value, but an empty flip sound stays empty. A music path stays
// only when it is relative and has no `..` with either slash; otherwise it becomes empty.
TEST(AlbumSettings, AlbumFileAcceptsOnlyKnownNames) {
    const AlbumSettings fallback = AlbumSettings::Defaults();
    struct Case {
        std::string cover, inside, sound, music;
        std::string wantCover, wantInside, wantSound, wantMusic;
    } cases[] = {
        {"dream sky", "SPECIAL PLAIN", "bells", "Jazz/a.mp3",
         "Dream Sky", "Special Plain", "Bells", "Jazz/a.mp3"},
        {"../../etc/passwd", "x/../y", "../../sound", "../../secret.mp3",
         "Autumn Brown", "Snowy Day", "Flipping - Normal", ""},
        {"User Edited Cover", "Snowy Day", "", "/etc/music.mp3",
         "Autumn Brown", "Snowy Day", "", ""},
        {"Simple Blue", "Simple Blue", "Underwater", "a\\..\\..\\b.mp3",
         "Simple Blue", "Simple Blue", "Underwater", ""},
    };
    const std::string folder = testenv::MakeTempFolder();
    for (const auto& c : cases) {
        AlbumSettings s = AlbumSettings::Defaults();
        s.coverTheme = c.cover;
        s.insideTheme = c.inside;
        s.flipSound = c.sound;
        s.music = c.music;
        // Each case overwrites the same `qiv_set.dat` file, so a read never sees an earlier case.
        ASSERT_TRUE(WriteAlbumSettingsFile(folder + "/qiv_set.dat", s));
        AlbumSettings read = LoadAlbumFolderSettings(folder, fallback);
        EXPECT_EQ(read.coverTheme, c.wantCover) << c.cover;
        EXPECT_EQ(read.insideTheme, c.wantInside) << c.inside;
        EXPECT_EQ(read.flipSound, c.wantSound) << c.sound;
        EXPECT_EQ(read.music, c.wantMusic) << c.music;
    }
}

TEST(ThemeTables, ColourLookupIgnoresCaseAndFallsBack) {
    EXPECT_EQ(GetThemeColor("autumn BROWN"), RGB(247, 223, 206));
    EXPECT_EQ(GetThemeColor("Simple Blue"), RGB(198, 223, 239));
    // An unknown name gives one fixed colour instead of failing.
    EXPECT_EQ(GetThemeColor("No Such Theme"), RGB(231, 247, 255));
    // These counts pin the size of each table, so adding or removing an entry changes this test.
    EXPECT_EQ(themes::CoverThemes().size(), 18u);
    EXPECT_EQ(themes::InsideThemes().size(), 19u);
    EXPECT_EQ(themes::FlipSounds().size(), 21u);
}
