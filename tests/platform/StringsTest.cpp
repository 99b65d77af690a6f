#include "platform/Strings.h"

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

using platform::StringTable;

namespace {

class StringsTest : public testing::Test {
protected:
    void SetUp() override {
        StringTable::Clear();
        StringTable::RegisterBuiltIn({{57810, "Warning!"}, {57609, "Drive Space of"}, {1, "one"}});
    }
    void TearDown() override {
        StringTable::Clear();
        platform::OverrideProgramFolder("");
    }
};

}  // namespace

TEST_F(StringsTest, BuiltInTextsAndMissingNumbers) {
    EXPECT_EQ(StringTable::Lookup(57810), "Warning!");
    EXPECT_EQ(StringTable::Lookup(57811), "");
    StringTable::RegisterBuiltIn({{57810, "Warning"}});
    EXPECT_EQ(StringTable::Lookup(57810), "Warning");
}

TEST_F(StringsTest, LanguageFileOverridesEntriesItHolds) {
    const std::string folder = testenv::MakeTempFolder("lang");
    ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang",
                                   "\xEF\xBB\xBF# German\r\n"
                                   "57810\tWarnung!\r\n"
                                   "\r\n"
                                   "57900\tZeile eins\\nZeile zwei\\tTab \\\\n \\x\r\n"
                                   "abc\tno number\n"
                                   "57901 no tab\n"
                                   "99999999999\ttoo big\n"
                                   "57902\t\n"));
    platform::OverrideProgramFolder(folder);
    EXPECT_EQ(StringTable::LoadLanguageFor("zelapp"), 3u);
    EXPECT_EQ(StringTable::Lookup(57810), "Warnung!");
    EXPECT_EQ(StringTable::Lookup(57609), "Drive Space of") << "entries it lacks stay English";
    EXPECT_EQ(StringTable::Lookup(57900), "Zeile eins\nZeile zwei\tTab \\n \\x");
    EXPECT_EQ(StringTable::Lookup(57902), "") << "an empty text is a text";
    EXPECT_EQ(StringTable::Lookup(57901), "");

    StringTable::DropLanguage();
    EXPECT_EQ(StringTable::Lookup(57810), "Warning!");
}

TEST_F(StringsTest, MissingLanguageFileChangesNothing) {
    const std::string folder = testenv::MakeTempFolder("nolang");
    ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang", "57810\tWarnung!\n"));
    ASSERT_EQ(StringTable::LoadLanguageFile(folder + "/zelapp.lang"), 1u);
    EXPECT_EQ(StringTable::LoadLanguageFile(folder + "/x9kimager.lang"), std::nullopt);
    EXPECT_EQ(StringTable::LoadLanguageFile(folder), std::nullopt) << "a folder is no file";
    EXPECT_EQ(StringTable::Lookup(57810), "Warnung!");
}
