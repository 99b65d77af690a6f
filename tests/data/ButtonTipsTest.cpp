// Every tooltip the shipped layout file gives a skin button of the album view, the organizer or
// the Options panel reaches the user in the language file's words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/ToolbarTips.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/data/InstalledData.h"

using namespace installed;

// The three groups are the album view, the organizer and the Options panel. Slot numbers run from
// 0 up to and including each group's count, and a missing count gives -1, which means no slots.
// Only slots that have a tip are kept, each paired with its command id. ToolbarTip must return the
// skin's own text when no language is loaded, and every tip must be marked once the marked
// language is loaded. DropLanguage afterwards unloads that language again for later tests.
TEST(ButtonTips, EveryTipOfTheLayoutFileHasANumberOfItsOwn) {
    const Ini ini(ProgramFile("zl_para.ini"));
    struct Slots {
        const char* countSection;
        const char* countKey;
        const char* slotPrefix;
    };
    std::vector<std::pair<int, std::string>> tips;
    for (const Slots& set : {Slots{"btnzel", "btnnums", "btnnums"}, Slots{"btnorg", "orgnums", "orgnums"},
                               Slots{"btnoptions", "btnnums", "btnoptions"}}) {
        for (int slot = 0; slot <= ini.GetInt(set.countSection, set.countKey, -1); ++slot) {
            const std::string section = set.slotPrefix + std::to_string(slot);
            if (const std::string tip = ini.Get(section, "tip"); !tip.empty())
                tips.emplace_back(ini.GetInt(section, "id"), tip);
        }
    }
    // Requiring at least 30 tips catches a layout file that reads as empty.
    ASSERT_GE(tips.size(), 30u);
    for (const auto& [command, tip] : tips) {
        EXPECT_EQ(ToolbarTip(command, tip), tip) << command;
        EXPECT_EQ(ToolbarTipEnglish(command), tip) << "the table's English is the skin's: " << command;
    }
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const auto& [command, tip] : tips)
        EXPECT_TRUE(testenv::IsMarked(ToolbarTip(command, tip))) << command << " " << tip;
    platform::StringTable::DropLanguage();
}
