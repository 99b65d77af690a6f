#pragma once
// A photo's extended attributes (the tags, ratings and comments file managers keep there) go
// with it into its other form, as its times do: the walk changes what the bytes look like, not
// what the user said about the photo.

// Gives the file `to` every extended attribute of `from` (both open descriptors). False when one
// of the user's own ("user.") could not be carried; the system's own (labels, access lists) are
// carried where the system allows it, and a file system without attributes has none to carry.
bool CopyExtendedAttributes(int from, int to);
