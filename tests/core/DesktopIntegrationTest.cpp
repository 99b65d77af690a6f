#include "core/files/DesktopIntegration.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <map>

#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "platform/DesktopApps.h"
#include "tests/common/TestEnvironment.h"
#include <sstream>

namespace fs = std::filesystem;
using testenv::ReadFile;
using testenv::WriteFile;

namespace {

std::string Menu(const char* name) { return platform::ApplicationsMenuFolder() + "/" + name; }

std::string MimeAppsPath() { return platform::ConfigHomeFolder() + "/mimeapps.list"; }

// The user's list as it is before a start: written, or gone for an empty text.
void SetMimeApps(const std::string& text) {
    fs::remove(MimeAppsPath());
    if (!text.empty())
        WriteFile(MimeAppsPath(), text);
}

// The value of `key` in `group` of a key file's text; empty when it has none.
std::string KeyValue(const std::string& text, const std::string& group, const std::string& key) {
    std::istringstream in(text);
    std::string line, current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[')
            current = line;
        else if (current == "[" + group + "]" && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

// desktop-file-validate's complaints about the entry; empty when it has none or is not there.
std::string ValidatorComplaints(const std::string& path) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        return {};
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, {QString::fromStdString(path)});
    if (!run.waitForFinished(60000))
        return "desktop-file-validate did not end";
    return run.exitCode() == 0 ? std::string() : run.readAll().toStdString();
}

}  // namespace

TEST(DesktopIntegration, WritesLaunchersTypesAndIconsAndRemovesOnlyItsOwn) {
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    WriteFile(folder + "icons/hicolor/48x48/apps/mnemora.png", "icon");
    const std::string mimeApps = platform::ConfigHomeFolder() + "/mimeapps.list";
    WriteFile(mimeApps, "[Default Applications]\ntext/plain=gedit.desktop\n");
    WriteFile(Menu("gimp.desktop"), "[Desktop Entry]\nType=Application\nExec=gimp %f\n");

    WriteDesktopIntegration(folder, LauncherNames{});
    const std::string start = ReadFile(Menu(kStartLauncherFile));
    EXPECT_NE(start.find("Exec=" + folder + "zelapp login"), std::string::npos) << start;
    EXPECT_NE(start.find("Categories=Graphics;Photography;"), std::string::npos);
    EXPECT_EQ(LauncherProgram(platform::DesktopFolder() + "/Mnemora.desktop"), folder + "zelapp");
    EXPECT_EQ(LauncherProgram(Menu(kUninstallLauncherFile)), folder + "uninstall");
    const std::string opener = ReadFile(Menu(kX9kOpenerFile));
    EXPECT_NE(opener.find("Exec=" + folder + "x9kimager %f"), std::string::npos) << opener;
    EXPECT_NE(opener.find("MimeType=image/x-x9k;"), std::string::npos);
    EXPECT_NE(opener.find("NoDisplay=true"), std::string::npos);
    const std::string defaults = ReadFile(mimeApps);
    EXPECT_NE(defaults.find("application/x-ejp=mnemora-ejp-opener.desktop"), std::string::npos);
    EXPECT_NE(defaults.find("text/plain=gedit.desktop"), std::string::npos);
    EXPECT_EQ(ReadFile(MimePackagePath()), MimePackageText());
    EXPECT_EQ(ReadFile(platform::DataHomeFolder() + "/icons/hicolor/48x48/apps/mnemora.png"),
              "icon");

    // The database is rebuilt only when the package changed.
    const std::string built = platform::DataHomeFolder() + "/mime/image/x-x9k.xml";
    if (fs::exists(built)) {
        fs::remove(built);
        WriteDesktopIntegration(folder, LauncherNames{});
        EXPECT_FALSE(fs::exists(built));
    }

    EXPECT_TRUE(RemoveDesktopIntegration(folder).empty());
    for (const std::string& gone :
         {Menu(kStartLauncherFile), Menu(kUninstallLauncherFile), Menu(kEjpOpenerFile),
          Menu(kX9kOpenerFile), platform::DesktopFolder() + "/Mnemora.desktop", MimePackagePath(),
          platform::DataHomeFolder() + "/icons/hicolor/48x48/apps/mnemora.png"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(Menu("gimp.desktop")));
    EXPECT_EQ(ReadFile(mimeApps), "[Default Applications]\ntext/plain=gedit.desktop\n");
}

TEST(DesktopIntegration, PathIsInsideOnlyBelowTheFolder) {
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {{"/p/mnemora/zelapp", true},    {"/p/mnemora/sub/x", true},
                 {"/p/mnemora", false},          {"/p/mnemora/", false},
                 {"/p/mnemora2/zelapp", false},  {"/p/mnemora/../etc/x", false},
                 {"/p/mnemora/..", false},       {"", false}};
    for (const Case& c : cases) EXPECT_EQ(PathIsInside(c.path, "/p/mnemora"), c.inside) << c.path;
}

// The user's own choices for the two types stay theirs through a start and an uninstall: the
// suite's openers are added as associations, and are the default only where the user has none.
TEST(DesktopIntegration, KeepsTheUsersOwnApplicationsForTheTypes) {
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    const std::string x9k = kX9kMimeType, ejp = kEjpMimeType;
    struct Case {
        const char* name;
        std::string before;
        std::string x9kDefault, ejpDefault;  // after a start
        std::string x9kAdded;                // the x9k associations after a start
    } cases[] = {
        {"no list", "", kX9kOpenerFile, kEjpOpenerFile, std::string(kX9kOpenerFile) + ";"},
        {"the user's default",
         "[Default Applications]\n" + x9k + "=myeditor.desktop\ntext/plain=gedit.desktop\n",
         "myeditor.desktop", kEjpOpenerFile, std::string(kX9kOpenerFile) + ";"},
        {"the user's associations",
         "[Added Associations]\n" + x9k + "=gimp.desktop;\n\n[Default Applications]\n" + ejp +
             "=ejpviewer.desktop;\n",
         kX9kOpenerFile, "ejpviewer.desktop;", "gimp.desktop;" + std::string(kX9kOpenerFile) + ";"},
        {"the user removed ours",
         "[Removed Associations]\n" + x9k + "=" + kX9kOpenerFile + ";\n", "", kEjpOpenerFile, ""},
    };
    for (const Case& c : cases) {
        SetMimeApps(c.before);
        WriteDesktopIntegration(folder, LauncherNames{});
        WriteDesktopIntegration(folder, LauncherNames{});  // every start writes it again
        const std::string after = ReadFile(MimeAppsPath());
        EXPECT_EQ(KeyValue(after, "Default Applications", x9k), c.x9kDefault) << c.name << "\n" << after;
        EXPECT_EQ(KeyValue(after, "Default Applications", ejp), c.ejpDefault) << c.name << "\n" << after;
        EXPECT_EQ(KeyValue(after, "Added Associations", x9k), c.x9kAdded) << c.name << "\n" << after;
        EXPECT_TRUE(RemoveDesktopIntegration(folder).empty()) << c.name;
        EXPECT_EQ(ReadFile(MimeAppsPath()), c.before) << c.name;
        EXPECT_EQ(fs::exists(MimeAppsPath()), !c.before.empty()) << c.name;
    }

    // A default the user chose after the suite set its own stays through the next start and
    // the uninstall; only the suite's association goes.
    SetMimeApps("");
    WriteDesktopIntegration(folder, LauncherNames{});
    std::string chosen = ReadFile(MimeAppsPath());
    const std::string ours = x9k + "=" + kX9kOpenerFile + "\n";
    chosen.replace(chosen.find(ours), ours.size(), x9k + "=myeditor.desktop\n");
    WriteFile(MimeAppsPath(), chosen);
    WriteDesktopIntegration(folder, LauncherNames{});
    EXPECT_EQ(KeyValue(ReadFile(MimeAppsPath()), "Default Applications", x9k), "myeditor.desktop");
    RemoveDesktopIntegration(folder);
    const std::string left = ReadFile(MimeAppsPath());
    EXPECT_EQ(KeyValue(left, "Default Applications", x9k), "myeditor.desktop") << left;
    EXPECT_EQ(left.find("mnemora"), std::string::npos) << left;
    SetMimeApps("");
}

// Every entry is written by one writer, valid for the desktop whatever the program folder's
// name holds, named after its program, with the suite's icon and the class of the program's
// windows, and its Exec line starts that program.
TEST(DesktopIntegration, EntriesNameTheirProgramsAndStartThemFromAnyFolder) {
    const std::string folder =
        testenv::MakeTempFolder("program") + "/h9 my $dir \"q\" 100% `x`/mnemora/";
    SetMimeApps("");
    LauncherNames names;
    names.imageEditor = "Mnemora Image Editor";
    WriteDesktopIntegration(folder, names);
    struct Case {
        std::string path;
        const char* name;
        const char* program;
        const char* icon;
    } cases[] = {
        {Menu(kStartLauncherFile), "Mnemora", "zelapp", "mnemora"},
        {platform::DesktopFolder() + "/Mnemora.desktop", "Mnemora", "zelapp", "mnemora"},
        {Menu(kUninstallLauncherFile), "Uninstall Mnemora", "uninstall", "mnemora-uninstall"},
        {Menu(kEjpOpenerFile), "Mnemora", "zelapp", "mnemora"},
        {Menu(kX9kOpenerFile), "Mnemora Image Editor", "x9kimager", "mnemora"},
    };
    for (const Case& c : cases) {
        const std::string text = ReadFile(c.path);
        EXPECT_EQ(ValidatorComplaints(c.path), "") << text;
        EXPECT_EQ(KeyValue(text, "Desktop Entry", "Name"), c.name) << c.path;
        EXPECT_EQ(KeyValue(text, "Desktop Entry", "Icon"), c.icon) << c.path;
        EXPECT_EQ(KeyValue(text, "Desktop Entry", "StartupWMClass"), c.program) << c.path;
        const auto app = platform::ReadDesktopApp(c.path, "id");
        ASSERT_TRUE(app.has_value()) << c.path;
        const std::vector<std::string> command = platform::AppCommandLine(*app, "/p/a.x9k");
        ASSERT_FALSE(command.empty()) << text;
        EXPECT_EQ(command.front(), folder + c.program) << text;
        const ProgramEntry* entry = EntryOfProgram(c.program);
        ASSERT_NE(entry, nullptr) << c.program;
        EXPECT_STREQ(entry->icon, c.icon);
    }
    EXPECT_EQ(EntryOfProgram("zelapp")->launcherFile, std::string(kStartLauncherFile));
    EXPECT_EQ(EntryOfProgram("x9kimager")->launcherFile, std::string(kX9kOpenerFile));
    EXPECT_EQ(EntryOfProgram("zelcab"), nullptr) << "a player has no entry: it plays on other machines";
    EXPECT_TRUE(RemoveDesktopIntegration(folder).empty());
}
