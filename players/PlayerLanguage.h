#pragma once
// Whether a player speaks the language its album brought. The album names it in langid: a
// language's name ("de", "pt_BR") as the outputs write it now, or the older number (1 Chinese,
// 2 simplified Chinese). The receiver's desktop speaks the languages its environment lists, in
// the order programs take their messages in: LANGUAGE (a list, heeded unless the locale is C),
// else the first of LC_ALL, LC_MESSAGES and LANG.

#include <string>
#include <vector>

namespace player {

// The desktop's languages, most wanted first ("de_DE", "fr"); empty for the C locale.
std::vector<std::string> DesktopLanguages();

// Whether the album's langid asks for a language the desktop speaks before English (which the
// players speak without a file): the first of the desktop's languages that is either decides.
bool AlbumSpeaksDesktopLanguage(const std::string& langid, const std::vector<std::string>& desktop);

}  // namespace player
