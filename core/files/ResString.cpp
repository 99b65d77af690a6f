/*
 * Looks texts up in the platform string table, where an empty answer means no entry, and the
 * caller's fallback text is used instead.
 */
#include "core/files/ResString.h"

#include "platform/Strings.h"

std::string LoadResString(uint32_t id) {
    return platform::StringTable::Lookup(id);
}

std::string UiString(uint32_t number, const char* english) {
    std::string text = platform::StringTable::Lookup(number);
    return text.empty() ? std::string(english) : text;
}

std::string UiString(uint32_t number, const std::string& older) {
    std::string text = platform::StringTable::Lookup(number);
    return text.empty() ? older : text;
}
