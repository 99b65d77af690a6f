#pragma once
// A laptop's screen, 1366 x 768, for a test case about windows that must fit it: the case runs
// again in a process of its own whose offscreen screen has that size.

#include <QGuiApplication>
#include <QScreen>

#include <string>

#include "tests/common/CaseInChild.h"
#include "tests/common/TestEnvironment.h"

namespace testenv {

// True in the process on the laptop's screen. Elsewhere the current case is run there, its
// outcome checked, and false answered: the caller then returns.
inline bool OnLaptopScreen() {
    if (QGuiApplication::primaryScreen()->geometry().size() == QSize(1366, 768))
        return true;
    const std::string screens = MakeTempFolder("screen") + "/laptop.json";
    EXPECT_TRUE(WriteFile(
        screens, R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768}]})"));
    RunCaseInChild({"QT_QPA_PLATFORM=offscreen:configfile=" + screens});
    return false;
}

}  // namespace testenv
