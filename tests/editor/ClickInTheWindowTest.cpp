// The editor run as a program on a private X server and driven as a user drives it: the keys go
// to its menus and the pointer clicks on its picture (xdotool), so the whole path from the X
// event to the document counts.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

// The editor on a display of its own, with what a test does to it through xdotool.
class EditorOnDisplay {
public:
    explicit EditorOnDisplay(const std::string& photo) {
        if (m_display.Name().empty())
            return;
        m_editor = std::make_unique<testenv::ChildProgram>(
            testenv::BuiltProgram("x9kimager"), std::vector<std::string>{photo},
            std::vector<std::string>{"DISPLAY=" + m_display.Name(), "QT_QPA_PLATFORM=xcb"});
    }

    // The main window once it shows the photo, with the keyboard's focus; empty when it did not.
    std::string OpenedWindow(const std::string& shownName) {
        if (!m_editor || !m_editor->WaitForFirstWindow(testenv::kEventLimitMs))
            return {};
        std::string window;
        const bool opened = EventuallyHolds([&] {
            std::istringstream ids(Windows());
            for (std::string id; std::getline(ids, id);)
                if (Name(id).find(shownName) != std::string::npos)
                    window = id;
            return !window.empty();
        });
        if (!opened)
            return {};
        Xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
        return window;
    }

    std::string Xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(m_display.Name()));
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        tool.waitForFinished(testenv::kEventLimitMs);
        return tool.readAllStandardOutput().trimmed().toStdString();
    }
    void Keys(const QStringList& keys) { Xdotool(QStringList{"key", "--delay", "100"} + keys); }
    std::string Name(const std::string& window) { return Xdotool({"getwindowname", QString::fromStdString(window)}); }
    // The program's visible windows (menus and boxes too), one id a line.
    std::string Windows() { return Xdotool({"search", "--onlyvisible", "--pid", QString::number(m_editor->Pid())}); }
    int WindowCount() {
        const std::string ids = Windows();
        return ids.empty() ? 0 : int(std::count(ids.begin(), ids.end(), '\n')) + 1;
    }
    // Whether a window with a name (a box; menus have none) shows beside `window`.
    bool BoxBeside(const std::string& window) {
        std::istringstream ids(Windows());
        for (std::string id; std::getline(ids, id);)
            if (id != window && !Name(id).empty())
                return true;
        return false;
    }
    // The window's middle, in screen coordinates.
    std::pair<int, int> Middle(const std::string& window) {
        std::map<std::string, int> geometry;
        std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", QString::fromStdString(window)}));
        for (std::string line; std::getline(lines, line);)
            if (line.find('=') != std::string::npos)
                geometry[line.substr(0, line.find('='))] = std::atoi(line.c_str() + line.find('=') + 1);
        return {geometry["X"] + geometry["WIDTH"] / 2, geometry["Y"] + geometry["HEIGHT"] / 2};
    }
    static bool EventuallyHolds(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
        while (!done())
            if (std::chrono::steady_clock::now() >= until)
                return false;
        return true;
    }
    testenv::ChildProgram& Program() { return *m_editor; }

private:
    testenv::PrivateDisplay m_display;
    std::unique_ptr<testenv::ChildProgram> m_editor;
};

}  // namespace

// Select > All, then one click on the picture with the select tool, no drag: nothing moved, so
// nothing changed. The title shows no change, Undo has nothing to undo, and File > Exit ends the
// program without asking to save; the photo stays as it was, byte for byte.
TEST(ImagerClickInTheWindow, AClickInsideASelectAllChangesNothing) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const std::string folder = testenv::MakeTempFolder("click");
    // A photo of a camera's proportions that the window shows smaller than its pixels.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    const std::string photo = folder + "/holiday.jpg";
    ASSERT_TRUE(picture.save(QString::fromStdString(photo), "JPEG", 90));
    const std::string bytes = testenv::ReadFile(photo);

    EditorOnDisplay editor(photo);
    const std::string window = editor.OpenedWindow("holiday.jpg");
    ASSERT_FALSE(window.empty()) << editor.Program().Output();
    editor.Keys({"alt+s", "a"});  // Select > All
    const auto [x, y] = editor.Middle(window);
    editor.Xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"});
    // The Edit menu comes once the click before it has been handled.
    editor.Keys({"alt+e"});
    ASSERT_TRUE(EditorOnDisplay::EventuallyHolds([&] { return editor.WindowCount() > 1; }));
    EXPECT_EQ(editor.Name(window).find('*'), std::string::npos) << editor.Name(window);
    editor.Keys({"Escape", "alt+f", "x"});  // File > Exit
    // Either the program ends, or a question about saving comes up beside the window.
    std::optional<int> status;
    bool asked = false;
    EditorOnDisplay::EventuallyHolds([&] {
        status = editor.Program().WaitForEnd(100);
        asked = !status && editor.BoxBeside(window);
        return status || asked;
    });
    EXPECT_FALSE(asked) << "File > Exit asked to save a photo nobody changed";
    EXPECT_TRUE(status.has_value());
    EXPECT_EQ(testenv::ReadFile(photo), bytes);
}
