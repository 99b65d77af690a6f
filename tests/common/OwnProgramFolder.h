#pragma once
// A program folder of its own for whatever a test or a benchmark starts from the build. A
// program changes its folder: ZELapp's first start takes version.ini out of it into the settings
// store and its settings and outputs are written there, so a program started from the build's
// folder would change what every later test reads there. The own folder holds what the build's
// holds: the programs and libraries as hard links where the file system allows (a program finds
// its folder by the path it was started from, and none writes into a program file), everything
// else as a copy of its own. Header only: the tests and the benchmarks both use it.

#include <filesystem>
#include <string>
#include <system_error>

namespace testenv {

// Makes `own` hold what `build` holds; false when it could not, with the reason in `failure`.
inline bool MirrorProgramFolder(const std::string& build, const std::string& own, std::string& failure) {
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::create_directories(own, failed);
    fs::recursive_directory_iterator entry(build, failed);
    for (; !failed && entry != fs::recursive_directory_iterator(); entry.increment(failed)) {
        const fs::path target = fs::path(own) / entry->path().lexically_relative(build);
        const fs::file_status status = entry->symlink_status(failed);
        if (failed)
            break;
        if (fs::is_directory(status)) {
            fs::create_directories(target, failed);
            continue;
        }
        if (!fs::is_regular_file(status))
            continue;  // the build makes only files and folders there
        if ((status.permissions() & fs::perms::owner_exec) != fs::perms::none) {
            fs::create_hard_link(entry->path(), target, failed);
            if (!failed)
                continue;
            failed.clear();  // another file system: a copy
        }
        fs::copy_file(entry->path(), target, failed);
        if (failed)
            failure = entry->path().string() + ": ";
    }
    if (failed)
        failure += failed.message();
    return !failed;
}

}  // namespace testenv
