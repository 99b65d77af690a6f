#include "tests/common/TestEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testenv {
namespace {

// The album's records and the hand-over files keep paths of at most 259 bytes, and the tests'
// albums lie a few folders below the sandbox: a temp folder whose own path is longer than this
// would leave them no room, so the sandbox goes into /tmp instead.
constexpr size_t kLongestRoomyTempFolder = 100;

std::string CreateSandbox() {
    std::string temp = fs::temp_directory_path().string();
    if (temp.size() > kLongestRoomyTempFolder)
        temp = "/tmp";
    std::string base = temp + "/mnemora-test-XXXXXX";
    if (!mkdtemp(base.data())) throw std::runtime_error("cannot create the test sandbox");
    return base;
}

}  // namespace

const std::string& SandboxRoot() {
    static const std::string root = CreateSandbox();
    return root;
}

std::string MakeTempFolder(const std::string& hint) {
    static std::atomic<int> counter{0};
    fs::path folder = fs::path(SandboxRoot()) / "cases" / (hint + "-" + std::to_string(++counter));
    fs::create_directories(folder);
    return folder.string();
}

std::string MakeHomeFolder(const std::string& hint) {
    static std::atomic<int> counter{0};
    const char* home = getenv("HOME");
    fs::path folder = fs::path(home ? home : SandboxRoot()) / (hint + "-" + std::to_string(++counter));
    fs::create_directories(folder);
    return folder.string();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string PatternBytes(size_t size, char seed) {
    std::string bytes(size, seed);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

}  // namespace testenv
