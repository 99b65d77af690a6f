/*
 * Compares and folds text without regard to case: pure ASCII text is lowered byte by byte, and
 * anything else goes through Qt's Unicode case folding via UTF-16.
 */
#include "platform/CaseFold.h"

#include <QString>
#include <algorithm>

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    // Most names are plain ASCII; they need no trip through UTF-16.
    if (IsAscii(text)) {
        std::string folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(), AsciiLower);
        return folded;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toCaseFolded()
        .toStdString();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The fast path needs both sides to be ASCII; a difference in length then already means
    // unequal.
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    }
    // Non-ASCII text is compared as whole folded strings, not as pairs of characters.
    return FoldCase(a) == FoldCase(b);
}

}  // namespace platform
