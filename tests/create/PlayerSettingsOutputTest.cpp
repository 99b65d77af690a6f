// The shipped player settings templates, copied and completed for an album: the album's keys
// change, the toolbar and the screen saver's keys stay, the language travels on.

#include "create/PlayerSettingsOutput.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"

namespace {

// A program folder holding a copy of the shipped template.
std::string ProgramWithTemplate(const char* name) {
    // The shipped template is copied into a fresh folder, so writing the album's settings never
    // alters the file in the build folder.
    const std::string program = testenv::MakeTempFolder("program");
    std::filesystem::copy_file(std::string(MNEMORA_BIN_DIR) + "/" + name, program + "/" + name);
    return program;
}

// Every value differs from the defaults, so each one read back shows the writer changed it.
AlbumSettings SampleAlbum() {
    AlbumSettings album = AlbumSettings::Defaults();
    album.insideTheme = "Autumn Brown";
    album.autoplaySeconds = 5;
    album.flipEffect = 2;
    album.flipSpeed = 0;
    album.backdrop = 1;
    album.backdropColor = RGB(1, 2, 3);
    return album;
}

}  // namespace

TEST(PlayerSettingsOutput, TemplateCompletedForTheAlbum) {
    // With no langeid in the shared registry key, no langid is written, which the last check of
    // the test relies on.
    DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid");
    const std::string program = ProgramWithTemplate("selfexe.ini");
    const std::string path = program + "/selfexe.ini";
    // The toolbar's button count and the screen saver key are recorded before the write; a
    // positive button count shows the template has a toolbar.
    const int buttons = platform::GetPrivateProfileInt("btnzel", "btnnums", -1, path);
    const std::string screenSaver = platform::GetPrivateProfileString("attrib", "srt", "none", path);
    ASSERT_GT(buttons, 0);

    ASSERT_TRUE(WriteOutputPlayerSettings(program, PlayerKind::Zelcab, SampleAlbum()));
    const PlayerSettings read = ReadPlayerSettingsFile(path, PlayerKind::Zelcab);
    EXPECT_EQ(read.interval, 5);
    EXPECT_EQ(read.effect, 2);
    EXPECT_EQ(read.speed, 0);
    EXPECT_EQ(read.backdrop, 1);
    EXPECT_EQ(read.backdropColor, RGB(1, 2, 3));
    EXPECT_EQ(read.pageColor, RGB(247, 223, 206));  // Autumn Brown's page colour
    // The cover page resolves inside the program folder the settings were written to.
    EXPECT_EQ(read.CoverPagePath(program), program + "/exe_cvpg.x9k");
    EXPECT_EQ(platform::GetPrivateProfileInt("btnzel", "btnnums", -1, path), buttons);
    EXPECT_EQ(platform::GetPrivateProfileString("attrib", "srt", "none", path), screenSaver);
    EXPECT_EQ(platform::GetPrivateProfileString("attrib", "langid", "none", path), "none");
}

TEST(PlayerSettingsOutput, PocketreelGetsThePhotoWidth) {
    DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid");
    const std::string program = ProgramWithTemplate("miniexe.ini");
    // Only the Pocketreel call passes a photo width, and the file must carry 432 back.
    ASSERT_TRUE(WriteOutputPlayerSettings(program, PlayerKind::Pocketreel, SampleAlbum(), 432));
    EXPECT_EQ(ReadPlayerSettingsFile(program + "/miniexe.ini", PlayerKind::Pocketreel).photoWidth, 432);
}

TEST(PlayerSettingsOutput, LanguageFromTheRegistryElseTheEarlierOneStays) {
    const std::string program = ProgramWithTemplate("selfexe.ini");
    const std::string path = program + "/selfexe.ini";
    // The first write takes language 2 from the registry; after the value is deleted, the second
    // write keeps the 2 that the first one left in the file.
    ASSERT_EQ(WriteRegString(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid", "2"), 0);
    ASSERT_TRUE(WriteOutputPlayerSettings(program, PlayerKind::Zelcab, SampleAlbum()));
    EXPECT_EQ(ReadPlayerSettingsFile(path, PlayerKind::Zelcab).languageNumber, 2);

    DeleteRegValue(HKEY_LOCAL_MACHINE, kSharedKeyPath, "langeid");
    ASSERT_TRUE(WriteOutputPlayerSettings(program, PlayerKind::Zelcab, SampleAlbum()));
    EXPECT_EQ(ReadPlayerSettingsFile(path, PlayerKind::Zelcab).languageNumber, 2);
}
