#include "protector/WalkRoom.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "core/formats/MediaTypes.h"
#include "protector/EjpHeader.h"
#include "protector/EjpNames.h"
#include "protector/OrderedWorkers.h"
#include "protector/ProtectorFiles.h"

namespace {

// The walk's thread count as set, 0 for one per core.
int& WalkThreadSetting() {
    static int threads = 0;
    return threads;
}

uint64_t BlockOf(const std::string& folder) {
    struct statvfs disk {};
    return statvfs(folder.c_str(), &disk) == 0 && disk.f_frsize > 0 ? disk.f_frsize : 4096;
}

uint64_t InBlocks(uint64_t bytes, uint64_t block) { return (bytes + block - 1) / block * block; }

// What one file adds to the walk's room on its file system.
void Count(WalkRoom& room, const std::string& name, uint64_t bytes, bool encrypt, uint64_t block) {
    constexpr uint64_t kHeader = EjpHeader::kSize;
    if (encrypt && bytes > 0 && IsProtectableFile(name)) {
        room.largest.push_back(InBlocks(bytes + kHeader, block));
        room.growth += InBlocks(bytes + kHeader, block) - InBlocks(bytes, block);
    } else if (!encrypt && bytes >= kHeader && HasEjpExtension(name)) {
        room.largest.push_back(InBlocks(bytes, block));
    }
}

// Keeps the larger forms of the files that can be under way at once.
void KeepLargest(WalkRoom& room) {
    std::vector<uint64_t>& forms = room.largest;
    const size_t underWay = std::min(forms.size(), static_cast<size_t>(ProtectorWalkThreads()));
    std::partial_sort(forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(underWay), forms.end(),
                      std::greater<>());
    forms.resize(underWay);
}

}  // namespace

// What a worker holds at any moment is one file's larger form: the new form it writes (over an
// old form kept from an earlier file, cut to size, or in new blocks) or, between two files,
// the old form it just handed over to be written over; the forms it is done with are on the
// disk in place of their old ones. So each worker needs room for one of the largest files,
// and the walk as a whole for what the headers add to every file.
std::vector<FileSystemRoom> RoomsForWalk(const std::string& folder, bool encrypt) {
    std::vector<FileSystemRoom> rooms;
    struct stat own {};
    if (stat(folder.c_str(), &own) == 0)
        rooms.push_back({own.st_dev, folder, {}});
    std::string lastFolder;
    FileSystemRoom* here = nullptr;
    uint64_t block = 4096;
    ForEachProtectorFile(folder, [&](const std::string& in, const std::string& name, uint64_t bytes) {
        if (in != lastFolder || !here) {
            lastFolder = in;
            struct stat info {};
            const dev_t device = stat(in.c_str(), &info) == 0 ? info.st_dev : own.st_dev;
            auto found = std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r.device == device; });
            if (found == rooms.end()) {
                rooms.push_back({device, in, {}});
                found = rooms.end() - 1;
            }
            here = &*found;
            block = BlockOf(here->folder);
        }
        Count(here->room, name, bytes, encrypt, block);
    });
    for (FileSystemRoom& room : rooms)
        KeepLargest(room.room);
    return rooms;
}

WalkRoom RoomForWalk(const std::string& folder, bool encrypt) {
    const uint64_t block = BlockOf(folder);
    WalkRoom room;
    ForEachProtectorFile(folder, [&](const std::string&, const std::string& name, uint64_t bytes) {
        Count(room, name, bytes, encrypt, block);
    });
    KeepLargest(room);
    return room;
}

uint64_t LargerFormOf(const std::string& path, bool encrypt) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    const size_t slash = path.find_last_of('/');
    const uint64_t block = BlockOf(slash == std::string::npos ? "." : path.substr(0, slash));
    const uint64_t bytes = static_cast<uint64_t>(info.st_size);
    return InBlocks(encrypt ? bytes + EjpHeader::kSize : bytes, block);
}

uint64_t WalkRoom::NeededBy(int workers) const {
    const size_t underWay = std::min(largest.size(), static_cast<size_t>(std::max(workers, 0)));
    return std::accumulate(largest.begin(), largest.begin() + static_cast<std::ptrdiff_t>(underWay),
                           growth);
}

int WalkRoom::WorkersWithin(uint64_t freeBytes) const {
    // A worker more than there are files needs nothing more, so the count stops only at room.
    int workers = ProtectorWalkThreads();
    while (workers > 0 && NeededBy(workers) >= freeBytes)
        --workers;
    return workers;
}

void SetProtectorWalkThreads(int threads) { WalkThreadSetting() = std::max(threads, 0); }

int ProtectorWalkThreads() {
    // A worker waits for the disk much of its time (its file's flush, the removal of the old
    // form), and on a busy machine a waking thread waits for a core as well: several workers
    // per core keep the cores enciphering meanwhile. Beyond that the disk sets the pace.
    constexpr int kThreadsPerCore = 4;
    constexpr int kMostThreads = 32;
    const int set = WalkThreadSetting();
    return set > 0 ? set : std::min(COrderedWorkers::AvailableCores() * kThreadsPerCore, kMostThreads);
}
