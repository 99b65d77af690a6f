#include "tests/uninstall/InstallRun.h"

#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace insttest {
namespace {

// Runs a program to its end; answers its exit code, -1 when it did not end normally.
int Run(const QString& program, const QStringList& arguments, std::string* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program still running after 60 s counts as not ended, so Run answers -1 for it, as for a
    // crash.
    const bool ended = process.waitForFinished(60000);
    if (output)
        *output = process.readAll().toStdString();
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

InstallRun RunInstallScript(const std::string& dataHome, const std::string& toolsFirst,
                            const std::string& buildFolder, const std::string& tempFolder) {
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome));
    // The installed ZELapp writes the desktop's entries and the settings store: into a home of
    // the run's own, not the test process's. The runtime folder is shared, where ZELapp's lock is.
    const std::string home = testenv::MakeTempFolder("install-home");
    environment.insert("HOME", QString::fromStdString(home));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home + "/.config"));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(home + "/.cache"));
    environment.insert("MNEMORA_REGISTRY", QString::fromStdString(home + "/registry.db"));
    // An empty tempFolder gives each run its own tmp below its own home; a shared folder lets a
    // test see what one run left there for the next.
    const std::string temp = tempFolder.empty() ? home + "/tmp" : tempFolder;
    std::filesystem::create_directories(temp);
    environment.insert("TMPDIR", QString::fromStdString(temp));
    environment.insert("MNEMORA_BUILD_DIR",
                       QString::fromStdString(buildFolder.empty()
                                                  ? std::filesystem::path(MNEMORA_BIN_DIR).parent_path().string()
                                                  : buildFolder));
    if (!toolsFirst.empty())
        environment.insert("PATH", QString::fromStdString(toolsFirst) + ":" + environment.value("PATH"));
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start("bash", {QString(MNEMORA_SOURCE_DIR) + "/scripts/install.sh", "--no-build"});
    InstallRun run;
    run.home = home;
    run.ended = install.waitForFinished(300000);
    // A run that did not end within 300 s, or ended by a signal such as the tests' kill -KILL,
    // answers -1.
    run.exitCode = run.ended && install.exitStatus() == QProcess::NormalExit ? install.exitCode() : -1;
    run.output = install.readAll().toStdString();
    return run;
}

std::string MakeStandInBuild(const std::vector<std::string>& fromTheBuild, size_t dataBytes) {
    namespace fs = std::filesystem;
    const std::string build = testenv::MakeTempFolder("stand-in-build");
    const std::string bin = build + "/bin/";
    const auto program = [&](const std::string& name, const std::string& script) {
        testenv::WriteFile(bin + name, script);
        // Mode 0744: owner may run it, everyone may read it.
        fs::permissions(bin + name, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    };
    program("zelapp", "#!/bin/sh\n"
                      "[ \"$1\" = --desktop-integration ] || exit 2\n"
                      "menu=\"${XDG_DATA_HOME:-$HOME/.local/share}/applications\"\n"
                      "mkdir -p \"$menu\" && : > \"$menu/mnemora.desktop\"\n");
    program("x9kimager", "#!/bin/sh\n");
    program("uninstall", "#!/bin/sh\n");
    testenv::WriteFile(bin + "libzelctrl.so", testenv::PatternBytes(2048, 'l'));
    testenv::WriteFile(bin + "bkimage2.dat", testenv::PatternBytes(dataBytes, 'b'));
    testenv::WriteFile(bin + "zl_para.ini", "[para]\n");
    testenv::WriteFile(bin + "icons/hicolor/48x48/apps/mnemora.png", testenv::PatternBytes(512, 'i'));
    // A program as a link (the build's bin/ is only read), a folder as a copy (install.sh takes
    // only the files below a folder of its own).
    for (const std::string& name : fromTheBuild) {
        const std::string built = std::string(MNEMORA_BIN_DIR) + "/" + name;
        fs::remove_all(bin + name);
        if (fs::is_directory(built))
            fs::copy(built, bin + name, fs::copy_options::recursive);
        else
            fs::create_symlink(built, bin + name);
    }
    return build;
}

SmallDisk::SmallDisk(int megabytes) {
    if (geteuid() != 0) {
        m_failure = "mounting a small file system needs root";
        return;
    }
    const std::string folder = testenv::MakeTempFolder("disk");
    std::string output;
    // The size is in megabytes: SmallDisk(2) asks for "size=2m".
    if (Run("mount", {"-t", "tmpfs", "-o", QString("size=%1m,mode=0755").arg(megabytes), "tmpfs",
                      QString::fromStdString(folder)},
            &output) != 0) {
        m_failure = "mount refused a tmpfs: " + output;
        return;
    }
    m_folder = folder;
}

SmallDisk::~SmallDisk() {
    if (!m_folder.empty())
        Run("umount", {"-l", QString::fromStdString(m_folder)});
}

}  // namespace insttest
