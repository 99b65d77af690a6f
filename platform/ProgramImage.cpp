#include "platform/ProgramImage.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

bool ReadAt(int fd, void* data, size_t size, uint64_t offset) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// The end of `length` bytes at `offset`, or nothing when they run past the file: a program cut
// short has no image end to speak of.
std::optional<uint64_t> EndWithin(uint64_t offset, uint64_t length, uint64_t fileSize) {
    if (offset > fileSize || length > fileSize - offset)
        return std::nullopt;
    return offset + length;
}

// The end of a header table of `count` records of type Record at `offset` and of the file bytes
// its records describe (`Extent` gives a record's offset and length, or nothing for a record
// that takes no room in the file); nothing when any of it runs past the file.
template <typename Record, typename Extent>
std::optional<uint64_t> TableEnd(int fd, uint64_t offset, uint16_t count, uint16_t recordSize, uint64_t fileSize,
                                 Extent extent) {
    if (count == 0)
        return 0;
    if (recordSize < sizeof(Record))
        return std::nullopt;
    std::optional<uint64_t> end = EndWithin(offset, uint64_t{count} * recordSize, fileSize);
    for (uint64_t i = 0; end && i < count; ++i) {
        Record record{};
        if (!ReadAt(fd, &record, sizeof record, offset + i * recordSize))
            return std::nullopt;
        if (const std::optional<std::pair<uint64_t, uint64_t>> bytes = extent(record)) {
            const std::optional<uint64_t> recordEnd = EndWithin(bytes->first, bytes->second, fileSize);
            end = recordEnd ? std::optional<uint64_t>(std::max(*end, *recordEnd)) : std::nullopt;
        }
    }
    return end;
}

}  // namespace

std::optional<uint64_t> ElfImageEnd(int fd) {
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0)
        return std::nullopt;
    const auto fileSize = static_cast<uint64_t>(info.st_size);
    Elf64_Ehdr header{};
    if (fileSize < sizeof header || !ReadAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    using Extent = std::optional<std::pair<uint64_t, uint64_t>>;
    const std::optional<uint64_t> segments = TableEnd<Elf64_Phdr>(
        fd, header.e_phoff, header.e_phnum, header.e_phentsize, fileSize,
        [](const Elf64_Phdr& segment) -> Extent { return std::pair{segment.p_offset, segment.p_filesz}; });
    const std::optional<uint64_t> sections = TableEnd<Elf64_Shdr>(
        fd, header.e_shoff, header.e_shnum, header.e_shentsize, fileSize, [](const Elf64_Shdr& section) -> Extent {
            // A section without bits takes room in memory only.
            if (section.sh_type == SHT_NOBITS)
                return std::nullopt;
            return std::pair{section.sh_offset, section.sh_size};
        });
    if (!segments || !sections)
        return std::nullopt;
    return std::max({uint64_t{header.e_ehsize}, uint64_t{sizeof header}, *segments, *sections});
}

}  // namespace platform
