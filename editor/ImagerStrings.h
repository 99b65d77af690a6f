#pragma once
// The image editor's built-in string table texts; the program registers them at start.

#include <cstdint>

constexpr uint32_t IDS_UNDO_MENU = 59398;  // "&Undo"

void RegisterImagerStrings();
