#pragma once
// The editor started as a user starts it, in a program folder of the test's own: the base of the
// tests that drive its main window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"

class EditorAppTest : public testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramFolder(program); }
    void TearDown() override {
        if (started)
            app.ExitInstance(0);
        platform::StringTable::DropLanguage();
        platform::OverrideProgramFolder("");
    }
    void Start(const std::vector<std::string>& arguments) {
        ASSERT_TRUE(app.InitInstance(arguments));
        started = true;
    }
    imager::CMainFrame& Frame() { return *app.MainFrame(); }

    std::string program = testenv::MakeTempFolder("program");
    std::string folder = testenv::MakeTempFolder("photos");
    CQivImagerApp app;
    bool started = false;
};
