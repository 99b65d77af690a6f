#pragma once
// Texts of the program's string table by number.

#include <cstdint>
#include <string>

// The text of the string-table entry (from the loaded language when it has one), empty when
// there is none.
std::string LoadResString(uint32_t id);
