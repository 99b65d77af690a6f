/*
 * Builds album content on disk for the organizer tests and swaps the program's questions for fixed
 * answers. Each file helper joins folder and name with a slash and returns the full path. WaitFor
 * pumps the Qt event loop while polling a condition. Boxes and YesToFileQuestions install a hook
 * in their constructor and remove it in their destructor, so the object's lifetime is exactly the
 * span of the override.
 */
#include "tests/organizer/OrganizerFixture.h"

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "tests/common/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include "core/ui/ShellFileOperation.h"

#include <filesystem>
#include <vector>

namespace orgfixture {

std::string MakeFile(const std::string& folder, const std::string& name, size_t bytes) {
    const std::string path = folder + "/" + name;
    testenv::WriteFile(path, std::string(bytes, 'x'));
    return path;
}

std::string MakeFolder(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    std::filesystem::create_directories(path);
    return path;
}

std::string MakePhoto(const std::string& folder, const std::string& name, int width, int height) {
    const std::string path = folder + "/" + name;
    // Three bytes per pixel, all set to 128, give a uniform grey picture; the buffer must hold
    // width × height × 3 bytes for the encoder.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 128);
    CSilentSink sink;
    WriteRgbToJpeg(path, rgb.data(), width, height, TRUE, 90, sink);
    return path;
}

void WriteOrder(const std::string& folder, const std::string& text) {
    testenv::WriteFile(folder + "/Zeldesk.ini", text);
}

std::string EmptiedTrash() {
    // XDG_DATA_HOME must be set, because the Trash path is built from it; the whole Trash is
    // removed, and its "files" sub-folder is returned, which is where trashed items land.
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    std::filesystem::remove_all(trash);
    return trash + "/files";
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    // Each round processes events for at most 20 ms, so the loop can overrun `ms` by about one
    // round.
    while (!condition() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A breath between rounds leaves the processor to the workers the test waits for.
        if (!condition())
            QThread::msleep(2);
    }
    // The condition is checked once more after the loop, so a condition that turns true right at
    // the time limit still counts as met.
    return condition();
}

Boxes::Boxes(int answer) {
    // The lambda captures this, which is why Boxes cannot be copied; the answerer that was active
    // before is kept so the destructor can put it back.
    previous_ = zel::SetZelMessageBoxAnswerer([this, answer](const std::string& text, const std::string&, uint32_t) {
        texts.push_back(text);
        return answer;
    });
}

Boxes::~Boxes() { zel::SetZelMessageBoxAnswerer(previous_); }

YesToFileQuestions::YesToFileQuestions() {
    CShellFileOperation::SetAskerOverride(
        [](const platform::FileOpQuestion&) { return platform::FileOpAnswer::Yes; });
}

// Clearing the override with nullptr, rather than restoring an earlier one, assumes that no other
// override was active when this one was installed.
YesToFileQuestions::~YesToFileQuestions() { CShellFileOperation::SetAskerOverride(nullptr); }

}  // namespace orgfixture
