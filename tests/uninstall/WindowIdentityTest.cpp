// Each program's windows belong to its menu entry and carry the suite's icon: a dock shows them
// as the entry, not as a nameless program. Run on a private X server, as a desktop shows them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <csignal>

#include "core/files/DesktopIntegration.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/WaitLimits.h"

namespace {

// What a tool printed on the display, trimmed.
std::string OnDisplay(const std::string& display, const QString& tool, const QStringList& arguments) {
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    run.setProcessEnvironment(environment);
    run.start(tool, arguments);
    run.waitForFinished(testenv::kEventLimitMs);
    return run.readAllStandardOutput().trimmed().toStdString();
}

}  // namespace

TEST(WindowIdentity, EachProgramsWindowsBelongToItsEntryAndShowTheSuitesIcon) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    // The editor opens its own window; ZELapp its first start; the uninstaller its question.
    // (A player shows a window only with an album appended to it.)
    for (const char* program : {"zelapp", "x9kimager", "uninstall"}) {
        testenv::ChildProgram child(testenv::BuiltProgram(program), {},
                                    {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"});
        ASSERT_TRUE(child.WaitForFirstWindow(testenv::kEventLimitMs)) << program << child.Output();
        const std::string window = OnDisplay(display.Name(), "xdotool",
                                             {"search", "--onlyvisible", "--pid", QString::number(child.Pid())});
        ASSERT_FALSE(window.empty()) << program;
        const QString id = QString::fromStdString(window.substr(0, window.find('\n')));
        const std::string shown = OnDisplay(display.Name(), "xprop", {"-id", id, "WM_CLASS", "_NET_WM_ICON"});
        EXPECT_EQ(shown.find("_NET_WM_ICON:  not found"), std::string::npos) << program << "\n" << shown.substr(0, 300);
        EXPECT_NE(shown.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos) << program << shown.substr(0, 300);
        // The class the entry names as its StartupWMClass (DesktopIntegration) is the program's.
        EXPECT_NE(shown.find("WM_CLASS(STRING) = \"" + std::string(program) + "\", \"" + program + "\""),
                  std::string::npos)
            << program << "\n" << shown.substr(0, 300);
        EXPECT_NE(EntryOfProgram(program), nullptr) << program;
        child.Signal(SIGTERM);
        child.WaitForEnd(testenv::kEventLimitMs);
    }
}
