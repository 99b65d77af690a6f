#pragma once
// ZELapp's built-in English texts, by the numbers the program looks them up with. A language
// file "zelapp.lang" beside the program replaces them when one is chosen.

#include <cstdint>

namespace zel {

// Texts of our own for refusals the numbered texts do not cover.
constexpr uint32_t IDS_ROOT_PATH_TOO_LONG = 61001;
constexpr uint32_t IDS_ROOT_COPY_FAILED = 61002;

// Registers the texts with the string table; safe to call more than once.
void RegisterZelStrings();

}  // namespace zel
