#pragma once
// What a user may keep in a folder under the suite's temp name before the suite ever ran there:
// a note, a folder of photos, folders whose names begin like the suite's run folders.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestEnvironment.h"

namespace testenv {

inline const std::map<std::string, std::string>& UsersTempFiles() {
    static const std::map<std::string, std::string> files = {
        {"notes.txt", "my notes"},
        {"photos-mine/beach.jpg", "a photo of mine"},
        {"zeltmp0-keep/kept.jpg", "a photo I keep"},
        {"zelrun/list.txt", "my list"},
        {"qivbuild7/.zelrun", "a file of mine under the runs' mark name"},
    };
    return files;
}

inline void PlaceUsersTempFiles(const std::string& folder) {
    for (const auto& [name, bytes] : UsersTempFiles())
        WriteFile(folder + "/" + name, bytes);
}

// The user's files placed for one test and removed when it ends, so a later test of the same
// process does not take them for something a run left behind.
class PlacedUsersTempFiles {
public:
    explicit PlacedUsersTempFiles(std::string folder) : m_folder(std::move(folder)) { PlaceUsersTempFiles(m_folder); }
    ~PlacedUsersTempFiles() {
        std::error_code error;
        for (const auto& [name, bytes] : UsersTempFiles())
            std::filesystem::remove_all(std::filesystem::path(m_folder) / *std::filesystem::path(name).begin(), error);
    }
    PlacedUsersTempFiles(const PlacedUsersTempFiles&) = delete;
    PlacedUsersTempFiles& operator=(const PlacedUsersTempFiles&) = delete;

private:
    std::string m_folder;
};

// The user's files that are gone or changed.
inline std::vector<std::string> UsersTempFilesLost(const std::string& folder) {
    std::vector<std::string> lost;
    for (const auto& [name, bytes] : UsersTempFiles())
        if (ReadFile(folder + "/" + name) != bytes)
            lost.push_back(name);
    return lost;
}

}  // namespace testenv
