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

// .ejp files below the folder that a login would decipher but could not: every whole .ejp file,
// as a login deciphers each one, or removes it where the plain file of its name holds its bytes.
std::vector<std::string> FindUndecipheredFiles(const std::string& folder);

// Files below the folder under the suite's mark (platform/MarkedNameLog.h: the new contents of a
// save, a copy or a turn) that no running program's journal names. What the journal of a run that
// is over names goes before a walk tells the folder locked (RemoveLeftRunFolders); what is left
// is a user's file of a like name, or what a run left that no journal names any more. Either way
// it is not encrypted, and it is not the walk's to remove.
std::vector<std::string> FindUnaccountedMarkedFiles(const std::string& folder);

// What the clean-up of an interrupted walk did with the hidden forms it found.
struct PartialCopies {
    int removed = 0;
    // Hidden forms that may be a photo's only copy: given back their names (the paths they
    // have now), or kept under their hidden names where those names were taken.
    std::vector<std::string> named, kept;
};

// Cleans up the hidden forms an interrupted walk leaves beside a photo (EjpNames.h): a plain form
// of "<name>" beside "<name>.ejp", or an enciphered form of "<name>.ejp" beside "<name>". A name
// is no proof: a hidden form is the walk's only when its name is one a killed walk's journaled
// key gives (LeftNameKeys), or when `cipher` shows that the photo holds its bytes (it then goes);
// any other file of a like name is the user's and stays untouched. A form of a killed walk goes
// only when the file of its other name holds the whole photo: an .ejp file with its whole header
// and a body at least as long as the hidden plain form, or a plain file at most a header shorter
// than the hidden enciphered form. Otherwise it may be the photo's only copy (the other name an
// empty placeholder, say): it gets its own name back, or stays where that name is taken. A form
// whose digest fits several photos takes neither name: it goes where each of them is whole so, or
// where its bytes show that one of them holds it (which takes `cipher`; without it the form waits
// for a clean-up that has it, and is not counted), and otherwise stays. Hidden files without the
// mark are the user's and stay, but for those named as an earlier version named its forms
// (".<name>.XXXXXX") whose bytes, with the account's `cipher` (may be null: none is proven), are
// the beginning of the photo beside them. The marked new contents of a turn, a copy or a save
// (".mnemora-save-XXXXXX") are not judged here: they go by the journal of the run that named them.
struct EjpCipher;
PartialCopies RemovePartialCopies(const std::string& folder, const EjpCipher* cipher = nullptr);
