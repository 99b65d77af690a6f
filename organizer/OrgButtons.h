#pragma once
// The organizer's twenty skin-button slots as the skin layout file "zl_para.ini" describes
// them: section "btnorg" gives the highest slot, sections "orgnums<k>" each slot's place,
// command, pictures, transparency and tooltip.

#include "core/image/PackedDib.h"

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

// A filled slot with its pictures from the skin (normal and under the mouse).
struct OrgButtonPictures {
    OrgButtonEntry entry;
    PackedDib normal, hover;
};

// The filled slots whose pictures the skin holds, by slot; none without a skin. Safe on any
// thread, so that a start reads them while it builds its windows.
std::vector<OrgButtonPictures> ReadOrgButtonPictures(CSkinArchive* skin, const std::string& iniPath);
