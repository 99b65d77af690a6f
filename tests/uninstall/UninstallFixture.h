#pragma once
// Program folders for the uninstall tests: an installed one (with its manifest) or a copy
// without it, holding programs, data, icons, working files and a scratch folder.

#include <string>

namespace uninsttest {

// A new program folder with a trailing '/'.
std::string MakeProgramFolder(bool withManifest);

// A launcher in the applications menu folder whose command is `program`.
void WriteLauncher(const std::string& fileName, const std::string& program);

}  // namespace uninsttest
