#pragma once
// Access to the installation data the build wrote into the program folder, for the tests.

#include "core/image/PackedDib.h"

#include <map>
#include <string>
#include <vector>

namespace installed {

std::string ProgramFolder();
// The bytes of a skin archive entry (any case, "/" or "\"), or "" when it is missing.
std::string SkinEntry(const std::string& name);
bool HasSkinEntry(const std::string& name);
// A skin entry's picture read as the programs read it; empty when missing or unreadable.
PackedDib SkinPicture(const std::string& name);
std::vector<std::string> SkinEntryNames();
// A file of the program folder, whole.
std::string ProgramFile(const std::string& name);

// A private-profile text: sections and keys without regard to case.
class Ini {
public:
    explicit Ini(const std::string& text);
    bool Has(const std::string& section, const std::string& key) const;
    std::string Get(const std::string& section, const std::string& key) const;
    int GetInt(const std::string& section, const std::string& key, int fallback = 0) const;

private:
    std::map<std::string, std::map<std::string, std::string>> m_values;
};

// Lines of a list file, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace installed
