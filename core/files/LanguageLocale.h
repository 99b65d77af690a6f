#pragma once
// Names of months and days, and AM/PM, in the language of the loaded language file: a date a
// user reads is written in that language, whatever the desktop's locale; without a language file
// the names stay English.

#include <QLocale>
#include <ctime>
#include <string>

// The locale of the loaded language file, else the C locale.
QLocale LanguageLocale();

// A local time in strftime's `form` with the language's names of months and days and its
// AM/PM (%a %A %b %B %h %p); empty when the time or the form gives nothing.
std::string FormatTimeInLanguage(time_t time, const char* form);

// A file's time as the file lists show it (the organizer's, the search results, the album view's
// and the screen saver's): in the form the string table gives (62146), else the built-in one.
std::string FormatListTime(time_t time);
