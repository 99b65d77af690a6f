/*
 * Tests the desktop-entry handling: turning an Exec line into the argument vector for one file,
 * and listing the applications for a MIME type in the order the user's preferences give.
 * CNoSystemApps narrows XDG_DATA_DIRS to a temporary folder that only links the system MIME
 * database, restoring the old value or unsetting it on destruction, so only entries written by
 * WriteApp under XDG_DATA_HOME are found. WithExec builds a fixed app whose name, icon and path
 * are what the %c, %i and %k codes expand to.
 */
#include "platform/DesktopApps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

using namespace platform;

namespace {

// Points XDG_DATA_DIRS at an empty folder so that the system's own applications stay out.
class CNoSystemApps {
public:
    CNoSystemApps() {
        const char* old = std::getenv("XDG_DATA_DIRS");
        m_old = old ? old : "";
        m_had = old != nullptr;
        // The MIME database stays: file types are still known.
        const std::string dirs = testenv::MakeTempFolder("datadirs");
        std::filesystem::create_directory_symlink("/usr/share/mime", dirs + "/mime");
        setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    }
    ~CNoSystemApps() {
        if (m_had)
            setenv("XDG_DATA_DIRS", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
    }

private:
    std::string m_old;
    bool m_had = false;
};

std::string AppsFolder() {
    return std::string(std::getenv("XDG_DATA_HOME")) + "/applications";
}

void WriteApp(const std::string& id, const std::string& body) {
    testenv::WriteFile(AppsFolder() + "/" + id, "[Desktop Entry]\n" + body);
}

DesktopApp WithExec(const std::string& exec) {
    DesktopApp app;
    app.name = "Viewer";
    app.icon = "viewer";
    app.path = "/apps/viewer.desktop";
    app.exec = exec;
    return app;
}

}  // namespace

TEST(DesktopAppsTest, ExecLinesBecomeArgumentVectors) {
    const std::string file = "/photos/a b.jpg";
    // Expected rules: with no field code the file is appended; quotes group words and
    // backslash-quote gives a plain quote; %% gives one %; %i becomes --icon plus the icon; %d is
    // dropped; a code inside a word expands in place; an unterminated quote or an empty line gives
    // an empty vector.
    struct Case {
        const char* exec;
        std::vector<std::string> argv;
    } cases[] = {
        {"viewer %f", {"viewer", file}},
        {"viewer", {"viewer", file}},
        {"\"/opt/My Viewer/bin\" --title \"a \\\"b\\\"\" %U",
         {"/opt/My Viewer/bin", "--title", "a \"b\"", file}},
        {"viewer --name=%c 100%% %k",
         {"viewer", "--name=Viewer", "100%", "/apps/viewer.desktop", file}},
        {"viewer %i %d %f", {"viewer", "--icon", "viewer", file}},
        {"viewer --open=%f", {"viewer", "--open=" + file}},
        {"\"unterminated %f", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AppCommandLine(WithExec(c.exec), file), c.argv) << c.exec;
    // A relative name is made absolute, so it can never pass for an option.
    const auto argv = AppCommandLine(WithExec("viewer %f"), "-rf");
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[1], std::filesystem::absolute("-rf").string());
}

TEST(DesktopAppsTest, PreferencesOrderTheAppsOfAType) {
    CNoSystemApps noSystem;
    const std::string type = "application/x-mnemora-test";
    const std::string declares = "Type=Application\nMimeType=text/x-other;" + type + ";\n";
    WriteApp("a.desktop", "Name=Alpha\nExec=alpha %f\n" + declares);
    WriteApp("b.desktop", "Name=Beta\nExec=beta %f\n" + declares);
    WriteApp("c.desktop", "Name=Gamma\nExec=gamma %f\n" + declares);
    WriteApp("hidden.desktop", "Name=Hidden\nExec=h\nHidden=true\n" + declares);
    WriteApp("link.desktop", "Type=Link\nURL=https://example.com/\nMimeType=" + type + ";\n");
    WriteApp("vendor/d.desktop", "Name=Delta\nExec=delta\nType=Application\n");
    testenv::WriteFile(std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list",
                       "[Default Applications]\n" + type +
                           "=missing.desktop;b.desktop;\n"
                           "[Added Associations]\n" +
                           type +
                           "=vendor-d.desktop;\n"
                           "[Removed Associations]\n" +
                           type + "=c.desktop;\n");
    std::vector<std::string> ids;
    for (const auto& app : AppsForMimeTypes({type})) ids.push_back(app.id);
    // b.desktop comes first from the defaults, as missing.desktop has no file; vendor-d.desktop
    // names vendor/d.desktop by its subfolder and is listed only through the added association,
    // since its entry declares no type; c.desktop is removed, hidden.desktop is hidden and
    // link.desktop is no Application.
    EXPECT_EQ(ids, (std::vector<std::string>{"b.desktop", "vendor-d.desktop", "a.desktop"}));
    EXPECT_TRUE(AppsForMimeTypes({"application/x-nobody"}).empty());
    EXPECT_EQ(MimeTypesOfFile("/x/photo.jpg").front(), "image/jpeg");
}
