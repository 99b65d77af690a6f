#pragma once
// The user's mimeapps.list as the suite edits it: its openers are added as associations and set
// as the default only for a type that has none; removing them takes out their own names and the
// lines and groups that held nothing else, so the user's choices are never lost.

#include <set>
#include <string>
#include <utility>
#include <vector>

struct SuiteOpener {
    std::string mimeType;   // "image/x-x9k"
    std::string desktopId;  // "mnemora-x9k-opener.desktop"
};

// The user's choices in the other lists the desktop reads: each is the user's as much as the
// edited list's own.
struct ChoicesElsewhere {
    std::set<std::string> typesWithDefault;
    std::set<std::pair<std::string, std::string>> removed;  // (type, desktop id)
};

// Adds what the list's text chooses: the types it names a default for, the applications it
// removes from a type.
void AddChoices(const std::string& text, ChoicesElsewhere& choices);

// The list's text with each opener associated with its type and made the type's default where
// no list names one; a type whose opener the user removed ("Removed Associations", in any list)
// is left alone.
std::string WithSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers,
                             const ChoicesElsewhere& elsewhere = {});

// The list's text without the openers: each one's name goes from the defaults and the added
// associations, a line left empty goes, and a group left empty goes.
std::string WithoutSuiteOpeners(const std::string& text, const std::vector<SuiteOpener>& openers);
