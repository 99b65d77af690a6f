// The README's command lists every text of the uninstaller's table, in the words the table has.
#include <gtest/gtest.h>

#include <map>

#include "tests/common/ListedTexts.h"
#include "uninstall/UninstallStrings.h"

TEST(ListedTexts, TheReadmeListsEveryTextOfTheUninstallersTable) {
    const auto registered = testenv::RegisteredTexts([] { uninst::RegisterUninstallStrings(); });
    ASSERT_GT(registered.size(), 20u);
    EXPECT_EQ(testenv::UnlistedTexts(registered, "uninstall"), (std::map<uint32_t, std::string>{}))
        << testenv::ReadmeTextsCommand();
}
