/*
 * Checks that LoadResString prefers a text from the loaded language file over the built-in one,
 * and that an unknown number gives an empty string.
 */
#include "core/files/ResString.h"

#include <gtest/gtest.h>

#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"

TEST(ResString, TakesTheLanguageTextOverTheBuiltInOne) {
    // The string table is cleared before and after the test, so no other test sees its texts.
    platform::StringTable::Clear();
    platform::StringTable::RegisterBuiltIn({{57834, "Photo Protector"}, {57811, "Question!"}});
    const std::string language = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    testenv::WriteFile(language, "57811\tFrage!\n");
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(language));
    EXPECT_EQ(LoadResString(57834), "Photo Protector");
    EXPECT_EQ(LoadResString(57811), "Frage!");
    EXPECT_EQ(LoadResString(1), "");
    platform::StringTable::Clear();
}
