#pragma once
// Texts of the program's string table by number.

#include <cstdint>
#include <string>

// The text of the string-table entry (from the loaded language when it has one), empty when
// there is none.
std::string LoadResString(uint32_t id);

// Texts that have a number of their own but no entry in a built-in table: the English stands at
// the place that shows it, and a language file gives other words under the number (README,
// "Language files"). The loaded language's text of `number`, else `english`.
std::string UiString(uint32_t number, const char* english);
// The same, for a text that earlier versions made of other numbered texts: a language file of
// theirs still reaches it through `older`, the text made of them.
std::string UiString(uint32_t number, const std::string& older);
