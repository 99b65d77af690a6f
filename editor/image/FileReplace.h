#pragma once
// Writes a file so that the file already under its name survives any failure: the new content
// goes to a hidden file beside it under the program's mark (platform::kSaveHiddenPrefix), which
// is renamed over the old one only once it is complete and on disk.

#include <cstdio>
#include <functional>
#include <string>

enum class ReplaceResult {
    kDone,
    kAccessDenied,  // the folder or the name cannot be written
    kWriteFailed,   // the content could not be written or reach the disk; nothing changed
};

// `write` fills the open stream ("r+b", at offset 0); `finish`, when given, works on the
// complete temporary file (by path) before it takes the name. The saved file keeps the old
// file's mode, read-only included (whether to replace a read-only file is the caller's
// question), or gets the usual one for a new file. A path that is a link names the file the
// link points to, and the link stays. On failure `systemError`, when given, gets the
// system's error number of the step that failed (0 when `write` itself gave up).
ReplaceResult ReplaceFile(const std::string& path, const std::function<bool(FILE*)>& write,
                          const std::function<bool(const std::string&)>& finish = {},
                          int* systemError = nullptr);
