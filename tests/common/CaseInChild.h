#pragma once
// A test case about a screen the test process does not have (a laptop's size, a high-density
// scale): the case runs again in a process of its own started with that screen, and its outcome
// counts here.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "tests/common/WaitLimits.h"

namespace testenv {

// Runs the current case in a child process with `environment` ("NAME=value" entries) and checks
// that it passed there.
inline void RunCaseInChild(const std::vector<std::string>& environment) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    ChildProgram child("/proc/self/exe",
                       {std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()},
                       environment);
    EXPECT_TRUE(child.Started());
    const std::optional<int> status = child.WaitForEnd(kEventLimitMs);
    EXPECT_TRUE(status.has_value());
    if (status) {
        EXPECT_EQ(*status, 0) << DescribeEnd(*status) << "\n" << child.Output();
    }
    EXPECT_NE(child.Output().find("[  PASSED  ] 1 test"), std::string::npos) << child.Output();
}

}  // namespace testenv
