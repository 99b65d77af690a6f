/*
 * Fills a pattern in one left-to-right pass, handing out the values in the order given.
 */
#include "core/files/MessageFormat.h"

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string text;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char kind = pattern[i + 1];
            if (kind == '%') {
                text += '%';
                ++i;
                continue;
            }
            // A placeholder with no value left yields nothing, and extra values are dropped: "%s
            // of %d" with {"3"} gives "3 of ".
            if (kind == 's' || kind == 'd') {
                if (next != values.end())
                    text += *next++;
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}
