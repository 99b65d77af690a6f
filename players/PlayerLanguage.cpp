/*
 * Works out the desktop's preferred languages from the locale environment variables and tests an
 * album's langid against them. A langid is either a whole decimal number, matched only against a
 * Chinese desktop, or a locale name parsed by QLocale.
 */
#include "players/PlayerLanguage.h"

#include <QLocale>

#include <cstdlib>
#include <sstream>

namespace player {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "de_DE.UTF-8@euro" -> "de_DE"; C and POSIX are no language.
std::string LocaleLanguage(std::string locale) {
    // Without '.' or '@', find_first_of gives npos and the whole string stays. An empty input
    // stays empty, and the caller treats that as no language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX" ? std::string() : locale;
}

// The older langid: 1 on a Chinese desktop, 2 on one that writes simplified Chinese.
int ChineseValue(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese)
        return 0;
    return locale.script() == QLocale::SimplifiedHanScript ? 2 : 1;
}

}  // namespace

std::vector<std::string> DesktopLanguages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(name);
        if (!locale.empty())
            break;
    }
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG only decides whether LANGUAGE is read at
    // all. If it is C, POSIX or unset, the result is empty.
    const std::string main = LocaleLanguage(locale);
    if (main.empty())
        return {};
    std::vector<std::string> languages;
    // "fr:C::de" yields {"fr", "de"}, because C and empty entries are dropped. If nothing is left,
    // the main locale is used alone.
    std::istringstream list(Variable("LANGUAGE"));
    for (std::string entry; std::getline(list, entry, ':');)
        if (const std::string language = LocaleLanguage(entry); !language.empty())
            languages.push_back(language);
    if (languages.empty())
        languages.push_back(main);
    return languages;
}

bool AlbumSpeaksDesktopLanguage(const std::string& langid, const std::vector<std::string>& desktop) {
    if (langid.empty() || desktop.empty())
        return false;
    const QLocale first(QString::fromStdString(desktop.front()));
    char* end = nullptr;
    const long number = std::strtol(langid.c_str(), &end, 10);
    // Only a fully numeric langid is taken as a number, and it is compared with the first desktop
    // language alone. "2" matches zh_CN, and "0" never matches.
    if (end != langid.c_str() && *end == '\0')
        return number != 0 && number == ChineseValue(first);
    const QLocale album(QString::fromStdString(langid));
    if (album.language() == QLocale::C)
        return false;
    for (const std::string& language : desktop) {
        const QLocale::Language spoken = QLocale(QString::fromStdString(language)).language();
        if (spoken == album.language())
            return true;
        // English found before the album's language ends the search. So album "de" against "en:de"
        // gives false.
        if (spoken == QLocale::English)
            return false;
    }
    return false;
}

}  // namespace player
