/*
 * Compares the deciphered body of an .ejp file with a plain file, reading both and changing
 * neither. Both paths go through OpenForComparing. The .ejp header is then read and checked
 * against the cipher. After that the two files are read side by side in equal blocks, with one RC4
 * stream running through all of them. The first differing byte, unequal read length or short final
 * read decides the result. DeciphersTo only narrows that result to Same.
 */
#include "protector/EjpBodyMatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files/DescriptorIo.h"

namespace {

// A regular file opened for reading without following a link or touching its access time (a
// photo's access time is carried to its other form); -1 for anything else.
int OpenForComparing(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device; it is dropped again once the
    // file is known to be regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, (::fcntl(fd, F_GETFL) | O_NOATIME) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

EjpBodyMatch MatchDeciphered(const EjpCipher& cipher, const std::string& ejpPath,
                             const std::string& plainPath) {
    const CUniqueFd ejp(OpenForComparing(ejpPath)), plain(OpenForComparing(plainPath));
    if (!ejp.IsValid() || !plain.IsValid())
        return EjpBodyMatch::NotOurs;
    EjpHeader::Bytes header{};
    if (ReadFully(ejp.Get(), header.data(), header.size()) != static_cast<ssize_t>(header.size()) ||
        !IsHeaderOf(cipher, header))
        return EjpBodyMatch::NotOurs;
    Rc4State state;
    // The stream is started once, after the header, and runs on across blocks, so each block is
    // deciphered with the keystream bytes that follow the previous block's.
    Rc4Init(cipher.key.data(), cipher.key.size(), state);
    constexpr size_t kBlock = size_t{256} << 10;
    std::vector<uint8_t> body(kBlock), bytes(kBlock);
    for (;;) {
        const ssize_t fromBody = ReadFully(ejp.Get(), body.data(), kBlock);
        const ssize_t fromPlain = ReadFully(plain.Get(), bytes.data(), kBlock);
        if (fromBody < 0 || fromPlain < 0)
            return EjpBodyMatch::NotOurs;
        Rc4Crypt(body.data(), static_cast<size_t>(fromBody), state);
        // For example, 100 deciphered bytes against 120 plain bytes compares the first 100; if
        // they agree, the next check answers BodyIsShorter.
        const auto common = static_cast<size_t>(std::min(fromBody, fromPlain));
        if (std::memcmp(body.data(), bytes.data(), common) != 0)
            return EjpBodyMatch::Differs;
        if (fromBody != fromPlain)
            return fromBody < fromPlain ? EjpBodyMatch::BodyIsShorter : EjpBodyMatch::PlainIsShorter;
        // Equal full blocks may have more behind them; an equal short read means both files ended
        // together. A length that is an exact multiple of kBlock takes one more round, reading 0
        // and 0, and ends Same.
        if (static_cast<size_t>(fromBody) < kBlock)
            return EjpBodyMatch::Same;
    }
}

bool DeciphersTo(const EjpCipher& cipher, const std::string& ejpPath, const std::string& plainPath) {
    return MatchDeciphered(cipher, ejpPath, plainPath) == EjpBodyMatch::Same;
}
