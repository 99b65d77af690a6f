#pragma once
// ZELapp's first look at its settings store. The account record and the Folder-Album root live
// there, so a store that cannot be read must stop the start: read as "nothing stored" it would
// run the first-run set-up and write an empty account over the real one.

#include <string>

namespace platform {
class Registry;
}

namespace zel {

// Reads the whole store; while another program holds it locked, waits with a notice on the
// screen, for at most `waitMs` and only until the program is asked to end. Answers why the
// store cannot be read, empty when it can.
std::string WaitForReadableStore(platform::Registry& store, int waitMs);

// Tells the user which file cannot be read and why, and logs it; a program asked to end meanwhile
// has nothing to tell.
void ReportUnreadableStore(const std::string& storePath, const std::string& reason);

}  // namespace zel
