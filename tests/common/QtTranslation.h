#pragma once
// Whether Qt's own translation of a language is installed (Debian's qt6-translations-l10n):
// tests of what Qt's buttons say under a language file skip, with the reason, where it is not.

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace testenv {

inline bool QtTranslationInstalled(const char* language) {
    return QTranslator().load(QLocale(language), "qtbase", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace testenv

#define SKIP_WITHOUT_QT_TRANSLATION(language)                                             \
    if (!testenv::QtTranslationInstalled(language))                                       \
    GTEST_SKIP() << "Qt's translation for \"" language "\" is not installed (Debian package " \
                    "qt6-translations-l10n)"
