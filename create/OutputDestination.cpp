/*
 * Chooses unused output names, creates a destination's parent folders, and ties a run folder's
 * life to a COutputRunFolder object, which deletes the whole tree when destroyed.
 */
#include "create/OutputDestination.h"

#include "core/files/FileUtils.h"
#include "core/files/FolderDelete.h"
#include "core/files/TempFolder.h"
#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

std::string FirstFreeDestination(const std::string& folder, const std::string& base,
                                 const std::string& extension, bool wantFolder) {
    // Only an entry of the wanted kind counts as taken. When looking for a file, a folder of the
    // same name does not advance the number.
    const int takenKind = wantFolder ? 1 : 0;
    // The name may come from a language file: it names a file in `folder`, never one below it.
    std::string name = base;
    std::replace(name.begin(), name.end(), '/', '-');
    std::string candidate = folder + "/" + name + extension;
    // Numbering starts at 2. For example, with Album.zip and Album 2.zip taken, the result is
    // Album 3.zip.
    for (int number = 2; FileAttrKind(candidate) == takenKind; ++number)
        candidate = folder + "/" + name + " " + std::to_string(number) + extension;
    return candidate;
}

bool MakeDestinationFolder(const std::string& destination) {
    const fs::path folder = fs::path(destination).parent_path();
    if (folder.empty())
        return true;
    std::error_code error;
    fs::create_directories(folder, error);
    // The result tests whether the folder exists rather than the create call's error, so a folder
    // that already existed counts as success.
    return fs::is_directory(folder, error);
}

COutputRunFolder::COutputRunFolder(const char* prefix) {
    if (std::optional<std::string> folder = MakeRunFolder(prefix, m_hold))
        m_path = *folder;
}

COutputRunFolder::~COutputRunFolder() {
    if (!m_path.empty())
        DeleteFolderTree(m_path);
}

std::optional<std::string> COutputRunFolder::NewFile(const std::string& prefix,
                                                     const std::string& suffix) const {
    // If the run folder could not be made, no file is offered.
    if (m_path.empty())
        return std::nullopt;
    return platform::MakeUniqueTempFile(m_path, prefix, suffix);
}
