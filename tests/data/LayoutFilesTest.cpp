// zl_para.ini, the player settings templates and the package lists agree with each other and
// with the skin archive.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <set>
#include <string>

#include "tests/data/InstalledData.h"
#include "tests/data/PictureFormats.h"

using namespace installed;

namespace {

// A family of numbered button slots. The key countKey of section countSection holds the last slot
// index, inclusive. Slot n lives in section slotPrefix+n and carries command id firstId+n, so
// btnorg runs from orgnums0 to orgnums14 with ids 1830 to 1844.
struct ButtonSet {
    const char* countSection;
    const char* countKey;
    const char* slotPrefix;
    int expectedLast;
    int firstId;
};

// Both pictures of a slot are 24-bit BMPs of one size in `folder` of the archive.
void ExpectPictures(const Ini& ini, const std::string& section, const std::string& folder) {
    // The ASSERTs end only this helper, so a bad slot is reported and the caller's loop goes on
    // with the next one; the trace names the slot.
    SCOPED_TRACE(section);
    const std::string on = ini.Get(section, "on");
    const std::string off = ini.Get(section, "off");
    ASSERT_FALSE(on.empty());
    ASSERT_FALSE(off.empty());
    const PictureInfo hover = ReadSkinBmp(SkinEntry(folder + "\\" + on + ".bmp"));
    const PictureInfo normal = ReadSkinBmp(SkinEntry(folder + "\\" + off + ".bmp"));
    ASSERT_TRUE(hover.ok) << on << ": " << hover.problem;
    ASSERT_TRUE(normal.ok) << off << ": " << normal.problem;
    EXPECT_EQ(hover.width, normal.width);
    EXPECT_EQ(hover.height, normal.height);
}

}  // namespace

TEST(LayoutFiles, SkinLayoutGivesEachSlotItsCommandAndPictures) {
    const Ini ini(ProgramFile("zl_para.ini"));
    const ButtonSet sets[] = {{"btnzel", "btnnums", "btnnums", 11, 1800},
                              {"btnorg", "orgnums", "orgnums", 14, 1830},
                              {"btnoptions", "btnnums", "btnoptions", 6, 1850}};
    for (const ButtonSet& set : sets) {
        SCOPED_TRACE(set.countSection);
        // With a fallback of -1, a missing count fails here instead of quietly checking slot 0
        // alone.
        const int last = ini.GetInt(set.countSection, set.countKey, -1);
        ASSERT_EQ(last, set.expectedLast);
        for (int slot = 0; slot <= last; ++slot) {
            const std::string section = set.slotPrefix + std::to_string(slot);
            EXPECT_EQ(ini.GetInt(section, "id"), set.firstId + slot) << section;
            ExpectPictures(ini, section, "bkimage");
        }
    }
    // Slots the programs size from their pictures.
    for (int slot : {8, 9, 10}) {
        const PictureInfo info = ReadSkinBmp(SkinEntry("bkimage/" + ini.Get("btnnums" + std::to_string(slot), "off") + ".bmp"));
        EXPECT_LE(info.width, 23);
    }
    for (int slot = 0; slot <= 6; ++slot) {
        const PictureInfo info = ReadSkinBmp(SkinEntry("bkimage/" + ini.Get("btnnums" + std::to_string(slot), "off") + ".bmp"));
        EXPECT_LE(info.width, 37);
        EXPECT_LE(info.height, 48);
    }
    for (int slot = 8; slot <= 13; ++slot) {
        // GetInt returns 0 for a missing key, so an absent transparent flag fails too.
        EXPECT_EQ(ini.GetInt("orgnums" + std::to_string(slot), "transparent"), 1) << slot;
    }
    // The header pictures are 64 rows tall, so this slot's yy must lie past them.
    EXPECT_GT(ini.GetInt("orgnums8", "yy"), 64) << "below the header";
    for (const char* section : {"MSGB", "MSGB2", "MSGB3"}) {
        // Has tells a missing key apart from one whose value is 0, so each of the four corners
        // must be written out.
        for (const char* key : {"X1", "Y1", "X2", "Y2"}) EXPECT_TRUE(ini.Has(section, key)) << section << key;
    }
}

TEST(LayoutFiles, PlayerSettingsNamePicturesTheirListsPack) {
    struct Player {
        const char* settings;
        const char* list;
        const char* folder;
    };
    // Each player pairs its settings file with the package list that ships it and with the archive
    // folder its pictures come from.
    for (const Player& player : {Player{"selfexe.ini", "qivdata.dat", "bkimage"},
                                 Player{"miniexe.ini", "minidata.dat", "pocketreel"}}) {
        SCOPED_TRACE(player.settings);
        const Ini ini(ProgramFile(player.settings));
        const std::vector<std::string> lines = Lines(ProgramFile(player.list));
        const std::set<std::string> listed(lines.begin(), lines.end());
        EXPECT_TRUE(listed.count(player.settings));
        EXPECT_TRUE(listed.count(std::string(player.folder) + "/bkhead1_l.bmp"));
        EXPECT_EQ(ini.Get("attrib", "viewerpg"), "exe_inpg");
        EXPECT_EQ(ini.GetInt("attrib", "bkcolor"), 16775143);
        // With a fallback of 99, a missing count fails the bound of 20 instead of running a long
        // loop.
        const int last = ini.GetInt("btnzel", "btnnums", 99);
        ASSERT_LE(last, 20);
        int buttons = 0;
        for (int slot = 0; slot <= last; ++slot) {
            const std::string section = "btnnums" + std::to_string(slot);
            const int id = ini.GetInt(section, "id");
            // An id of 0 marks an unused slot: it needs no pictures and is not counted.
            if (id == 0) continue;
            EXPECT_EQ(id, 1800 + slot);
            ExpectPictures(ini, section, player.folder);
            // The players read their pictures from the unpacked album, by exact name.
            for (const char* key : {"on", "off"}) {
                // The set matches lines exactly and with case, so the list must spell the folder,
                // a forward slash, the name and .bmp just as they are built here.
                EXPECT_TRUE(listed.count(std::string(player.folder) + "/" + ini.Get(section, key) + ".bmp"))
                    << ini.Get(section, key);
            }
            ++buttons;
        }
        EXPECT_GE(buttons, 9);
        EXPECT_EQ(ini.GetInt("btnnums7", "id", -1), 0) << "no place for Edit in the players";
    }
    EXPECT_EQ(Ini(ProgramFile("miniexe.ini")).GetInt("btnnums8", "id", -1), 0);
    EXPECT_GT(Ini(ProgramFile("miniexe.ini")).GetInt("attrib", "photowidth"), 0);
}

TEST(LayoutFiles, PackageListsHaveNoEmptyLinesAndOnlyExistingEntries) {
    for (const char* list : {"qivdata.dat", "minidata.dat"}) {
        SCOPED_TRACE(list);
        const std::string text = ProgramFile(list);
        ASSERT_FALSE(text.empty());
        int flipFiles = 0;
        for (const std::string& line : Lines(text)) {
            ASSERT_FALSE(line.empty()) << "an empty line would pack the whole program folder";
            // The last character must not be a space or a tab. A line of only blanks gives npos
            // and fails as well.
            EXPECT_EQ(line.find_last_not_of(" \t"), line.size() - 1) << line;
            // The lowercase copy serves only the prefix tests; the archive and the file system are
            // looked up with the line as written.
            const std::string lower = QString::fromStdString(line).toLower().toStdString();
            // rfind(p, 0) == 0 is a prefix test. bkimage and flip lines go to the archive with any
            // separator after them, while pocketreel lines need a separator.
            const bool skin = lower.rfind("bkimage", 0) == 0 || lower.rfind("flip", 0) == 0 ||
                              lower.rfind("pocketreel/", 0) == 0 || lower.rfind("pocketreel\\", 0) == 0;
            if (skin) {
                EXPECT_TRUE(HasSkinEntry(line)) << line;
            } else {
                EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "/" + line)) << line;
            }
            if (lower.rfind("flip", 0) == 0) ++flipFiles;
        }
        // The album program changes effect and speed at run time; the e-mail album gets its
        // two flip files added by the output itself.
        EXPECT_EQ(flipFiles, std::string(list) == "qivdata.dat" ? 18 : 0);
    }
}

TEST(LayoutFiles, VersionFitsTheProtectorHeader) {
    // A missing file or key gives an empty string and fails the first check.
    const std::string version = Ini(ProgramFile("version.ini")).Get("VERSION", "X9K");
    EXPECT_FALSE(version.empty());
    EXPECT_LE(version.size(), 7u);
}
