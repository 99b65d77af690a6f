#pragma once
// Which album-page hand-over the editor accepts. ZELapp writes the FILESANDPOS ini into the
// program folder it shares with the editor and the page background into the skin's scratch
// folder there, and names the ini on the editor's command line. An ini from anywhere else (a
// file opened or dropped, a record naming a background elsewhere) is not a hand-over: reading
// one would delete it, and closing would delete the file it names as background.

#include <string>

bool IsTrustedHandOver(const std::string& iniPath, const std::string& programFolder);
