/*
 * Holds the fixed theme and sound name lists as function-local statics, built once on first use,
 * and matches names against them without regard to case. Lookups return a pointer into the table,
 * so a caller gets the table's own spelling back, and the pointer stays valid for the whole run.
 * The colour table is a separate array scanned by GetThemeColor, with one row for each inside-page
 * theme.
 */
#include "core/formats/ThemeTables.h"

#include <QString>

namespace themes {
namespace {

// Both sides are decoded as UTF-8 and compared through QString, so the case rule is Qt's, not just
// ASCII.
bool SameNoCase(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

// A linear scan in which the first equal entry wins; nullptr when none matches.
const std::string* FindIn(const std::vector<std::string>& table, std::string_view name) {
    for (const auto& entry : table) {
        if (SameNoCase(entry, name)) return &entry;
    }
    return nullptr;
}

struct ThemeColor {
    const char* theme;
    COLORREF color;
};

// Scanned from the top; the first match wins.
const ThemeColor kThemeColors[] = {
    {"Snowy Day", RGB(231, 247, 255)},        {"Autumn Brown", RGB(247, 223, 206)},
    {"Bear Footprints", RGB(231, 247, 255)},  {"Classic Linen", RGB(247, 247, 239)},
    {"Cyber Earth", RGB(231, 247, 255)},      {"Dandelion Pink", RGB(255, 247, 255)},
    {"Dedicated Hearts", RGB(239, 247, 255)}, {"Dream Sky", RGB(222, 239, 255)},
    {"Falling Leaves", RGB(255, 247, 231)},   {"Japanese Elegance", RGB(255, 255, 239)},
    {"Mexican Checks", RGB(255, 242, 227)},   {"Nature Green", RGB(247, 255, 239)},
    {"Pink Romance", RGB(255, 239, 255)},     {"Purple Checks", RGB(239, 239, 255)},
    {"Sailing Sky", RGB(231, 239, 255)},      {"Simple Blue", RGB(198, 223, 239)},
    {"Special Plain", RGB(231, 231, 255)},    {"Snowfall Purple", RGB(247, 247, 255)},
    {"Yellow Blossom", RGB(255, 247, 222)},
};

}  // namespace

const std::vector<std::string>& CoverThemes() {
    // Unlike the inside list, this one has no "Special Plain" and starts with "Autumn Brown".
    static const std::vector<std::string> table = {
        "Autumn Brown",    "Snowy Day",       "Snowfall Purple",  "Bear Footprints",
        "Classic Linen",   "Cyber Earth",     "Dandelion Pink",   "Dedicated Hearts",
        "Dream Sky",       "Falling Leaves",  "Japanese Elegance", "Mexican Checks",
        "Nature Green",    "Pink Romance",    "Purple Checks",    "Sailing Sky",
        "Simple Blue",     "Yellow Blossom"};
    return table;
}

const std::vector<std::string>& InsideThemes() {
    static const std::vector<std::string> table = {
        "Snowy Day",       "Autumn Brown",   "Bear Footprints", "Classic Linen",
        "Cyber Earth",     "Dandelion Pink", "Dedicated Hearts", "Dream Sky",
        "Falling Leaves",  "Japanese Elegance", "Mexican Checks", "Nature Green",
        "Pink Romance",    "Purple Checks",  "Sailing Sky",     "Simple Blue",
        "Special Plain",   "Snowfall Purple", "Yellow Blossom"};
    return table;
}

const std::vector<std::string>& FlipSounds() {
    static const std::vector<std::string> table = {
        "Flipping - Normal", "Flipping - Gentle", "Flipping - Fast", "Angel", "Bells",
        "Digital", "Dog", "DoReMe", "Game", "Ghost", "Gong", "Guitar", "Idea", "Jump", "Kiss",
        "Pig", "Shining", "Shooting", "Slipping", "Trumpet", "Underwater"};
    return table;
}

// FindCoverTheme("snowy day") returns the entry "Snowy Day".
const std::string* FindCoverTheme(std::string_view name) { return FindIn(CoverThemes(), name); }
const std::string* FindInsideTheme(std::string_view name) { return FindIn(InsideThemes(), name); }
const std::string* FindFlipSound(std::string_view name) { return FindIn(FlipSounds(), name); }

}  // namespace themes

COLORREF GetThemeColor(std::string_view theme) {
    for (const auto& row : themes::kThemeColors) {
        // The match ignores case, like the table lookups: "SIMPLE BLUE" gives 198, 223, 239.
        if (themes::SameNoCase(row.theme, theme)) return row.color;
    }
    // The fallback equals Snowy Day's colour, so an unknown name looks like that theme.
    return RGB(231, 247, 255);
}
