#pragma once
// The calls that put a run folder's mark and the journal kept in a run folder on the disk, in one
// place: a test sees their order through it, has one of them fail, or keeps only what they put
// on the disk, as a power cut would.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// An empty member stands for the system's own (write, fdatasync).
struct JournalDiskCalls {
    std::function<ssize_t(int fd, const void* bytes, size_t length)> write;
    std::function<int(int fd)> flush;
};
void SetJournalDiskCalls(JournalDiskCalls calls);

// Writes every byte of `bytes`; 0 or the errno that stopped it (a write of nothing: ENOSPC).
int WriteToRunDisk(int fd, const std::string& bytes);

// Puts what was written to the file on the disk; 0 or the errno.
int FlushToRunDisk(int fd);

// Puts the folder's entries on the disk, so that a name made in it outlives a power cut; 0 or
// the errno.
int FlushRunFolderEntries(const std::string& folder);
