#pragma once
// Files the suite writes on the user's behalf. A photo is changed in place only when it is a
// plain file the user lets be written: the suite never writes through a link (it may lead out
// of the Folder-Album) and never changes a file's mode to get its way.

#include <string>

class IMessageSink;

// The suite's own working files in the program or temp folder (a settings copy that came
// read-only from a CD, a guard file a crash left read-only) get their owner's write permission
// back. A link is left alone, so the file it leads to keeps its mode. Nothing happens for a
// missing path.
void ClearReadOnly(const std::string& path);

// Whether an output (a wallpaper, a converted picture) may be written at `path`: a free name or
// a plain file its owner may write. Else the reason is reported ("Can't write <path>: it is
// read-only") and the caller writes nothing: the user's file is not made writable behind their
// back, and a link is never written through.
bool MayWriteOutput(const std::string& path, IMessageSink& sink);

// Why the user's file at `path` may not be changed in place: empty when it may, else a reason
// for a message ("it is a link to another file", "it is read-only", ...).
std::string WhyNotWritableInPlace(const std::string& path);
