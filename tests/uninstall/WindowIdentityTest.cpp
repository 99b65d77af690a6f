// Each program's windows belong to its menu entry and carry its entry's icon: a dock shows them
// as the entry, not as a nameless program. The uninstaller's windows are the uninstaller's
// whoever draws them: ZELapp draws them when the uninstaller hands its run over. Run on a private
// X server, as a desktop shows them.
#include <gtest/gtest.h>

#include <QImage>
#include <QStandardPaths>
#include <QStringList>
#include <string>
#include <vector>

#include "core/files/DesktopIntegration.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/ShownIdentity.h"

namespace {

// The window's icon pictures as the X server held them (_NET_WM_ICON: width, height, then the
// ARGB pixels, for each picture), each compared with `expected`: true when one of them is it.
bool ShowsIcon(const testenv::ShownIdentity& shown, const QImage& expected) {
    const std::string& said = shown.icons;
    std::vector<uint32_t> values;
    const QStringList fields = QString::fromStdString(said.substr(said.find(' ') + 1)).split(',');
    for (const QString& field : fields) values.push_back(field.trimmed().toUInt());
    const QImage picture = expected.convertToFormat(QImage::Format_ARGB32);
    for (size_t at = 0; at + 2 <= values.size();) {
        const uint32_t width = values[at], height = values[at + 1];
        const size_t end = at + 2 + size_t{width} * height;
        if (width == 0 || end > values.size())
            return false;
        bool same = int(width) == picture.width() && int(height) == picture.height();
        for (size_t i = 0; same && i < size_t{width} * height; ++i)
            same = values[at + 2 + i] == picture.pixel(int(i % width), int(i / width));
        if (same)
            return true;
        at = end;
    }
    return false;
}

}  // namespace

TEST(WindowIdentity, EachProgramsWindowsBelongToItsEntryAndShowItsIcon) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    // The editor opens its own window; ZELapp its first start; the uninstaller its question, and
    // ZELapp's uninstall run the same question. (A player shows a window only with an album
    // appended to it: the players' tests.)
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* owner;  // the program the windows belong to, the class of its windows
        const char* entry;  // the desktop entry the suite writes for it
        const char* icon;
    } const cases[] = {{"zelapp", {}, "zelapp", kStartLauncherFile, "mnemora"},
                       {"x9kimager", {}, "x9kimager", kX9kOpenerFile, "mnemora"},
                       {"uninstall", {}, "uninstall", kUninstallLauncherFile, "mnemora-uninstall"},
                       {"zelapp", {"uninstall"}, "uninstall", kUninstallLauncherFile, "mnemora-uninstall"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.arguments.empty() ? "" : " " + c.arguments.front()));
        std::string why;
        const auto shown = testenv::StartAndReadIdentity(testenv::BuiltProgram(c.program), c.arguments,
                                                         display.Name(), IDENTITY_PROBE, why);
        ASSERT_TRUE(shown) << why;
        std::string entryName = c.entry;
        entryName.resize(entryName.size() - std::string(".desktop").size());
        EXPECT_EQ(shown->probeNote, "desktop=" + entryName + " icon=1");
        const QImage icon(QString(MNEMORA_BIN_DIR "/icons/hicolor/48x48/apps/%1.png").arg(c.icon));
        ASSERT_FALSE(icon.isNull()) << c.icon;
        EXPECT_TRUE(ShowsIcon(*shown, icon)) << c.icon << ": " << shown->icons.substr(0, 100);
        // The class the entry names as its StartupWMClass (DesktopIntegration) is the program's.
        EXPECT_NE(shown->windowProperties.find("WM_CLASS(STRING) = \"" + std::string(c.owner) + "\", \"" +
                                               c.owner + "\""),
                  std::string::npos)
            << shown->windowProperties;
        const ProgramEntry* tie = EntryOfProgram(c.owner);
        ASSERT_NE(tie, nullptr);
        EXPECT_STREQ(tie->launcherFile, c.entry);
        EXPECT_STREQ(tie->icon, c.icon);
    }
}
