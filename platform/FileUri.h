#pragma once
// The file URI other programs are handed for a local path, made from the path's own bytes: a name
// that is no valid UTF-8 is percent-encoded as it is stored, never as a stand-in character.

#include <string>

namespace platform {

// "file://" and the absolute `path` with every byte but letters, digits, "-._~" and "/" encoded.
std::string FileUriOfPath(const std::string& path);

}  // namespace platform
