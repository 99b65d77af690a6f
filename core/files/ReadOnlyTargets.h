#pragma once
// Files the suite writes on the user's behalf. A photo is changed in place only when it is a
// plain file the user lets be written: the suite never writes through a link (it may lead out
// of the Folder-Album) and never changes a file's mode to get its way.

#include <string>

// Output files the suite makes again (a converted JPEG, a wallpaper, a settings copy that came
// read-only from a CD) get their owner's write permission back. A link is left alone, so the
// file it leads to keeps its mode. Nothing happens for a missing path.
void ClearReadOnly(const std::string& path);

// Why the user's file at `path` may not be changed in place: empty when it may, else a reason
// for a message ("it is a link to another file", "it is read-only", ...).
std::string WhyNotWritableInPlace(const std::string& path);
