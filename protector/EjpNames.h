#pragma once
// The two names of a protected photo: the plain file's and its .ejp file's ("<name>.ejp").

#include <string>

// Whether the file's name ends in ".ejp" (in any case) after at least one character of its own.
bool HasEjpExtension(const std::string& path);

// "<path>.ejp", and the .ejp path without its last extension.
std::string EncryptedName(const std::string& path);
std::string DecryptedName(const std::string& ejpPath);

// The name of the photo's other form: the plain name of an .ejp path, the .ejp name of a plain one.
std::string OtherFormName(const std::string& path);
