/*
 * Formats times with the loaded language's names. FormatTimeInLanguage swaps the name conversions
 * for the locale's text, escaped, and leaves every other conversion for FormatTimeInCLocale.
 * FormatListTime uses the string table's form, or the built-in one when that gives nothing.
 */
#include "core/files/LanguageLocale.h"

#include "core/files/FileUtils.h"
#include "core/files/ResString.h"
#include "platform/Strings.h"

namespace {

// A name put into a strftime form, its '%' kept as written.
std::string Literal(const QString& name) {
    // A name holding '%' would otherwise be read as a conversion.
    return name.toUtf8().replace("%", "%%").toStdString();
}

}  // namespace

QLocale LanguageLocale() {
    const std::string language = platform::StringTable::Language();
    // The C locale makes FormatTimeInLanguage format plainly.
    return language.empty() ? QLocale::c() : QLocale(QString::fromStdString(language));
}

std::string FormatTimeInLanguage(time_t time, const char* form) {
    const QLocale locale = LanguageLocale();
    struct tm local;
    if (locale.language() == QLocale::C || !localtime_r(&time, &local))
        return FormatTimeInCLocale(time, form);
    // The names are the language's; the C library writes the figures around them.
    const int weekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    std::string expanded;
    for (const char* c = form; *c; ++c) {
        // A '%' at the very end is copied as it stands.
        if (*c != '%' || !c[1]) {
            expanded += *c;
            continue;
        }
        switch (*++c) {
        case 'a': expanded += Literal(locale.dayName(weekday, QLocale::ShortFormat)); break;
        case 'A': expanded += Literal(locale.dayName(weekday, QLocale::LongFormat)); break;
        case 'b':
        // tm_mon counts from 0, so January's 0 becomes QLocale's 1.
        case 'h': expanded += Literal(locale.monthName(local.tm_mon + 1, QLocale::ShortFormat)); break;
        case 'B': expanded += Literal(locale.monthName(local.tm_mon + 1, QLocale::LongFormat)); break;
        case 'p': expanded += Literal(local.tm_hour < 12 ? locale.amText() : locale.pmText()); break;
        // Other conversions, such as %d, are kept for the C library to fill in.
        default: expanded += std::string("%") + *c;
        }
    }
    return FormatTimeInCLocale(time, expanded.c_str());
}

std::string FormatListTime(time_t time) {
    const std::string text = FormatTimeInLanguage(time, UiString(62146, "%I:%M%p %d %b %Y").c_str());
    // An empty result falls back to kFileTimeForm.
    return text.empty() ? FormatTimeInLanguage(time, kFileTimeForm) : text;
}
