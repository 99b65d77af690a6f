// However a logged-in ZELapp ends, as long as it can still act, it leaves the Photo Protector
// enciphered: the X server going away under it, SIGTERM, SIGHUP, SIGINT, SIGQUIT (Ctrl+Backslash
// in its terminal), SIGUSR1, or SIGTERM while a box waits for the user. The built program runs on
// a private X server of its own and is logged in the way a user does it, with the pointer and the
// keyboard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "core/account/AccountRecord.h"
#include "protector/ProtectorLeftovers.h"
#include "protector/ProtectorWalk.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/zelapp/ZelAppFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kEndLimitMs = testenv::kEventLimitMs;
const std::string kOwnerName = "keeper of photos";
const std::string kOwnerPassword = "a long secret";

// Runs xdotool on the display; answers what it printed, trimmed.
std::string Xdotool(const std::string& display, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    tool.setProcessEnvironment(environment);
    tool.start("xdotool", arguments);
    tool.waitForFinished(kEndLimitMs);
    return tool.readAllStandardOutput().trimmed().toStdString();
}

// Asks again and again until `done` holds or the limit passes.
bool EventuallyHolds(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndLimitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

struct KeptPhoto {
    std::string name;
    std::string bytes;
};

// ZELapp running on its own display over an account whose Photo Protector holds only .ejp files.
class LoggedInZelApp {
public:
    LoggedInZelApp() {
        root_ = zeltest::MakeHomeFolder("ends") + "/Folder-Album";
        folder_ = root_ + "/Photo Protector";
        for (const char* sub : {"Photo Organizer", "Photo Protector/trip", "Background Music"})
            fs::create_directories(root_ + "/" + sub);
        account_.m_OptionBlock.userName = kOwnerName;
        account_.m_OptionBlock.root = root_;
        account_.m_szPassword = kOwnerPassword;
        EXPECT_TRUE(account_.SaveOptionBlock());
        EXPECT_TRUE(account_.RememberUser(kOwnerName));
        photos_ = {{"a.jpg", testenv::PatternBytes(300000, 'a')},
                   {"trip/b.tif", testenv::PatternBytes(70000, 'b')},
                   {"trip/c.mov", testenv::PatternBytes(5000, 'c')}};
        for (const KeptPhoto& photo : photos_)
            testenv::WriteFile(folder_ + "/" + photo.name, photo.bytes);
        testenv::WriteFile(folder_ + "/song.mp3", "music stays plain");
        ProtectFolderTree(account_, folder_, true, nullptr);
        EXPECT_EQ(FindPlainProtectableFiles(folder_), std::vector<std::string>{});
    }

    // Starts the program and logs in as a user would: a click on the cover opens the organizer,
    // the tree's menu on the Photo Protector offers the login, the password goes in.
    // Answers the step that did not come about, empty once logged in.
    std::string StartAndLogIn() {
        if (display_.Name().empty())
            return "no X server";
        program_ = std::make_unique<testenv::ChildProgram>(
            testenv::BuiltProgram("zelapp"), std::vector<std::string>{},
            std::vector<std::string>{"DISPLAY=" + display_.Name(), "QT_QPA_PLATFORM=xcb"});
        if (!program_->WaitForFirstWindow(kEndLimitMs))
            return "no window";
        const std::string frame = Windows("^Mnemora$");
        std::map<std::string, int> geometry;
        std::istringstream lines(Xdotool(
            display_.Name(), {"getwindowgeometry", "--shell", QString::fromStdString(frame)}));
        for (std::string line; std::getline(lines, line);)
            if (line.find('=') != std::string::npos)
                geometry[line.substr(0, line.find('='))] =
                    std::atoi(line.c_str() + line.find('=') + 1);
        const int x = geometry["X"], y = geometry["Y"];
        Click(x + geometry["WIDTH"] / 2, y + geometry["HEIGHT"] / 2);
        // The tree's first row (the Photo Organizer) takes the focus; the one below it is the
        // Photo Protector, whose menu holds the login.
        const bool menuOpen = EventuallyHolds([&] {
            Click(x + 140, y + 116);
            const std::string before = Windows("");
            Keys({"Down", "Menu"});
            if (Windows("") != before)
                return true;
            Keys({"Escape"});
            return false;
        });
        if (!menuOpen)
            return "no menu on the Photo Protector";
        Keys({"Down", "Down", "Return"});
        // The frame takes the name of the folder it shows: the dialog is the other window.
        std::string login;
        const auto dialogShown = [&] {
            std::istringstream ids(Windows("^Photo Protector$"));
            for (std::string id; std::getline(ids, id);)
                if (id != frame)
                    login = id;
            return !login.empty();
        };
        if (!EventuallyHolds(dialogShown))
            return "no login dialog";
        // The user name is offered; the password field has the focus once the dialog has.
        Xdotool(display_.Name(), {"windowfocus", QString::fromStdString(login)});
        Xdotool(display_.Name(), {"type", QString::fromStdString(kOwnerPassword)});
        Keys({"Return"});
        const bool deciphered = EventuallyHolds(
            [&] { return FindPlainProtectableFiles(folder_).size() == photos_.size(); });
        return deciphered ? "" : "not logged in";
    }

    // The box the tree shows when the Photo Protector is hidden, left waiting for its OK.
    bool ShowABox() {
        Keys({"Menu"});
        Keys({"Up", "Up", "Return"});
        return EventuallyHolds([&] { return !Windows("^Information!$").empty(); });
    }

    void Keys(const QStringList& keys) {
        Xdotool(display_.Name(), QStringList{"key", "--delay", "100"} + keys);
    }
    // The pointer leaves afterwards, so that no tooltip comes up beside the window.
    void Click(int x, int y) {
        Xdotool(display_.Name(), {"mousemove", QString::number(x), QString::number(y), "click", "1",
                                  "mousemove", "0", "0"});
    }
    // What a failure shows: the program's windows by name, and what it wrote.
    std::string Report() {
        if (!program_)
            return {};
        std::string report = "windows:";
        std::istringstream ids(Windows(""));
        for (std::string id; std::getline(ids, id);)
            report += " \"" +
                      Xdotool(display_.Name(), {"getwindowname", QString::fromStdString(id)}) +
                      "\"";
        return report + "\n" + program_->Output();
    }

    // The program's visible windows whose names match, one id a line.
    std::string Windows(const std::string& name) {
        QStringList arguments = {"search", "--onlyvisible", "--pid",
                                 QString::number(program_->Pid())};
        if (!name.empty())
            arguments << "--name" << QString::fromStdString(name);
        return Xdotool(display_.Name(), arguments);
    }

    // Every photo back with its bytes after a login of the account's own.
    void ExpectEveryPhotoWhole() {
        ProtectFolderTree(account_, folder_, false, nullptr);
        for (const KeptPhoto& photo : photos_)
            EXPECT_EQ(testenv::ReadFile(folder_ + "/" + photo.name), photo.bytes) << photo.name;
        EXPECT_EQ(testenv::ReadFile(folder_ + "/song.mp3"), "music stays plain");
    }

    testenv::PrivateDisplay display_;
    std::unique_ptr<testenv::ChildProgram> program_;
    AccountRecord account_;
    std::string root_, folder_;
    std::vector<KeptPhoto> photos_;
};

struct ProtectorEnd {
    const char* name;
    std::function<void(LoggedInZelApp&)> make;
};

const ProtectorEnd kProtectorEnds[] = {
    {"DisplayLost", [](LoggedInZelApp& app) { app.display_.Stop(); }},
    {"Sigterm", [](LoggedInZelApp& app) { app.program_->Signal(SIGTERM); }},
    {"Sighup", [](LoggedInZelApp& app) { app.program_->Signal(SIGHUP); }},
    {"Sigint", [](LoggedInZelApp& app) { app.program_->Signal(SIGINT); }},
    {"Sigquit", [](LoggedInZelApp& app) { app.program_->Signal(SIGQUIT); }},
    {"Sigusr1", [](LoggedInZelApp& app) { app.program_->Signal(SIGUSR1); }},
    {"SigtermWhileABoxWaits",
     [](LoggedInZelApp& app) {
         ASSERT_TRUE(app.ShowABox());
         app.program_->Signal(SIGTERM);
     }},
};

void PrintTo(const ProtectorEnd& end, std::ostream* out) {
    *out << end.name;
}

class ProtectorEnds : public testing::TestWithParam<ProtectorEnd> {};

TEST_P(ProtectorEnds, NoPhotoIsLeftPlain) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    LoggedInZelApp app;
    const std::string missing = app.StartAndLogIn();
    ASSERT_EQ(missing, "") << app.Report();
    GetParam().make(app);
    const std::optional<int> status = app.program_->WaitForEnd(kEndLimitMs);
    ASSERT_TRUE(status.has_value()) << "still running\n" << app.program_->Output();
    EXPECT_EQ(FindPlainProtectableFiles(app.folder_), std::vector<std::string>{})
        << testenv::DescribeEnd(*status) << "\n"
        << app.program_->Output();
    app.ExpectEveryPhotoWhole();
}

INSTANTIATE_TEST_SUITE_P(Ends, ProtectorEnds, testing::ValuesIn(kProtectorEnds),
                         [](const testing::TestParamInfo<ProtectorEnd>& info) {
                             return info.param.name;
                         });

}  // namespace
