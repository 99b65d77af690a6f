#pragma once
// Filling the placeholders of a string-table text. Texts may come from a language file beside
// the program, so they are never used as printf formats: each "%s" or "%d" takes the next
// value as it stands, "%%" is one "%", and anything else is kept as written.

#include <initializer_list>
#include <string>
#include <string_view>

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string> values);
