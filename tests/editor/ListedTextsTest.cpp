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
