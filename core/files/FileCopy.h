#pragma once
// Copying one file without silently overwriting another.

#include <string>

// Copies `source` to `target`. Answers true on success, and also when both paths name the same
// file (under any spelling, through links). An existing target is replaced only after a Yes to
// "File/Folder: <target> already exists in the folder, Do you want to replace it?" when `ask`
// is set, and without asking otherwise. Missing folders along the target are created.
//
// The copy is written to a hidden file beside the target and renamed over it once complete, so
// a failed copy leaves an existing target as it was; a target that is a link is replaced by the
// copy, and what it pointed to is never written. Failures are logged.
bool CopyFileAsk(const std::string& source, const std::string& target, bool ask);
