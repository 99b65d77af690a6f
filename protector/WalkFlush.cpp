#include "protector/WalkFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

std::function<bool(const std::vector<int>&)>& FileFlusher() {
    static std::function<bool(const std::vector<int>&)> flusher;
    return flusher;
}

std::function<bool(const std::string&)>& FolderFlusher() {
    static std::function<bool(const std::string&)> flusher;
    return flusher;
}

}  // namespace

bool FlushWalkFiles(const std::vector<int>& descriptors) {
    if (FileFlusher())
        return FileFlusher()(descriptors);
    // Each file by itself, not its whole file system (syncfs): the disk may hold far more that
    // others wrote and that is not ours to wait for.
    for (const int fd : descriptors)
        if (::fdatasync(fd) != 0)
            return false;
    return true;
}

bool FlushWalkFolder(const std::string& folder) {
    if (FolderFlusher())
        return FolderFlusher()(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

void SetProtectorWalkFlusher(std::function<bool(const std::vector<int>&)> flusher) {
    FileFlusher() = std::move(flusher);
}

void SetProtectorWalkFolderFlusher(std::function<bool(const std::string&)> flusher) {
    FolderFlusher() = std::move(flusher);
}
