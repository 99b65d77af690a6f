#pragma once
// The room a walk of the Photo Protector needs on each file system it writes to, and how many
// workers that room allows. The walk works file by file, so this is far less than a copy of the
// folder: each worker one of the largest files in its larger form (the photo and its header), and
// the walk what the headers add to every file when enciphering.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The free bytes a walk needs on one file system, in whole blocks, by how many workers it has.
struct WalkRoom {
    uint64_t growth = 0;
    std::vector<uint64_t> largest;  // the larger forms of the largest files, one per worker at most

    // The room `workers` workers need.
    uint64_t NeededBy(int workers) const;
    // The most workers, up to the walk's own count, whose need is less than `freeBytes`; 0 when
    // not even one worker's is.
    int WorkersWithin(uint64_t freeBytes) const;
};

// The room of the folder's files, wherever they lie.
WalkRoom RoomForWalk(const std::string& folder, bool encrypt);

// The room on one file system that files of the walk lie on: a card mounted inside the Photo
// Protector is one of its own.
struct FileSystemRoom {
    dev_t device = 0;
    std::string folder;  // a folder of the walk on it, where its free space is read
    WalkRoom room;
};
// The folder's own file system first, then each other one as the walk meets it.
std::vector<FileSystemRoom> RoomsForWalk(const std::string& folder, bool encrypt);

// The room one file of the walk needs on its file system in its larger form, in whole blocks;
// 0 when it is not there.
uint64_t LargerFormOf(const std::string& path, bool encrypt);

// How many files a walk handles at once; 0 (the default) is a few per core this process may use.
void SetProtectorWalkThreads(int threads);
int ProtectorWalkThreads();
