#pragma once
// The names an album's settings may hold: cover and inside-page themes, page-turn sounds, and
// the page colour of each inside-page theme. The names double as skin archive entry names.

#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace themes {

// In the order the album settings dialog lists them.
const std::vector<std::string>& CoverThemes();
const std::vector<std::string>& InsideThemes();
// Page-turn sounds without "None", which is stored as an empty name.
const std::vector<std::string>& FlipSounds();

// The table entry equal to `name` without regard to case, or nullptr.
const std::string* FindCoverTheme(std::string_view name);
const std::string* FindInsideTheme(std::string_view name);
const std::string* FindFlipSound(std::string_view name);

}  // namespace themes

// Page colour of an inside-page theme (case-insensitive); other names give 231, 247, 255.
COLORREF GetThemeColor(std::string_view theme);
