#pragma once
// Files without a name (O_TMPFILE): written whole before any name shows them. Some file systems
// (FUSE, older overlay mounts) make none; callers then fall back on a marked, logged name.

#include <functional>
#include <string>

namespace platform {

// A new file without a name in `folder`, opened with `access` (O_RDWR or O_WRONLY), mode 0600;
// -1 with errno when the file system makes none (or while they are refused below).
int OpenUnnamedFile(const std::string& folder, int access);

// Puts a new file on the disk before it takes its name (a file without a name, or a scratch file
// about to be renamed): a power cut never leaves a name standing for bytes that are not on the
// disk. 0, or the errno of the flush.
int FlushBeforeName(int fd);

// What FlushBeforeName does; empty (the default) is the system's fdatasync. A test sees through
// it that the flush comes before the name, or has it fail.
void SetFlushBeforeName(std::function<int(int fd)> flush);

// Puts the file without a name open as `fd` on the disk (unless `durable` is false), then gives it
// `path`, which fails with EEXIST rather than replace anything: 0, or the errno of the step that
// failed.
int NameUnnamedFile(int fd, const std::string& path, bool durable = true);

// Makes every later OpenUnnamedFile answer EOPNOTSUPP, as such a file system does, so that the
// fallback path can be walked anywhere; false gives them back.
void RefuseUnnamedFiles(bool refuse);

}  // namespace platform
