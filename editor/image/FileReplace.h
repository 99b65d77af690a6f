#pragma once
// Writes a file so that the file already under its name survives any failure: the new content
// is written into a file without a name beside it, which is named only for the instant it takes
// the old one's place, once complete and on disk. Where the file system makes no such files, a
// hidden file under the program's mark (platform::kSaveHiddenPrefix), noted in the program's
// journal before it appears, stands in for it.

#include <cstdio>
#include <functional>
#include <string>

enum class ReplaceResult {
    kDone,
    kAccessDenied,  // the folder or the name cannot be written
    kWriteFailed,   // the content could not be written or reach the disk; nothing changed
};

// `write` fills the open stream ("r+b", at offset 0). The saved file keeps the old file's
// extended attributes, and its mode from its first byte, read-only included (whether to replace a read-only file is the caller's
// question), or gets the usual one for a new file. A path that is a link names the file the
// link points to, and the link stays. On failure `systemError`, when given, gets the system's
// error number of the step that failed (0 when `write` itself gave up); an attribute the disk
// refuses fails the save, and the old file stays.
ReplaceResult ReplaceFile(const std::string& path, const std::function<bool(FILE*)>& write,
                          int* systemError = nullptr);
