#include "core/files/TextHelpers.h"

#include "core/files/LanguageLocale.h"

#include <QString>

std::string FormatThousands(int64_t number) {
    QLocale locale = LanguageLocale();
    // The C locale knows "," as its separator but leaves it out unless asked.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(number)).toStdString();
}

int SplitString(const std::string& text, std::vector<std::string>& pieces,
                const std::string& separator) {
    size_t position = 0;
    if (!separator.empty()) {
        for (size_t hit; (hit = text.find(separator, position)) != std::string::npos;
             position = hit + separator.size()) {
            pieces.push_back(text.substr(position, hit - position));
        }
    }
    pieces.push_back(text.substr(position));
    return static_cast<int>(pieces.size());
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    // Through QString so that letters beyond ASCII in UTF-8 names fold as well.
    return QString::fromUtf8(text).contains(QString::fromUtf8(part), Qt::CaseInsensitive);
}
