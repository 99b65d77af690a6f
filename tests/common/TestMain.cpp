// Test entry point: points HOME, the XDG folders, the temp folder and the registry store at a
// fresh sandbox before anything reads them, so no test touches the real user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/TestEnvironment.h"

namespace {

void PointEnvironmentAtSandbox() {
    const std::string root = testenv::SandboxRoot();
    const auto dir = [&](const char* name) {
        std::string path = root + "/" + name;
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    setenv("HOME", dir("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir("home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir("home/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", dir("home/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir("runtime").c_str(), 1);
    setenv("TMPDIR", dir("tmp").c_str(), 1);
    setenv("MNEMORA_REGISTRY", (root + "/registry.db").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists the cases: no sandbox needed.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    PointEnvironmentAtSandbox();
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(testenv::SandboxRoot(), ec);
    return result;
}
