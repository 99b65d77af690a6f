#pragma once
// The Photo Protector's built-in English texts, by the numbers its dialogs look them up with.
// A language file beside the program replaces them like every other text.

#include <cstdint>

// Our own text for a name or password whose UTF-8 form is longer than the account record holds.
constexpr uint32_t IDS_ACCOUNT_TOO_LONG = 61101;

// Registers the texts with the string table; safe to call more than once.
void RegisterProtectorStrings();
