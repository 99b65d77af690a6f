#include "core/ui/UiText.h"

#include "core/ui/ButtonLabels.h"
#include "platform/Strings.h"

std::string UiString(uint32_t number, const char* english) {
    std::string text = platform::StringTable::Lookup(number);
    return text.empty() ? std::string(english) : text;
}

std::string UiString(uint32_t number, const std::string& older) {
    std::string text = platform::StringTable::Lookup(number);
    return text.empty() ? older : text;
}

QString UiText(uint32_t number, const char* english) {
    return QString::fromStdString(UiString(number, english));
}

QString ButtonText(int id) {
    std::string text;
    if (const uint32_t number = MsgBoxLabelStringId(id))
        text = platform::StringTable::Lookup(number);
    if (text.empty())
        text = MsgBoxQtLabel(id);
    return QString::fromStdString(text.empty() ? MsgBoxLabel(id) : text);
}
