// The editor's settings record in qivimager.ini: first run, read back, and a record that was
// tampered with.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/document/EditorSettings.h"
#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"

namespace {

TEST(EditorSettings, FirstRunWritesBothHintsOnAndTheNextRunReadsThem) {
    const std::string path = testenv::MakeTempFolder("settings") + "/qivimager.ini";
    EditorSettings first;
    first.LoadOrCreate(path);
    EXPECT_EQ(first.ShowUndoAllHint, 1);
    EXPECT_EQ(first.ShowBestFitHint, 1);
    ASSERT_TRUE(std::filesystem::exists(path));
    first.ShowBestFitHint = 0;
    first.TextColor = 0x123456;
    ASSERT_TRUE(first.Save());

    EditorSettings next;
    next.LoadOrCreate(path);
    EXPECT_EQ(next.ShowUndoAllHint, 1);
    EXPECT_EQ(next.ShowBestFitHint, 0);
    EXPECT_EQ(next.TextColor, 0x123456u);
    EXPECT_EQ(next.TextFont.faceName, "Times New Roman");
    EXPECT_EQ(next.TextFont.height, 37);
}

TEST(EditorSettings, ARecordFromOutsideIsBoundedAndItsPathIsNotFollowed) {
    const std::string folder = testenv::MakeTempFolder("settings");
    const std::string path = folder + "/qivimager.ini";
    EditorSettings forged;
    forged.SettingsPath = "/etc/elsewhere.ini";
    std::string bytes = forged.Serialize();
    // Face name without its terminating NUL, an absurd height.
    for (size_t i = 0; i < kFaceNameField; ++i) bytes[8 + kSettingsPathField + 28 + i] = 'X';
    bytes[8 + kSettingsPathField + 3] = char(0x7F);
    ASSERT_TRUE(platform::WritePrivateProfileStruct("QIVIMAGER", "SETTING", bytes.data(), bytes.size(), path));

    EditorSettings read;
    read.LoadOrCreate(path);
    EXPECT_EQ(read.TextFont.faceName, std::string(kFaceNameField, 'X'));
    EXPECT_LE(read.TextFont.height, kMaxTextFontHeight);
    EXPECT_EQ(read.SettingsPath, path);

    // A path longer than the record's field is kept whole in memory: saving goes to it.
    const std::string deep = folder + "/" + std::string(150, 'd') + "/" + std::string(150, 'e');
    std::filesystem::create_directories(deep);
    EditorSettings longPath;
    longPath.LoadOrCreate(deep + "/qivimager.ini");
    EXPECT_TRUE(std::filesystem::exists(deep + "/qivimager.ini"));
}

}  // namespace
