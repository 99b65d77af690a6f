// The editor opens the photo its command line names, as a file manager or the organizer starts
// it: the program itself runs on a private X server, so the whole path from its main counts.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <filesystem>

#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

// The names of the program's windows on the display, one a line.
std::string WindowNames(const std::string& display, pid_t pid) {
    const auto run = [&](const QString& tool, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        process.waitForFinished(testenv::kEventLimitMs);
        return process.readAllStandardOutput().trimmed();
    };
    std::string names;
    for (const QByteArray& id : run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)}).split('\n'))
        if (!id.isEmpty())
            names += run("xprop", {"-id", QString::fromLatin1(id), "_NET_WM_NAME"}).toStdString() + "\n";
    return names;
}

}  // namespace

// A photo named on an old system, its name no valid UTF-8 ("café" in Latin-1): the editor opens
// it under its own bytes (its window names it), and shows no box that it could not be opened.
TEST(ImagerCommandLine, APhotoWhoseNameIsNotUtf8OpensFromTheCommandLine) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const std::string folder = testenv::MakeTempFolder("latin1");
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/new.jpg"), "JPEG"));
    const std::string photo = folder + "/caf\xe9.jpg";
    std::filesystem::rename(folder + "/new.jpg", photo);

    testenv::ChildProgram editor(testenv::BuiltProgram("x9kimager"), {photo},
                                 {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"});
    ASSERT_TRUE(editor.WaitForFirstWindow(testenv::kEventLimitMs)) << editor.Output();
    // The picture is decoded while the window paints: its name shows in the title once it is
    // open, or a box says it could not be.
    const std::string opened = " - [" + folder + "/caf";
    std::string names;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
    do {
        names = WindowNames(display.Name(), editor.Pid());
    } while (names.find(opened) == std::string::npos && std::count(names.begin(), names.end(), '\n') < 2 &&
             std::chrono::steady_clock::now() < limit);
    editor.Signal(SIGTERM);
    editor.WaitForEnd(testenv::kEventLimitMs);
    // The title shows the name's byte that is no character as a stand-in; the folder is the photo's.
    EXPECT_NE(names.find(opened), std::string::npos) << names;
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 1) << "a box besides the window:\n" << names;
}

// The editor started on a photo tells its first window once the photo is painted in it, not when
// its frame first shows with the photo still being decoded: a start measured to that moment is
// what the user waits for. The program is stopped as it tells, and the screen then shows the photo.
TEST(ImagerCommandLine, TheFirstWindowIsToldOnceThePhotoIsPainted) {
    for (const char* tool : {"Xvfb", "import"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    // Large enough that its decode outlasts the frame's first paint by far.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(qRgb(220, 30, 40));
    const std::string photo = testenv::MakeTempFolder("large") + "/red.jpg";
    ASSERT_TRUE(picture.save(QString::fromStdString(photo), "JPEG"));

    testenv::ChildProgram editor(testenv::BuiltProgram("x9kimager"), {photo},
                                 {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"});
    ASSERT_TRUE(editor.WaitForFirstWindow(testenv::kEventLimitMs)) << editor.Output();
    editor.Signal(SIGSTOP);
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    grab.setProcessEnvironment(environment);
    grab.start("import", {"-window", "root", "png:-"});
    grab.waitForFinished(testenv::kEventLimitMs);
    editor.Signal(SIGCONT);
    QImage screen;
    ASSERT_TRUE(screen.loadFromData(grab.readAllStandardOutput(), "PNG"));
    int64_t red = 0;
    for (int y = 0; y < screen.height(); y += 4)
        for (int x = 0; x < screen.width(); x += 4) {
            const QColor c = screen.pixelColor(x, y);
            red += std::abs(c.red() - 220) < 24 && c.green() < 60 && c.blue() < 70;
        }
    const int64_t sampled = int64_t(screen.width() / 4) * (screen.height() / 4);
    EXPECT_GT(red * 4, sampled) << "a quarter of the screen or more shows the photo when the window is told";
    editor.Signal(SIGTERM);
    editor.WaitForEnd(testenv::kEventLimitMs);
}

