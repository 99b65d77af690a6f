#pragma once
// How the photo an .ejp file holds stands to a plain file, by their bytes. A file of the user's
// goes only where its bytes are proven to be kept elsewhere: an .ejp file beside a plain file of
// its name goes only when it deciphers to that file's very bytes, a leftover of an older walk
// only when its bytes are the beginning of the photo that stays.

#include <string>

#include "protector/ProtectedFile.h"

enum class EjpBodyMatch {
    NotOurs,         // no whole header of the cipher's pair, or either file is unreadable
    Same,            // the body deciphers to the plain file's very bytes
    BodyIsShorter,   // ... to the beginning of the plain file's bytes, but not all of them
    PlainIsShorter,  // the plain file's bytes are the beginning of what the body deciphers to
    Differs,
};

// Deciphers the .ejp file's body with the cipher and compares it with the plain file. Neither
// file is changed, not even in its access time (where the owner may ask that); links are not
// followed and only regular files are read.
EjpBodyMatch MatchDeciphered(const EjpCipher& cipher, const std::string& ejpPath,
                             const std::string& plainPath);

// Whether the .ejp file is the cipher's and deciphers to the plain file's very bytes.
bool DeciphersTo(const EjpCipher& cipher, const std::string& ejpPath, const std::string& plainPath);
