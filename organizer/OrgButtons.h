#pragma once
// The organizer's twenty skin-button slots as the skin layout file "zl_para.ini" describes
// them: section "btnorg" gives the highest slot, sections "orgnums<k>" each slot's place,
// command, pictures, transparency and tooltip.

#include <QPoint>
#include <string>
#include <vector>

class CSkinArchive;

constexpr int kOrgButtonSlots = 20;

struct OrgButtonEntry {
    int slot = 0;
    QPoint place;
    int id = 0;
    std::string on, off;  // plain picture names under the skin's "bkimage" folder
    bool transparent = false;
    std::string tip;
};

// A picture name the layout file may give: not empty, no separator, no "..".
bool IsPlainSkinName(const std::string& name);

// The filled slots of the layout file, by slot. A highest slot above 20 or below 0 gives none;
// a slot beyond 19, one with id 0, an empty or unsafe picture name leaves its slot empty.
std::vector<OrgButtonEntry> ReadOrgButtonEntrys(const std::string& iniPath);
