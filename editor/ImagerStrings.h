#pragma once
// The image editor's built-in string table texts; the program registers them at start.

#include <cstdint>
#include <string>

constexpr uint32_t IDS_UNDO_MENU = 59398;             // "&Undo"
constexpr uint32_t IDS_MAIN_TITLE = 128;              // "Mnemora Image Editor"
constexpr uint32_t IDS_COLOR_SELECTION = 59394;       // colour bar tooltip
constexpr uint32_t IDS_OPEN_TITLE = 59395;            // "Open image file"
constexpr uint32_t IDS_CLIPBOARD_FAILED = 59397;      // "Unable to set Clipboard data"
constexpr uint32_t IDS_SELECT_REGION_FIRST = 59399;   // "Please select a region first!"
constexpr uint32_t IDS_INFORMATION = 59400;           // "Information!"
constexpr uint32_t IDS_TOO_SMALL_FOR_BACKGROUND = 59403;
constexpr uint32_t IDS_OPEN_FILTER = 59409;
constexpr uint32_t IDS_COLOR_BAR = 59411;             // "Color"

void RegisterImagerStrings();
// The text of a number of the table.
std::string ImagerString(uint32_t id);
// A command's status text and tooltip ("Select Ellipse\nSelect Ellipse"): the part after the
// line break is the tooltip.
std::string CommandPrompt(int id);
std::string CommandTooltip(int id);
