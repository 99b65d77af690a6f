#pragma once
// Where this user's Photo Protector is, for a program that is given only a photo's path (the
// editor): read from the account record in the settings store.

#include <string>

// The Photo Protector folder of the account; empty before the Folder-Album was set up.
std::string AccountProtectorFolder();
