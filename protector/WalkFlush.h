#pragma once
// Where the Photo Protector puts what it wrote on the disk before it relies on it: a new form
// before it takes its name (and its old form goes), a folder before the old forms renamed in it
// are written over. Tests stand in for the disk here, to see the order or to make a flush fail.

#include <functional>
#include <string>
#include <vector>

// Puts the files (their open descriptors) on the disk; false when it could not.
bool FlushWalkFiles(const std::vector<int>& descriptors);

// Puts the folder's entries (the renames into and out of it) on the disk; false when it could not.
bool FlushWalkFolder(const std::string& folder);

// What FlushWalkFiles does; empty (the default) flushes each file by itself.
void SetProtectorWalkFlusher(std::function<bool(const std::vector<int>&)> flusher);

// What FlushWalkFolder does; empty (the default) flushes the folder itself.
void SetProtectorWalkFolderFlusher(std::function<bool(const std::string&)> flusher);
