#include <gtest/gtest.h>

#include <map>

#include "albumview/AlbumViewStrings.h"
#include "core/ui/ZelStrings.h"
#include "organizer/OrgViewStrings.h"
#include "organizer/OrganizerStrings.h"
#include "platform/Strings.h"
#include "tests/common/ListedTexts.h"
#include "tests/common/TestEnvironment.h"
#include "protector/ProtectorStrings.h"
#include "uninstall/UninstallStrings.h"

// Its header and the organizer's both name the warning caption.
namespace zel {
void RegisterCreateStrings();
}

namespace {

// Every string table ZELapp registers, as its start does.
void RegisterZelappTables() {
    zel::RegisterZelStrings();
    zel::RegisterOrganizerStrings();
    zel::RegisterOrgViewStrings();
    zel::RegisterAlbumViewStrings();
    zel::RegisterCreateStrings();
    RegisterProtectorStrings();
    uninst::RegisterUninstallStrings();
}

}  // namespace

// ZELapp keeps one string table for all its sections: a number two sections use for different
// texts shows one section's box with the other's words.
TEST(StringNumbers, EveryTextOfZELappHasANumberOfItsOwn) {
    RegisterZelappTables();
    EXPECT_EQ(platform::StringTable::NumbersWithTwoTexts(), std::vector<uint32_t>{});
}

// A language file made of ZELapp's list, as the README makes one, gives every text of ZELapp's
// tables back as the table has it: line breaks included, nothing shown as "\r".
TEST(StringNumbers, ALanguageFileMadeOfTheListReadsAsZELappsTables) {
    // The tables register once a process; what another table of the process registered is no
    // text of ZELapp's list and stays out.
    RegisterZelappTables();
    std::map<uint32_t, std::string> listed;
    std::string lines = "language\ten\n";
    for (const testenv::ListedText& text : testenv::ReadmeListedTexts()) {
        if (text.program != "zelapp")
            continue;
        listed[text.number] = text.english;
        lines += std::to_string(text.number) + "\t" + text.english + "\n";
    }
    std::map<uint32_t, std::string> builtIn;
    for (const auto& [number, english] : listed)
        if (std::string text = platform::StringTable::Lookup(number); !text.empty())
            builtIn[number] = text;
    ASSERT_GT(builtIn.size(), 250u);
    const std::string file = testenv::MakeTempFolder("madeoflist") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(file, lines));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(file).has_value());
    for (const auto& [number, text] : builtIn)
        EXPECT_EQ(platform::StringTable::Lookup(number), text) << number;
    platform::StringTable::DropLanguage();
    EXPECT_EQ(platform::StringTable::Lookup(57661).find('\r'), std::string::npos);
}
