#pragma once
// What the user keeps of a photo besides its bytes: its mode, its times and its extended
// attributes (tags, ratings, comments). Where two files of one photo's bytes become one, the one
// that stays takes them from the form the user locked.

// Gives the file `to` the mode, access and modification times and extended attributes of the
// file `from` (both open descriptors). False, with `to` keeping its own mode and errno telling
// why, when one of the user's attributes or the mode could not be carried.
bool CarryKeepings(int from, int to);
