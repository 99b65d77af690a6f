/*
 * Wraps UiString's text as a QString. A button label comes from the string table by number, then
 * Qt's label, then English.
 */
#include "core/ui/UiText.h"

#include "core/ui/ButtonLabels.h"
#include "platform/Strings.h"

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
