#pragma once
// The two names of a protected photo: the plain file's and its .ejp file's ("<name>.ejp").

#include <string>
#include <string_view>

// Whether the file's name ends in ".ejp" (in any case) after at least one character of its own.
bool HasEjpExtension(const std::string& path);

// "<path>.ejp", and the .ejp path without its last extension.
std::string EncryptedName(const std::string& path);
std::string DecryptedName(const std::string& ejpPath);

// The name of the photo's other form: the plain name of an .ejp path, the .ejp name of a plain one.
std::string OtherFormName(const std::string& path);

// The mark only a walk writes into the names of its hidden files: a form being written for
// "<name>" lies beside it as ".<name>.ejpwalk-XXXXXX", and an old form kept to be written over
// lies beside its new form as ".<its own name>.ejpwalk-XXXXXX". The start's clean-up knows the
// walk's leftovers by it; a hidden file without it is the user's unless its bytes prove otherwise.
inline constexpr std::string_view kWalkMark = "ejpwalk-";

// The beginning of such a hidden name for `fileName` (a name without its folder), before the six
// letters or digits that make it unique.
std::string WalkHiddenPrefix(const std::string& fileName);
