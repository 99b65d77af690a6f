#pragma once
// A laptop's screen, 1366 x 768, for a test case about windows that must fit it: the case runs
// again in a process of its own whose offscreen screen has that size.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <optional>
#include <string>

#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace testenv {

// True in the process on the laptop's screen. Elsewhere the current case is run there, its
// outcome checked, and false answered: the caller then returns.
inline bool OnLaptopScreen() {
    if (QGuiApplication::primaryScreen()->geometry().size() == QSize(1366, 768))
        return true;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string screens = MakeTempFolder("screen") + "/laptop.json";
    EXPECT_TRUE(WriteFile(
        screens, R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768}]})"));
    ChildProgram child("/proc/self/exe",
                       {std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()},
                       {"QT_QPA_PLATFORM=offscreen:configfile=" + screens});
    EXPECT_TRUE(child.Started());
    const std::optional<int> status = child.WaitForEnd(kEventLimitMs);
    EXPECT_TRUE(status.has_value());
    if (status) {
        EXPECT_EQ(*status, 0) << DescribeEnd(*status) << "\n" << child.Output();
    }
    EXPECT_NE(child.Output().find("[  PASSED  ] 1 test"), std::string::npos) << child.Output();
    return false;
}

}  // namespace testenv
