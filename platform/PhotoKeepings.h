#pragma once
// What the user keeps of a photo besides its bytes: its mode, its times and its extended
// attributes (tags, ratings, comments). Every writer of a photo carries them through here: a
// walk or a copy, whose bytes stay the same, all of them; a save or a turn, which changes the
// bytes, all but the times.

// Gives the file `to` the mode and extended attributes of the file `from` (both open
// descriptors). False, with `to` keeping its own mode and errno telling why, when one of the
// user's attributes or the mode could not be carried.
bool CarryAttributesAndMode(int from, int to);

// As CarryAttributesAndMode, and the access and modification times too.
bool CarryKeepings(int from, int to);
