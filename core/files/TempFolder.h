#pragma once
// The suite's private per-user temp folder.

#include <string>

// Sets `folder` to the temp folder with its trailing '/'; answers false (and leaves `folder`
// empty) when the folder neither exists nor can be created safely.
bool GetTempFolder(std::string& folder);

// The names the runs' own folders in the temp folder begin with: an output's, the album
// program's build, a player's unpacked album. Each run holds its folder while it lives
// (platform/FolderHold); a player also keeps the marker below locked inside its folder.
constexpr char kOutputRunPrefix[] = "zelrun";
constexpr char kAlbumBuildRunPrefix[] = "qivbuild";
constexpr char kPlayerRunPrefix[] = "zeltmp0";
constexpr char kPlayerLiveMarker[] = ".zelrun";
