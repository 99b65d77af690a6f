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

// The mark only a walk writes into the names of its hidden files. A form being written for
// "<name>" lies beside it as ".ejpwalk-<digest of name>-XXXXXX", and an old form kept to be
// written over lies beside its new form as ".ejpwalk-<digest of its own name>-XXXXXX": short
// whatever the photo's name, so every photo whose ".ejp" name fits can be walked, while the
// digest tells the start's clean-up which photo a leftover belongs to. Earlier walks named them
// ".<name>.ejpwalk-XXXXXX"; the clean-up knows both. A hidden file without the mark is the
// user's unless its bytes prove otherwise.
inline constexpr std::string_view kWalkMark = "ejpwalk-";

// The beginning of a walk's hidden name for `fileName` (a name without its folder), before the
// six letters or digits that make it unique.
std::string WalkHiddenPrefix(const std::string& fileName);

// The digest a walk's hidden name carries for `fileName`: 16 hexadecimal digits.
std::string WalkNameDigest(const std::string& fileName);

// The digest of a hidden name as a walk gives it now (".ejpwalk-<digest>-XXXXXX"), or empty.
std::string DigestOfWalkHiddenName(const std::string& fileName);

// Whether a name with ".ejp" added still fits in a folder entry of most file systems.
bool NameCanTakeEjp(const std::string& path);
