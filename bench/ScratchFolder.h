#pragma once
// The scratch folder of one benchmark run: "<TMPDIR or /tmp>/mnemora-bench-<name>-XXXXXX", new
// for every run so runs side by side never share a file, and removed with all it holds when
// the object goes.

#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        const auto made = platform::MakeUniqueTempFolder(tmp && *tmp ? tmp : "/tmp",
                                                         "mnemora-bench-" + name + "-");
        if (!made) {
            std::fprintf(stderr, "cannot make a scratch folder for %s\n", name.c_str());
            std::exit(1);
        }
        path_ = *made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The run's one scratch folder, made on first use and removed when the program ends.
inline const ScratchFolder& RunScratch() {
    static const ScratchFolder folder([] {
        std::string name = std::filesystem::path(
            std::filesystem::read_symlink("/proc/self/exe")).filename().string();
        return name.rfind("bench_", 0) == 0 ? name.substr(6) : name;
    }());
    return folder;
}

}  // namespace bench
