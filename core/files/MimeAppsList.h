#pragma once
// The user's mimeapps.list as the suite edits it: its openers are added as associations and set
// as the default only for a type that has none; removing them takes out their own names and the
// lines and groups that held nothing else, so the user's choices are never lost.

#include <string>
#include <vector>

struct SuiteOpener {
    std::string mimeType;   // "image/x-x9k"
    std::string desktopId;  // "mnemora-x9k-opener.desktop"
};

// The list's text with each opener associated with its type and made the type's default where
// the list names none; a type whose opener the user removed ("Removed Associations") is left
// alone.
std::string WithSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers);

// The list's text without the openers: each one's name goes from the defaults and the added
// associations, a line left empty goes, and a group left empty goes.
std::string WithoutSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers);
