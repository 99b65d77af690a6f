#pragma once
// A high-density screen, scaled by 2 as a desktop scales it, for a test case about what is drawn
// there: the case runs again in a process of its own whose screen has that scale.

#include <QGuiApplication>

#include "tests/common/CaseInChild.h"

namespace testenv {

// True in the process whose screen is scaled by 2. Elsewhere the current case is run there, its
// outcome checked, and false answered: the caller then returns.
inline bool OnDoubleScaleScreen() {
    if (qGuiApp->devicePixelRatio() == 2.0)
        return true;
    RunCaseInChild({"QT_SCALE_FACTOR=2"});
    return false;
}

}  // namespace testenv
