#pragma once
// Files without a name (O_TMPFILE): written whole before any name shows them. Some file systems
// (FUSE, older overlay mounts) make none; callers then fall back on a marked, logged name.

#include <string>

namespace platform {

// A new file without a name in `folder`, opened with `access` (O_RDWR or O_WRONLY), mode 0600;
// -1 with errno when the file system makes none (or while they are refused below).
int OpenUnnamedFile(const std::string& folder, int access);

// Makes every later OpenUnnamedFile answer EOPNOTSUPP, as such a file system does, so that the
// fallback path can be walked anywhere; false gives them back.
void RefuseUnnamedFiles(bool refuse);

}  // namespace platform
