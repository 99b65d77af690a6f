#pragma once
// The organizer's background music: the program's one music player, repeating the organizer's
// file without end while the organizer has it.

#include "organizer/OrgView.h"

#include <string>

struct COrgView::Music {
    std::string file;  // what the organizer asked the shared player to play
};
