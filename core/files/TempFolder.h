#pragma once
// The suite's private per-user temp folder.

#include <string>

// Sets `folder` to the temp folder with its trailing '/'; answers false (and leaves `folder`
// empty) when the folder neither exists nor can be created safely.
bool GetTempFolder(std::string& folder);
