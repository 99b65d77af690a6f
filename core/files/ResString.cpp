#include "core/files/ResString.h"

#include "platform/Strings.h"

std::string LoadResString(uint32_t id) {
    return platform::StringTable::Lookup(id);
}
