#pragma once
// ZIP files of the installation (deflate, "/" separated names), written whole.

#include <map>
#include <string>

namespace datagen {

// Writes the entries as a new ZIP at `path`; false when it could not.
bool WriteZip(const std::string& path, const std::map<std::string, std::string>& entries,
              bool compress = true);
// Every entry of a ZIP; empty when it cannot be read.
std::map<std::string, std::string> ReadZip(const std::string& path);

}  // namespace datagen
