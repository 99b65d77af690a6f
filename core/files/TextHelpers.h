#pragma once
// Small text routines shared by the dialogs and reports.

#include <cstdint>
#include <string>
#include <vector>

// Decimal text grouped as the loaded language file's language groups digits ("1.234.567" in
// German); without a language file "," between groups of three: 1234567 -> "1,234,567".
std::string FormatThousands(int64_t number);

// Appends every piece of `text` between occurrences of `separator` to `pieces`, empty pieces
// included, then the piece after the last one; answers the array's size afterwards.
int SplitString(const std::string& text, std::vector<std::string>& pieces,
                const std::string& separator);

// Whether `text` contains `part`, letters compared without regard to case.
bool ContainsNoCase(const std::string& text, const std::string& part);
