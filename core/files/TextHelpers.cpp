#include "core/files/TextHelpers.h"

#include <QString>

std::string FormatThousands(int64_t number) {
    const bool negative = number < 0;
    // Unsigned, so that the most negative number has a magnitude too.
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

int SplitString(const std::string& text, std::vector<std::string>& pieces,
                const std::string& separator) {
    size_t position = 0;
    if (!separator.empty()) {
        for (size_t hit; (hit = text.find(separator, position)) != std::string::npos;
             position = hit + separator.size()) {
            pieces.push_back(text.substr(position, hit - position));
        }
    }
    pieces.push_back(text.substr(position));
    return static_cast<int>(pieces.size());
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    // Through QString so that letters beyond ASCII in UTF-8 names fold as well.
    return QString::fromUtf8(text).contains(QString::fromUtf8(part), Qt::CaseInsensitive);
}
