// The editor opens the photo its command line names, as a file manager or the organizer starts
// it: the program itself runs on a private X server, so the whole path from its main counts.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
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
