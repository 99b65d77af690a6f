#pragma once
// Giving a file a name only while nothing has it: the check and the rename are one step, so a
// file that took the name meanwhile is never replaced.

#include <string>

namespace platform {

// Renames `from` to `to` unless something (a dangling link included) has that name: 0 when
// done, else the errno, EEXIST when the name is taken.
int RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace platform
