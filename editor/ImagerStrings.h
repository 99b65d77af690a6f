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
constexpr uint32_t IDS_SAVE_FILTER_BMP = 59406;
constexpr uint32_t IDS_SAVE_FILTER_JPEG = 59407;
constexpr uint32_t IDS_OPEN_FILTER = 59409;
constexpr uint32_t IDS_COLOR_BAR = 59411;             // "Color"
constexpr uint32_t IDS_SAVE_FILTER_TIFF = 59412;

// Texts of our own, for what the numbered texts of the original do not cover.
constexpr uint32_t IDS_SAVE_AS_TITLE = 61401;         // "Save As"
constexpr uint32_t IDS_REPLACE_QUESTION = 61402;      // "%s already exists. ... replace it?"
constexpr uint32_t IDS_SAVE_CHANGES = 61403;          // "Save changes to %s?"
constexpr uint32_t IDS_NOT_SAVED = 61404;             // "%s could not be saved.\n\n%s"
constexpr uint32_t IDS_NO_PICTURE_TYPE = 61405;       // a name of no type the editor writes
constexpr uint32_t IDS_NOT_OPENED = 61406;            // "%s could not be opened.\n\n%s"
constexpr uint32_t IDS_ACCESS_DENIED = 61407;         // "Access to %s was denied."
constexpr uint32_t IDS_NOT_WRITTEN = 61408;           // no reason known
constexpr uint32_t IDS_OVER_BUDGET = 61409;           // the memory a huge picture would need
constexpr uint32_t IDS_NO_EDITOR_TYPE = 61410;        // a name of no type the editor opens
constexpr uint32_t IDS_NOT_A_FILE = 61411;            // a folder, pipe or device
constexpr uint32_t IDS_NOT_READABLE_PICTURE = 61412;  // no decoder takes the content
constexpr uint32_t IDS_HANDOVER_UNREADABLE = 61413;   // an album page hand-over that fails

void RegisterImagerStrings();
// The text of a number of the table.
std::string ImagerString(uint32_t id);
// A command's status text and tooltip ("Select Ellipse\nSelect Ellipse"): the part after the
// line break is the tooltip.
std::string CommandPrompt(int id);
std::string CommandTooltip(int id);
