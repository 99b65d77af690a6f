#pragma once
// Enciphering one file into an .ejp file (header, then the file's bytes as one RC4 stream under
// the file key) and back. Both write the target beside its name and rename it into place only
// when complete, and leave the source as it was whatever happens. The target takes the source's
// mode, access and modification times and extended attributes, so a photo keeps its dates, tags
// and comments through its enciphered form.

#include <memory>
#include <string>
#include <string_view>

#include "core/account/Rc4.h"
#include "platform/ReplacementFile.h"
#include "protector/EjpHeader.h"

class CSpentForms;

// Result codes of the file routines.
enum EjpResult : int {
    kEjpDone = 0,
    kEjpCannotRead = -1,      // the source cannot be opened or read to its end
    kEjpCannotWrite = -2,     // the target cannot be created or written (full disk)
    kEjpMagicMismatch = -3,   // encrypting: already an .ejp; decrypting: not an .ejp or too short
    kEjpVersionMismatch = -4, // decrypting with checks: another format version
    kEjpCheckMismatch = -5,   // decrypting with checks: another user name or password
    kEjpNameTooLong = -6,     // encrypting: the file's name leaves no room for ".ejp"
    kEjpCannotKeep = -7,      // the target cannot take the source's extended attributes or mode
};

// The errno of the call that made the calling thread's last routine here fail, kept before its
// clean-up ran; 0 when the file's contents refused it (no call failed).
int LastEjpErrno();

// The .ejp body key for the pair: the text BuildFileKey makes, of which the cipher uses the
// first 128 bytes.
Rc4Key MakeFileKey(std::string_view userName, std::string_view password);

// Writes the header and the enciphered source to the target. A source of at least 120 bytes that
// begins with the header's magic is refused, so nothing is enciphered twice.
int EncryptFileWithHeader(const std::string& source, const std::string& target, const Rc4Key& key,
                          const EjpHeader& header);

// Deciphers the source's body to the target. The header must be whole and carry the magic; with
// `check` its version and check field must equal the expected header's. Nothing is written
// unless these hold.
int DecryptFileWithHeader(const std::string& source, const std::string& target, const Rc4Key& key,
                          const EjpHeader& expected, bool check);

// A target written whole under a hidden name beside its own, neither flushed to the disk nor
// renamed yet: a walk flushes it through its own seam before it commits it
// (ReplacementFile::Commit) and removes its source. Dropping it removes the hidden file.
using PendingTarget = std::unique_ptr<platform::ReplacementFile>;

// EncryptFileWithHeader and DecryptFileWithHeader up to the commit: on kEjpDone `pending` holds
// the complete target, whose commit renames it without flushing again. With `spent` the target
// is written over one of the walk's kept old forms when one is kept.
int EncryptFileToPending(const std::string& source, const std::string& target, const Rc4Key& key,
                         const EjpHeader& header, PendingTarget& pending,
                         CSpentForms* spent = nullptr);
int DecryptFileToPending(const std::string& source, const std::string& target, const Rc4Key& key,
                         const EjpHeader& expected, bool check, PendingTarget& pending,
                         CSpentForms* spent = nullptr);

// Gives a complete target, already on the disk, the name `name` without ever replacing a file:
// when something has that name, the target takes the first free name the organizer gives a copy
// ("Copy of <name>"). Answers the name it took; empty when it took none, and then the hidden file
// is gone and `error` (may be null) receives the errno of the failed rename.
std::string CommitUnderFreeName(platform::ReplacementFile& target, const std::string& name,
                                int* error = nullptr);

// The path ends in ".ejp" (any case) and the file begins with the text "EPG" (any case).
bool IsProtectedFile(const std::string& path);
