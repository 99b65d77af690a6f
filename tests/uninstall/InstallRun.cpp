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
    const bool ended = process.waitForFinished(60000);
    if (output)
        *output = process.readAll().toStdString();
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

InstallRun RunInstallScript(const std::string& dataHome, const std::string& toolsFirst) {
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
    std::filesystem::create_directories(home + "/tmp");
    environment.insert("TMPDIR", QString::fromStdString(home + "/tmp"));
    environment.insert("MNEMORA_BUILD_DIR",
                       QString::fromStdString(std::filesystem::path(MNEMORA_BIN_DIR).parent_path().string()));
    if (!toolsFirst.empty())
        environment.insert("PATH", QString::fromStdString(toolsFirst) + ":" + environment.value("PATH"));
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start("bash", {QString(MNEMORA_SOURCE_DIR) + "/scripts/install.sh", "--no-build"});
    InstallRun run;
    run.ended = install.waitForFinished(300000);
    run.exitCode = run.ended && install.exitStatus() == QProcess::NormalExit ? install.exitCode() : -1;
    run.output = install.readAll().toStdString();
    return run;
}

SmallDisk::SmallDisk(int megabytes) {
    if (geteuid() != 0) {
        m_failure = "mounting a small file system needs root";
        return;
    }
    const std::string folder = testenv::MakeTempFolder("disk");
    std::string output;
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
