#pragma once
// What a walk of the Photo Protector folder left undone, found by looking at the folder
// afterwards rather than by trusting each step's answer: plain photos a logout could not
// encipher, .ejp files a login could not decipher, and the hidden partial files an interrupted
// walk (a crash, a kill, a full disk) leaves beside their whole counterparts. Links are never
// followed and never counted.

#include <string>
#include <vector>

// Plain protectable files (photos, page files, videos) below the folder: after a logout every
// one of them is plaintext left in the clear.
std::vector<std::string> FindPlainProtectableFiles(const std::string& folder);

// .ejp files below the folder that a login would decipher but could not: whole .ejp files
// whose plain name is free. (An .ejp beside a newer plain file of its name is replaced at the
// next logout and is no loss.)
std::vector<std::string> FindUndecipheredFiles(const std::string& folder);

// Removes the hidden partial files an interrupted walk leaves: ".<name>.XXXXXX" beside a whole
// "<name>.ejp" (a deciphering that never finished) or beside the plain "<name>" it was
// enciphering. Anything else hidden stays. Answers how many were removed.
int RemovePartialCopies(const std::string& folder);
