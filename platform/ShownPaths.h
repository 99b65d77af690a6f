#pragma once
// A path the user picked in a dialog, back as the bytes the system stores. A name that is no
// valid UTF-8 (a camera card written on an old system) is shown with a stand-in character, and
// the dialog hands back that character's bytes: a file of another name.

#include <QString>

#include <string>

namespace platform {

// The stored path `shown` stands for. `offered` (the path the dialog was given, its bytes) is
// taken when `shown` is how it was shown; otherwise each part of `shown` that is not on the disk
// as typed and holds the stand-in is the one entry of its folder shown the same way. A part that
// no entry, or more than one, is shown as stays as typed.
std::string PathOfShownText(const QString& shown, const std::string& offered = {});

}  // namespace platform
