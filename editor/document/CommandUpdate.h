#pragma once
// What a command's enabling handler answers for its menu item and toolbar button: whether it
// is enabled, and the menu text when the handler sets one (none: the text stays).

#include <optional>
#include <string>

struct CommandUpdate {
    bool enabled = false;
    std::optional<std::string> text;
    // A tool's button shows pressed and its menu item a tick.
    bool pressed = false;
};
