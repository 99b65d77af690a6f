#pragma once
// The files of an autorun CD folder besides the album program: "autorun.inf", which Windows
// reads when the disc is inserted, and "autorun.sh", which freedesktop desktops offer to run
// when the disc is mounted. Both start "Album_CD.exe" at the disc's root.

#include <string>

inline constexpr char kCdProgramName[] = "Album_CD.exe";

// "<folder>/Album_CD.exe". A missing folder is made first, one level only: a destination whose
// parent is missing too is refused. False when the folder is not there afterwards.
bool MakeCdExePath(const std::string& folder, std::string& exePath);

// The autorun.inf of a program "<base>.exe": the section line, open= and icon= (its icon
// resource 128), each ended by CR LF.
std::string AutorunInfText(const std::string& programBaseName);

// The autorun.sh that starts the program from the disc's root.
std::string AutorunScriptText(const std::string& programName);

// Writes both files into the folder (the script executable); false when either was not written.
bool WriteAutorunFiles(const std::string& folder);
