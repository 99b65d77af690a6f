#pragma once
// A stand-in for a player program where a test packs an album behind one: an ELF header alone,
// so that whoever measures the program's image (the package's language block, the players'
// "nothing behind me" check) finds it ending where the header ends. Header only: the player
// and the output tests both use it.
#include <elf.h>

#include <cstring>
#include <string>

namespace testenv {

inline std::string PretendElfProgram() {
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof header;
    return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

}  // namespace testenv
