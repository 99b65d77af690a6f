#pragma once
// The tooltips of the skin buttons of the album view, the organizer and the Options panel, by
// the command each button carries. The skin's layout file gives each button its English tip; a
// language file gives its own words under the command's number here.

#include <cstdint>
#include <span>
#include <string>

struct ToolbarTipText {
    int command;
    uint32_t number;
    const char* english;
};

// Every numbered tip: the album view's (1800-1811: 62530-62541), the organizer's (1830-1843:
// 62550-62563) and the Options panel's (1850-1856: 62520-62526).
std::span<const ToolbarTipText> ToolbarTipTexts();

// The English tip of a command, empty for a command without one (the skin writes it).
std::string ToolbarTipEnglish(int command);

// The tip a button carrying `command` shows: the language file's words for its number, else
// `layoutTip`. A button the layout gives no tip keeps none.
std::string ToolbarTip(int command, const std::string& layoutTip);
