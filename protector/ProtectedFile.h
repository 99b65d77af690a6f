#pragma once
// One file of the Photo Protector enciphered or deciphered for an account: the key and the
// header come from the user name and password, pwn and the version text from the registry.

#include <string>
#include <string_view>

#include "core/account/AccountRecord.h"
#include "core/account/Rc4.h"
#include "protector/EjpFile.h"
#include "protector/EjpHeader.h"

// The body key and the header of one user name and password. Made once for a walk over many
// files: the header's registry values are read once, and worker threads never touch the
// record.
struct EjpCipher {
    Rc4Key key{};
    EjpHeader header;
};

// The cipher of the logged-in account (the record's user name and the held password).
EjpCipher LoggedInCipher(const AccountRecord& account);

// Enciphers source into target; the header carries the time of this call. Answers an
// EjpResult code.
int EncryptWith(const EjpCipher& cipher, const std::string& source, const std::string& target);

// Deciphers, checking that the file is the cipher's. The source keeps its mode: a photo's mode
// changes only with its name, never half-way through a walk that may be stopped.
bool DecryptWith(const EjpCipher& cipher, const std::string& source, const std::string& target);

// The same two up to the commit: the complete target waits in `pending`, written over one of
// `spent`'s old forms when it keeps one (see EjpFile.h).
int EncryptPendingWith(const EjpCipher& cipher, const std::string& source, const std::string& target,
                       PendingTarget& pending, CSpentForms* spent = nullptr);
int DecryptPendingWith(const EjpCipher& cipher, const std::string& source,
                        const std::string& target, PendingTarget& pending,
                        CSpentForms* spent = nullptr);

// The header for the pair as of now, with pwn and the version text read from the registry.
EjpHeader BuildEjpHeader(const AccountRecord& account, std::string_view userName,
                         std::string_view password);

// Enciphers source into target for the pair; answers an EjpResult code.
int EncryptFileAs(const AccountRecord& account, const std::string& source,
                  const std::string& target, std::string_view userName, std::string_view password);

// The same for the logged-in account (the record's user name and the held password).
int EncryptToFile(const AccountRecord& account, const std::string& source,
                  const std::string& target);

// Deciphers with the logged-in account, checking that the file is the account's.
bool DecryptToFile(const AccountRecord& account, const std::string& source,
                   const std::string& target);

// Deciphers with a user name and password typed for this one file. The target replaces no file:
// when its name is taken, the photo takes the first free name a copy would get, which
// `savedAs` (may be null) receives.
bool DecryptFileAs(const AccountRecord& account, const std::string& source,
                   const std::string& target, std::string_view userName, std::string_view password,
                   std::string* savedAs = nullptr);

// Whether the file begins with a whole header of the cipher's pair (the account's own .ejp file).
bool IsEjpOf(const EjpCipher& cipher, const std::string& path);

// Whether the header bytes are of the cipher's pair: its magic, version and check field.
bool IsHeaderOf(const EjpCipher& cipher, const EjpHeader::Bytes& bytes);
