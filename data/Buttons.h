#pragma once
// The skin buttons: one table per window names each slot's command, picture and tooltip. The
// pictures and the layout files (zl_para.ini, selfexe.ini, miniexe.ini) are both made from it,
// so a name in a layout file always has its picture.

#include <string>
#include <vector>

#include "data/Look.h"

namespace datagen {

enum class ButtonStyle {
    HeaderDisc,     // album view and ZELCab: a round gold-rimmed button on the header band
    HeaderLabeled,  // organizer commands: a disc with its label under it
    HeaderWide,     // organizer Options: wider labelled button
    Cap,            // window buttons in the header's right cap
    Panel,          // organizer buttons over its panels, blue key
    Option,         // Options panel buttons over Options.bmp
    Pocket,         // Pocketreel's small buttons on its header
};

struct ButtonSpec {
    int slot;
    int id;               // command id; 0 leaves the slot empty
    std::string picture;  // base name; the hover picture adds "_h"
    std::string tip;      // the words on a button are the program's own (core/ui/SkinWords)
    Glyph glyph;
    ButtonStyle style;
    int x = 0, y = 0;  // position written to the layout file, where it takes one
};

const std::vector<ButtonSpec>& AlbumViewButtons();
const std::vector<ButtonSpec>& OrganizerButtons();
const std::vector<ButtonSpec>& OptionsButtons();
const std::vector<ButtonSpec>& ZelcabButtons();
const std::vector<ButtonSpec>& PocketreelButtons();

// Hover picture name of a button.
inline std::string HoverName(const std::string& picture) { return picture + "_h"; }

// The Options panel background: the cover and the page the buttons sit on.
QImage OptionsPicture();

}  // namespace datagen
