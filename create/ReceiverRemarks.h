// What the completion boxes of the e-mail album and the CD tell the maker to pass on to whoever
// receives the album.
#pragma once

#include <string>

namespace zel {

std::string EmailAlbumRemarkText();
std::string AutorunCdRemarkText();

}  // namespace zel
