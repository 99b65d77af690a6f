#pragma once
// The small program the file-manager actions run: it loads libzelctrl.so from its own folder by
// absolute path, gives it the selection, and lets it hand the selection to ZELapp; then it
// starts ZELapp when no instance runs, so the hand-over is picked up.
//   zelctrl <cpline|encline|musicline> PATH...
//   zelctrl --nautilus <value>        (the selection in NAUTILUS_SCRIPT_SELECTED_FILE_PATHS)

#include <functional>
#include <string>
#include <vector>

namespace zelctrl {

struct HelperParts {
    // Starts ZELapp; default: the program folder's zelapp, without arguments.
    std::function<bool(const std::vector<std::string>& argv)> startProgram;
    // Shows a refusal to the user; default: a "Warning!" box.
    std::function<void(const std::string& text)> warn;
};

// Runs one action; answers the exit code (0 handed over or nothing to do, 1 refused or failed,
// 2 wrong use).
int RunFileManagerHelper(const std::vector<std::string>& arguments, HelperParts parts = {});

}  // namespace zelctrl
