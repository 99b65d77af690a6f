#include "core/files/YesNoQuestion.h"

#include <gtest/gtest.h>

#include "core/files/FileCopy.h"
#include "core/ui/YesNoBox.h"
#include "tests/common/ShownBoxFit.h"
#include "tests/common/TestEnvironment.h"

namespace {

// The question before a copy replaces a file names that file: in the box the program installs, a
// name as long as a name may be is shown whole and the box stays within the screen; its Yes
// replaces the file.
TEST(YesNoQuestion, TheReplaceQuestionShowsAllOfALongNameWithinTheScreen) {
    const YesNoAnswerer previous = SetYesNoAnswerer({});
    AskYesNoInTheSuitesBox();
    const std::string folder = testenv::MakeTempFolder("copy");
    const std::string source = folder + "/new.jpg";
    const std::string target = folder + "/" + testenv::LongestPhotoName();
    ASSERT_TRUE(testenv::WriteFile(source, "the new photo"));
    ASSERT_TRUE(testenv::WriteFile(target, "the old photo"));
    bool copied = false;
    const std::vector<std::string> why = testenv::LookAtTheBoxOf(
        [&] { copied = CopyFileAsk(source, target, true); }, QStringLiteral("Holiday_by_the_sea"),
        QStringLiteral("Yes"));
    SetYesNoAnswerer(previous);
    EXPECT_EQ(why, std::vector<std::string>{});
    EXPECT_TRUE(copied);
    EXPECT_EQ(testenv::ReadFile(target), "the new photo");
}

// Without a box installed nobody is asked: the answer is No, and nothing is replaced.
TEST(YesNoQuestion, WithoutABoxTheAnswerIsNo) {
    const YesNoAnswerer previous = SetYesNoAnswerer({});
    const std::string folder = testenv::MakeTempFolder("copy");
    ASSERT_TRUE(testenv::WriteFile(folder + "/new.jpg", "the new photo"));
    ASSERT_TRUE(testenv::WriteFile(folder + "/old.jpg", "the old photo"));
    EXPECT_FALSE(CopyFileAsk(folder + "/new.jpg", folder + "/old.jpg", true));
    SetYesNoAnswerer(previous);
    EXPECT_EQ(testenv::ReadFile(folder + "/old.jpg"), "the old photo");
}

}  // namespace
