#pragma once
// Opening a file or a web page with the program the desktop chooses for it.

#include <string>
#include <vector>

namespace platform {

// The opener's argument vector for `target`: a URL ("https://...", "mailto:...") as it is, a
// path made absolute, so that no target can be taken for an option of the opener.
std::vector<std::string> DesktopOpenCommand(const std::string& target,
                                            const std::string& opener = "xdg-open");

// Starts the opener for the target without waiting; answers whether it started.
bool OpenWithDesktop(const std::string& target, const std::string& opener = "xdg-open");

}  // namespace platform
