#pragma once
// The fixed names inside a self-playing album: the outputs make these files in the program
// folder and pack them, the players find them in their extraction folder. Both sides use the
// same names, so they live in one place.

// The settings file of ZELCab, the autorun CD player and the screen saver, and Pocketreel's.
inline constexpr char kZelcabSettingsFile[] = "selfexe.ini";
inline constexpr char kPocketreelSettingsFile[] = "miniexe.ini";

// The page list: one archive entry name per page, in album order.
inline constexpr char kPageListFile[] = "userdata.dat";

// Base names as the settings file stores them (the players add the extensions).
inline constexpr char kInsidePageBase[] = "exe_inpg";
inline constexpr char kCoverPageBase[] = "exe_cvpg";
inline constexpr char kBackPageBase[] = "exe_bkpg";

// The five fixed files of an album archive.
inline constexpr char kInsidePageFile[] = "exe_inpg.jpg";  // a BMP under a ".jpg" name
inline constexpr char kCoverPageFile[] = "exe_cvpg.x9k";
inline constexpr char kBackPageFile[] = "exe_bkpg.x9k";
inline constexpr char kFlipSoundFile[] = "shiftSnd.wav";
inline constexpr char kMusicFile[] = "exe_bkpg.wma";  // whatever the music's real format

#include <string>

// The file `name` in `folder` (given with or without its trailing '/'), as both sides build the
// paths of these files.
std::string PathInFolder(const std::string& folder, const std::string& name);
