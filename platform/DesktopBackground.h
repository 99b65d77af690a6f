#pragma once
// Making a picture the desktop background. Each desktop keeps its background in its own settings
// store and offers its own tool to change it, so the work is one argument vector per tool call;
// a desktop we do not know keeps the picture file and the caller tells the user to choose it.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DesktopKind { Gnome, Cinnamon, Mate, Kde, Xfce, Unknown };

// How the picture covers the screen.
enum class BackgroundStyle { Fit, Tile, Center };

// The desktop named by an XDG_CURRENT_DESKTOP value ("ubuntu:GNOME", "X-Cinnamon", "KDE").
DesktopKind DesktopKindFromName(std::string_view currentDesktop);
// The desktop this session runs.
DesktopKind CurrentDesktopKind();

// The tool calls that set the picture (an absolute path) with the style on that desktop;
// empty for an unknown desktop.
std::vector<std::vector<std::string>> BackgroundCommands(DesktopKind desktop,
                                                         const std::string& picture,
                                                         BackgroundStyle style);

// Sets the background on the current desktop: true only when the desktop is known and every
// tool call ran and ended with exit code 0.
bool SetDesktopBackground(const std::string& picture, BackgroundStyle style);

}  // namespace platform
