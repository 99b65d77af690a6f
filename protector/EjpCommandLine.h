#pragma once
// An .ejp file opened from the file manager: ZELapp starts with its path, the user types the
// user name and password that made it, and the plain file is written beside it. The account
// record is not consulted, so any installation opens a file with the pair that made it.

#include <string>

// Runs the one-file login for the .ejp file and its target path; its result is not used.
void RunEjpLoginDialog(const std::string& sourcePath, const std::string& targetPath);
