#pragma once
// Comparison without regard to case, as Windows compares names of keys, values, ini sections and
// files: Unicode case folding of UTF-8 text, character by character, so "ÄRGER" and "ärger" are
// one name.

#include <string>
#include <string_view>

namespace platform {

std::string FoldCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
