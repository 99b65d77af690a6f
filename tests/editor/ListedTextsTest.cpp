// The README's command lists every text of the image editor's table, in the words the table has.
#include <gtest/gtest.h>

#include <map>

#include "editor/strings/ImagerStrings.h"
#include "tests/common/ListedTexts.h"

TEST(ListedTexts, TheReadmeListsEveryTextOfTheEditorsTable) {
    const auto registered = testenv::RegisteredTexts([] { RegisterImagerStrings(); });
    ASSERT_GT(registered.size(), 200u);
    EXPECT_EQ(testenv::UnlistedTexts(registered, "x9kimager"), (std::map<uint32_t, std::string>{}))
        << testenv::ReadmeTextsCommand();
    RegisterImagerStrings();
}

// The words the editor offers or names a file with before the user typed any are the table's
// too, so a language file's list holds them.
TEST(ListedTexts, TheWordsTheEditorOffersUntypedAreListed) {
    const std::map<uint32_t, std::string> listed = testenv::ListedTextsOfProgram("x9kimager");
    for (const auto& [number, english] : {std::pair<uint32_t, std::string>{59396, "My Photo Album"}, {62820, "print"}}) {
        const auto it = listed.find(number);
        ASSERT_NE(it, listed.end()) << number;
        EXPECT_EQ(it->second, english);
    }
}
