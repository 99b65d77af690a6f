#include "core/files/DiskDrives.h"

#include "platform/Drives.h"

uint64_t GetFreeDiskBytes(const std::string& root) {
    return platform::FreeBytes(root).value_or(0);
}

void ListFixedDrives(std::vector<std::string>& drives) {
    for (std::string& root : platform::ListFixedDrives()) drives.push_back(std::move(root));
}
