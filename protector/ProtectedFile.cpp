/*
 * Enciphers and deciphers single files for a user name and password. An EjpCipher bundles the key
 * and header built once from the pair. The encipher wrappers copy that header and stamp it with
 * the current time before each file, and the decipher wrappers pass the cipher's own header for
 * checking. The pending variants stop before the commit. DecryptFileAs flushes the result itself
 * and commits it under a free name. IsEjpOf reads a file's leading header bytes and compares them
 * to the cipher's header through IsHeaderOf.
 */
#include "protector/ProtectedFile.h"

#include <cstdio>
#include <ctime>

#include "platform/RegularFile.h"
#include "protector/EjpFile.h"
#include "protector/WalkFlush.h"

namespace {

EjpCipher CipherOf(const AccountRecord& account, std::string_view userName,
                   std::string_view password) {
    return {MakeFileKey(userName, password), BuildEjpHeader(account, userName, password)};
}

EjpHeader HeaderOfNow(const EjpCipher& cipher) {
    // Works on a copy, so a cipher shared by a whole walk stays unchanged while each file gets its
    // own time.
    EjpHeader header = cipher.header;
    // The seconds count is narrowed to the header's 32-bit field.
    header.time = static_cast<int32_t>(std::time(nullptr));
    return header;
}

}  // namespace

EjpCipher LoggedInCipher(const AccountRecord& account) {
    return CipherOf(account, account.m_OptionBlock.userName, account.m_szPassword);
}

int EncryptWith(const EjpCipher& cipher, const std::string& source, const std::string& target) {
    return EncryptFileWithHeader(source, target, cipher.key, HeaderOfNow(cipher));
}

bool DecryptWith(const EjpCipher& cipher, const std::string& source, const std::string& target) {
    // Any EjpResult other than kEjpDone, whatever the reason, becomes false.
    return DecryptFileWithHeader(source, target, cipher.key, cipher.header, true) == kEjpDone;
}

int EncryptPendingWith(const EjpCipher& cipher, const std::string& source, const std::string& target,
                       PendingTarget& pending, CSpentForms* spent) {
    return EncryptFileToPending(source, target, cipher.key, HeaderOfNow(cipher), pending, spent);
}

int DecryptPendingWith(const EjpCipher& cipher, const std::string& source,
                       const std::string& target, PendingTarget& pending, CSpentForms* spent) {
    // Unlike DecryptWith, this returns the raw result code, so the caller can tell failures apart.
    return DecryptFileToPending(source, target, cipher.key, cipher.header, true, pending, spent);
}

EjpHeader BuildEjpHeader(const AccountRecord& account, std::string_view userName,
                         std::string_view password) {
    // The time set here is replaced by HeaderOfNow when a file is enciphered, and IsHeaderOf never
    // compares it.
    return MakeEjpHeader(userName, password, account.Pwn(), account.VersionText(),
                         static_cast<int32_t>(std::time(nullptr)));
}

int EncryptFileAs(const AccountRecord& account, const std::string& source,
                  const std::string& target, std::string_view userName, std::string_view password) {
    return EncryptWith(CipherOf(account, userName, password), source, target);
}

int EncryptToFile(const AccountRecord& account, const std::string& source,
                  const std::string& target) {
    return EncryptWith(LoggedInCipher(account), source, target);
}

bool DecryptToFile(const AccountRecord& account, const std::string& source,
                   const std::string& target) {
    return DecryptWith(LoggedInCipher(account), source, target);
}

bool DecryptFileAs(const AccountRecord& account, const std::string& source,
                   const std::string& target, std::string_view userName, std::string_view password,
                   std::string* savedAs) {
    const EjpCipher cipher = CipherOf(account, userName, password);
    PendingTarget pending;
    // The pending target must decipher completely and be flushed before it gets a name; on either
    // failure nothing is committed and savedAs is left untouched.
    if (DecryptFileToPending(source, target, cipher.key, cipher.header, true, pending) != kEjpDone ||
        !FlushWalkFiles({pending->Descriptor()}))
        return false;
    const std::string given = CommitUnderFreeName(*pending, target);
    if (savedAs)
        *savedAs = given;
    // An empty name means the commit failed; savedAs is still set, to empty.
    return !given.empty();
}

bool IsEjpOf(const EjpCipher& cipher, const std::string& path) {
    std::FILE* file = platform::OpenRegularFileStream(path);
    if (!file)
        return false;
    EjpHeader::Bytes bytes{};
    // A file shorter than a header is never taken as the cipher's.
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return whole && IsHeaderOf(cipher, bytes);
}

bool IsHeaderOf(const EjpCipher& cipher, const EjpHeader::Bytes& bytes) {
    const EjpHeader header = EjpHeader::FromBytes(bytes);
    // Time and other header fields are ignored, so a file enciphered at any time under the same
    // pair matches.
    return header.magic == cipher.header.magic && header.version == cipher.header.version &&
           header.check == cipher.header.check;
}
