#pragma once
// ZELCab's password question for a protected album: the package's first entry is the album
// password file, the second the album archive. Only the typed password's digest is compared
// with the file; nothing is decrypted.

#include <string>

namespace player {

enum class PasswordAnswer { Right, Wrong, Cancelled, Damaged };

// "<folder>/<name>" of the first entry of folder that is a plain file (no folder, no link);
// empty when there is none.
std::string FirstFileInFolder(const std::string& folder);

// Copies the password file (entry 0 of the package at packagePath, the own program when empty)
// into folder, shows the password dialog with its description and checks what was typed. A
// wrong password is told with "Password is incorrect!"; there is no second try. A password
// file that is missing or not whole is told as the album's damage, before anything is asked.
// The password that was accepted is left in `accepted` (the album archive is encrypted with it).
// packageFd, when not -1, is the open package and packagePath is not used.
PasswordAnswer AskAlbumPassword(const std::string& packagePath, const std::string& folder,
                                std::string* accepted = nullptr, int packageFd = -1);

}  // namespace player
