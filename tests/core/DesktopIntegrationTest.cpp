#include "core/files/DesktopIntegration.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "platform/DesktopApps.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "platform/UserDataFolders.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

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

// An environment variable set (or taken away, for nothing) while the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

bool Installed(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// What GIO, the desktop's own library, prints for `gio <arguments>` (standard output and error).
std::string Gio(const QStringList& arguments) {
    QProcess gio;
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start("gio", arguments);
    if (!gio.waitForFinished(testenv::kEventLimitMs))
        return "gio did not end";
    return gio.readAll().toStdString();
}

// The application GIO opens files of `type` with; empty when it names none.
std::string GioDefault(const std::string& type) {
    const std::string said = Gio({"mime", QString::fromStdString(type)});
    const std::string lead = "Default application for \u201c" + type + "\u201d: ";
    const size_t at = said.find(lead);
    if (at == std::string::npos)
        return {};
    return said.substr(at + lead.size(), said.find('\n', at) - at - lead.size());
}

// The type GIO takes the file for.
std::string GioTypeOf(const std::string& file) {
    const std::string said = Gio({"info", "-a", "standard::content-type", QString::fromStdString(file)});
    const std::string lead = "standard::content-type: ";
    const size_t at = said.find(lead);
    return at == std::string::npos ? said : said.substr(at + lead.size(), said.find('\n', at) - at - lead.size());
}

// Stand-ins for the programs the entries start, each noting in `notes` how it was started: its
// own path and its arguments, a line each. GIO takes no entry whose program is not there.
void PutStandInPrograms(const std::string& folder, const std::string& notes) {
    for (const char* program : {"zelapp", "x9kimager", "uninstall"}) {
        WriteFile(folder + program,
                  "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + notes + "/" + program + "\"\n");
        fs::permissions(folder + program, fs::perms::owner_all);
    }
}

std::string MimeDatabaseFolder() { return platform::DataHomeFolder() + "/mime"; }

// What an update of the database cut short leaves: the suite's package and no database.
void TakeTheDatabaseAway() {
    for (const auto& entry : fs::directory_iterator(MimeDatabaseFolder()))
        if (entry.path().filename() != "packages")
            fs::remove_all(entry.path());
}

bool DatabaseHoldsTheSuitesTypes() {
    const std::string types = ReadFile(MimeDatabaseFolder() + "/types");
    return types.find(std::string(kX9kMimeType) + "\n") != std::string::npos &&
           types.find(std::string(kEjpMimeType) + "\n") != std::string::npos;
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

    // A whole database is not built again at each start.
    const std::string cache = MimeDatabaseFolder() + "/mime.cache";
    if (fs::exists(cache)) {
        const auto built = fs::last_write_time(cache);
        WriteDesktopIntegration(folder, LauncherNames{});
        EXPECT_EQ(fs::last_write_time(cache), built);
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
        EXPECT_EQ(platform::StartedProgram(command), folder + c.program) << text;
        const ProgramEntry* entry = EntryOfProgram(c.program);
        ASSERT_NE(entry, nullptr) << c.program;
        EXPECT_STREQ(entry->icon, c.icon);
        EXPECT_EQ(LauncherProgram(c.path), folder + c.program) << text;
    }
    EXPECT_EQ(EntryOfProgram("zelapp")->launcherFile, std::string(kStartLauncherFile));
    EXPECT_EQ(EntryOfProgram("x9kimager")->launcherFile, std::string(kX9kOpenerFile));
    EXPECT_EQ(EntryOfProgram("zelcab"), nullptr) << "a player has no entry: it plays on other machines";

    // GIO, which most desktops start programs through, takes each entry and starts its program
    // (a stand-in that notes how it was started), and knows the openers for the types.
    if (Installed("gio")) {
        const std::string notes = testenv::MakeTempFolder("started");
        PutStandInPrograms(folder, notes);
        const std::string photo = testenv::MakeTempFolder("photos") + "/my 100% photo.x9k";
        WriteFile(photo, "X9K");
        struct Launch {
            std::string entry;
            const char* program;
            std::string file;       // handed to gio launch; empty for none
            std::string arguments;  // what the program was started with after its own path
        } const launches[] = {
            {Menu(kStartLauncherFile), "zelapp", "", "login\n"},
            {Menu(kUninstallLauncherFile), "uninstall", "", ""},
            {Menu(kX9kOpenerFile), "x9kimager", photo, photo + "\n"},
        };
        for (const Launch& launch : launches) {
            const std::string note = notes + "/" + launch.program;
            fs::remove(note);
            QStringList arguments{"launch", QString::fromStdString(launch.entry)};
            if (!launch.file.empty())
                arguments << QString::fromStdString(launch.file);
            const std::string said = Gio(arguments);
            EXPECT_EQ(said, "") << launch.entry;
            if (said.empty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !ReadFile(note).empty(); }, testenv::kEventLimitMs))
                    << launch.entry;
            }
            EXPECT_EQ(ReadFile(note), folder + launch.program + "\n" + launch.arguments) << launch.entry;
        }
        EXPECT_EQ(GioDefault(kX9kMimeType), kX9kOpenerFile);
        EXPECT_EQ(GioDefault(kEjpMimeType), kEjpOpenerFile);
    }
    EXPECT_TRUE(RemoveDesktopIntegration(folder).empty());
    for (const Case& c : cases) EXPECT_FALSE(fs::exists(c.path)) << c.path;
}

// The two types are known to the desktop once a desktop step has ended well, whatever an earlier
// one left: a database an update cut short never wrote is built under the unchanged package, and
// an update that fails is told, for the next step to try again.
TEST(DesktopIntegration, BuildsTheTypeDatabaseWheneverItLacksTheTypesAndTellsAFailedUpdate) {
    if (!Installed("update-mime-database"))
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    const std::string photo = testenv::MakeTempFolder("photos") + "/a.x9k";
    WriteFile(photo, "X9K and the rest of a picture");
    EXPECT_EQ(WriteDesktopIntegration(folder, LauncherNames{}), std::vector<std::string>{});
    ASSERT_TRUE(DatabaseHoldsTheSuitesTypes());

    TakeTheDatabaseAway();
    EXPECT_EQ(WriteDesktopIntegration(folder, LauncherNames{}), std::vector<std::string>{});
    EXPECT_TRUE(DatabaseHoldsTheSuitesTypes());
    if (Installed("gio")) {
        EXPECT_EQ(GioTypeOf(photo), kX9kMimeType);
    }

    const std::string tools = testenv::MakeTempFolder("tools");
    struct Case {
        const char* name;
        const char* update;  // the stand-in for update-mime-database; none for a missing one
    } const cases[] = {{"an update that fails", "#!/bin/sh\necho 'cannot write the cache' >&2\nexit 3\n"},
                       {"an update that ends well having built nothing", "#!/bin/sh\nexit 0\n"},
                       {"no update-mime-database", nullptr}};
    for (const Case& c : cases) {
        TakeTheDatabaseAway();
        fs::remove(tools + "/update-mime-database");
        if (c.update) {
            WriteFile(tools + "/update-mime-database", c.update);
            fs::permissions(tools + "/update-mime-database", fs::perms::owner_all);
        }
        const ScopedVariable path("PATH", tools);
        const std::vector<std::string> told = WriteDesktopIntegration(folder, LauncherNames{});
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_NE(told[0].find(".x9k"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("update-mime-database"), std::string::npos) << told[0];
    }
    EXPECT_EQ(WriteDesktopIntegration(folder, LauncherNames{}), std::vector<std::string>{});
    EXPECT_TRUE(DatabaseHoldsTheSuitesTypes());
    EXPECT_TRUE(RemoveDesktopIntegration(folder).empty());
}

// A default the user keeps in any list the desktop reads (the data folder's older list, a
// desktop's own list) is the user's choice as much as one in the config folder: it stays the
// default, GIO's before and after, and a type the user has no default for gets the suite's.
TEST(DesktopIntegration, KeepsTheUsersDefaultsFromEveryListTheDesktopReads) {
    const std::string folder = testenv::MakeTempFolder("program") + "/mnemora/";
    PutStandInPrograms(folder, testenv::MakeTempFolder("started"));
    const std::string x9k = kX9kMimeType, ejp = kEjpMimeType;
    WriteFile(Menu("myviewer.desktop"), "[Desktop Entry]\nType=Application\nName=My viewer\nExec=true %f\n"
                                        "MimeType=image/x-x9k;application/x-ejp;\n");
    const std::string dataList = platform::DataHomeFolder() + "/applications/mimeapps.list";
    struct Case {
        const char* name;
        std::string list;     // where the user's choice is kept
        const char* desktop;  // XDG_CURRENT_DESKTOP
        std::string text;
        std::string x9kAdded;  // the suite's list's associations for x9k after the start
    } const cases[] = {
        {"the data folder's list", dataList, "", "[Default Applications]\n" + x9k + "=myviewer.desktop\n",
         std::string(kX9kOpenerFile) + ";"},
        {"the desktop's own list", platform::ConfigHomeFolder() + "/xfce-mimeapps.list", "XFCE",
         "[Default Applications]\n" + x9k + "=myviewer.desktop;\n", std::string(kX9kOpenerFile) + ";"},
        {"the data folder's desktop list", platform::DataHomeFolder() + "/applications/xfce-mimeapps.list",
         "X-Cinnamon:XFCE", "[Default Applications]\n" + x9k + "=myviewer.desktop\n",
         std::string(kX9kOpenerFile) + ";"},
        {"the suite's opener removed in the data folder's list", dataList, "",
         "[Removed Associations]\n" + x9k + "=" + kX9kOpenerFile + ";\n", ""},
    };
    for (const Case& c : cases) {
        SetMimeApps("");
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", std::string(c.desktop));
        WriteFile(c.list, c.text);
        WriteDesktopIntegration(folder, LauncherNames{});
        const std::string ours = ReadFile(MimeAppsPath());
        EXPECT_EQ(KeyValue(ours, "Default Applications", x9k), "") << c.name << "\n" << ours;
        EXPECT_EQ(KeyValue(ours, "Default Applications", ejp), kEjpOpenerFile) << c.name << "\n" << ours;
        EXPECT_EQ(KeyValue(ours, "Added Associations", x9k), c.x9kAdded) << c.name << "\n" << ours;
        if (Installed("gio")) {
            if (c.x9kAdded.empty()) {
                EXPECT_NE(GioDefault(x9k), kX9kOpenerFile) << c.name;
            } else {
                EXPECT_EQ(GioDefault(x9k), "myviewer.desktop") << c.name;
            }
            EXPECT_EQ(GioDefault(ejp), kEjpOpenerFile) << c.name;
        }
        EXPECT_TRUE(RemoveDesktopIntegration(folder).empty()) << c.name;
        EXPECT_EQ(ReadFile(c.list), c.text) << c.name;
        fs::remove(c.list);
    }
    fs::remove(Menu("myviewer.desktop"));
}
