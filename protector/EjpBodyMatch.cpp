#include "protector/EjpBodyMatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// A regular file opened for reading without following a link or touching its access time (a
// photo's access time is carried to its other form).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
        struct stat info {};
        if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            ::fcntl(m_fd, F_SETFL, (::fcntl(m_fd, F_GETFL) | O_NOATIME) & ~O_NONBLOCK);
    }
    ~ReadOnlyFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // Reads until `length` bytes or the end of the file; -1 on a read error.
    ssize_t ReadFully(uint8_t* buffer, size_t length) {
        size_t total = 0;
        while (total < length) {
            const ssize_t got = ::read(m_fd, buffer + total, length - total);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            total += static_cast<size_t>(got);
        }
        return static_cast<ssize_t>(total);
    }

private:
    int m_fd;
};

bool IsHeaderOf(const EjpCipher& cipher, const EjpHeader::Bytes& bytes) {
    const EjpHeader header = EjpHeader::FromBytes(bytes);
    return header.magic == cipher.header.magic && header.version == cipher.header.version &&
           header.check == cipher.header.check;
}

}  // namespace

EjpBodyMatch MatchDeciphered(const EjpCipher& cipher, const std::string& ejpPath,
                             const std::string& plainPath) {
    ReadOnlyFile ejp(ejpPath), plain(plainPath);
    if (!ejp.IsOpen() || !plain.IsOpen())
        return EjpBodyMatch::NotOurs;
    EjpHeader::Bytes header{};
    if (ejp.ReadFully(header.data(), header.size()) != static_cast<ssize_t>(header.size()) ||
        !IsHeaderOf(cipher, header))
        return EjpBodyMatch::NotOurs;
    Rc4State state;
    Rc4Init(cipher.key.data(), cipher.key.size(), state);
    constexpr size_t kBlock = size_t{256} << 10;
    std::vector<uint8_t> body(kBlock), bytes(kBlock);
    for (;;) {
        const ssize_t fromBody = ejp.ReadFully(body.data(), kBlock);
        const ssize_t fromPlain = plain.ReadFully(bytes.data(), kBlock);
        if (fromBody < 0 || fromPlain < 0)
            return EjpBodyMatch::NotOurs;
        Rc4Crypt(body.data(), static_cast<size_t>(fromBody), state);
        const auto common = static_cast<size_t>(std::min(fromBody, fromPlain));
        if (std::memcmp(body.data(), bytes.data(), common) != 0)
            return EjpBodyMatch::Differs;
        if (fromBody != fromPlain)
            return fromBody < fromPlain ? EjpBodyMatch::BodyIsShorter : EjpBodyMatch::PlainIsShorter;
        if (static_cast<size_t>(fromBody) < kBlock)
            return EjpBodyMatch::Same;
    }
}

bool DeciphersTo(const EjpCipher& cipher, const std::string& ejpPath, const std::string& plainPath) {
    return MatchDeciphered(cipher, ejpPath, plainPath) == EjpBodyMatch::Same;
}
