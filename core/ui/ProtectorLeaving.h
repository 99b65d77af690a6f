#pragma once
// The state every question about the Photo Protector guards: a photo of it lying plain outside
// it, where anyone who may read that folder sees it and no logout locks it again. Whatever puts
// it there (a copy, a move, a paste, a drop, the editor's Save As) asks this one check which of
// its items would, and asks the user about those before it writes anything.

#include <string>
#include <vector>

struct PlainLeaving {
    // The items given that are, or hold, photos of the Photo Protector in the clear.
    std::vector<std::string> items;
    bool onePhoto = false;  // one photo file alone, not a folder

    bool Empty() const { return items.empty(); }
};

// Which of the sources, put into the folder `destination`, would take photos of the Photo
// Protector `protector` out of it in the clear: a plain photo inside it, a folder inside it
// holding one, and a folder holding the Photo Protector itself (reached through links too, as
// the account finds it). Nothing when the destination lies inside the Photo Protector, whose walk
// locks what arrives. Ciphered photos (.ejp) and files the walk never locks leave without a word.
// Walks folders: run it on a worker.
PlainLeaving PlainPhotosLeavingProtector(const std::vector<std::string>& sources, const std::string& destination,
                                         const std::string& protector);
