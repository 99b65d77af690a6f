/*
 * Tests choosing and running the tool that sets the desktop background. ScopedDesktop puts a
 * folder of shell-script tools ahead of PATH and sets XDG_CURRENT_DESKTOP, restoring both when it
 * goes out of scope; MakeTool writes a script that logs every argument in brackets, one call per
 * line, and exits with a chosen code, so a test can read back exactly which arguments reached the
 * tool. The cases cover recognising desktop names, the GNOME call through gsettings, failures, and
 * the command lists built for each desktop.
 */
#include "platform/DesktopBackground.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/common/TestEnvironment.h"

using namespace platform;

namespace {

// Puts a folder of stand-in tools first on PATH and names the desktop for one test.
class ScopedDesktop {
public:
    ScopedDesktop(const std::string& tools, const char* desktop) {
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        const char* current = std::getenv("XDG_CURRENT_DESKTOP");
        m_hadDesktop = current != nullptr;
        m_oldDesktop = current ? current : "";
        setenv("PATH", (tools + ":" + m_oldPath).c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", desktop, 1);
    }
    ~ScopedDesktop() {
        setenv("PATH", m_oldPath.c_str(), 1);
        if (m_hadDesktop)
            setenv("XDG_CURRENT_DESKTOP", m_oldDesktop.c_str(), 1);
        else
            unsetenv("XDG_CURRENT_DESKTOP");
    }

private:
    std::string m_oldPath, m_oldDesktop;
    bool m_hadDesktop = false;
};

// A tool that appends its arguments, one call a line, to `log`, and ends with `code`.
void MakeTool(const std::string& folder, const std::string& name, const std::string& log, int code) {
    const std::string path = folder + "/" + name;
    // Arguments are printed as [arg] with no separator, so a logged line such as
    // [set][org.gnome.desktop.background][picture-options][wallpaper] is one call with four
    // arguments.
    testenv::WriteFile(path, "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done >> '" + log +
                                 "'\necho >> '" + log + "'\nexit " + std::to_string(code) + "\n");
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(DesktopBackground, DesktopNamesAreRecognised) {
    // A colon-separated list is recognised by one of its entries, and a name only matches whole:
    // GNOMEISH and LXQt give Unknown.
    const std::pair<const char*, DesktopKind> cases[] = {
        {"GNOME", DesktopKind::Gnome},       {"ubuntu:GNOME", DesktopKind::Gnome},
        {"X-Cinnamon", DesktopKind::Cinnamon}, {"MATE", DesktopKind::Mate},
        {"KDE", DesktopKind::Kde},           {"XFCE", DesktopKind::Xfce},
        {"LXQt", DesktopKind::Unknown},      {"", DesktopKind::Unknown},
        {"GNOMEISH", DesktopKind::Unknown},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(DesktopKindFromName(name), kind) << name;
}

TEST(DesktopBackground, GnomeGetsTheFileUriAndTheStyleThroughGsettings) {
    const std::string folder = testenv::MakeTempFolder("gnome");
    const std::string log = folder + "/calls";
    MakeTool(folder, "gsettings", log, 0);
    ScopedDesktop desktop(folder, "ubuntu:GNOME");
    // A name that a shell would take apart reaches the settings store as one value.
    // A name that is no valid UTF-8 (Latin-1 "café") is encoded by its own bytes.
    const std::string picture = folder + "/my wall;$(x) caf\xe9.bmp";
    ASSERT_TRUE(SetDesktopBackground(picture, BackgroundStyle::Tile));
    const std::string calls = testenv::ReadFile(log);
    // The blank is logged as %20 and the invalid byte as %E9, so the byte reaches the URI
    // percent-encoded rather than converted.
    EXPECT_NE(calls.find("%20caf%E9.bmp]"), std::string::npos) << calls;
    // Tile reaches gsettings as the value wallpaper for picture-options.
    EXPECT_NE(calls.find("[set][org.gnome.desktop.background][picture-options][wallpaper]"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("[picture-uri][file://" + folder + "/my%20wall"), std::string::npos)
        << calls;
}

TEST(DesktopBackground, FailingToolOrUnknownDesktopIsNoSuccess) {
    const std::string folder = testenv::MakeTempFolder("failing");
    const std::string log = folder + "/calls";
    MakeTool(folder, "gsettings", log, 1);
    {
        ScopedDesktop desktop(folder, "GNOME");
        EXPECT_FALSE(SetDesktopBackground("/tmp/a.bmp", BackgroundStyle::Fit));
    }
    {
        ScopedDesktop desktop(folder, "LXQt");
        EXPECT_FALSE(SetDesktopBackground("/tmp/a.bmp", BackgroundStyle::Fit));
    }
    {
        // The rest of PATH is still searched, so this expects the machine to have no
        // plasma-apply-wallpaperimage of its own.
        ScopedDesktop desktop("/nonexistent", "KDE");
        EXPECT_FALSE(SetDesktopBackground("/tmp/a.bmp", BackgroundStyle::Fit)) << "tool missing";
    }
}

TEST(DesktopBackground, EachDesktopHasItsOwnTool) {
    // KDE needs one command, MATE and XFCE two, the style first and the file second; XFCE takes
    // Tile as the value 2, and an unknown desktop gets no commands.
    EXPECT_EQ(BackgroundCommands(DesktopKind::Kde, "/p.bmp", BackgroundStyle::Fit),
              (std::vector<std::vector<std::string>>{{"plasma-apply-wallpaperimage", "/p.bmp"}}));
    const auto mate = BackgroundCommands(DesktopKind::Mate, "/p.bmp", BackgroundStyle::Center);
    ASSERT_EQ(mate.size(), 2u);
    EXPECT_EQ(mate[0].back(), "centered");
    EXPECT_EQ(mate[1].back(), "/p.bmp") << "MATE stores a plain file name";
    const auto xfce = BackgroundCommands(DesktopKind::Xfce, "/p.bmp", BackgroundStyle::Tile);
    ASSERT_EQ(xfce.size(), 2u);
    EXPECT_EQ(xfce[0][0], "xfconf-query");
    EXPECT_EQ(xfce[0].back(), "2");
    EXPECT_EQ(xfce[1].back(), "/p.bmp");
    EXPECT_TRUE(BackgroundCommands(DesktopKind::Unknown, "/p.bmp", BackgroundStyle::Fit).empty());
}
