#pragma once
// The program's string table: texts looked up by number. Each program registers its built-in
// English texts at start; a language file "<program>.lang" beside the program replaces entries
// when it is loaded. A language file is data only: one entry a line, the number, a tab and the
// text in UTF-8, with \n, \t and \\ standing for a line break, a tab and a backslash; empty
// lines and lines starting with '#' are skipped. A line "language<TAB>de" names the file's
// language; Qt's own buttons and dialogs then speak it where Qt's translations for it are
// installed, and it is Qt's default locale while loaded (a file that names none is taken for the
// desktop's language).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class StringTable {
public:
    // Adds the program's built-in texts; a number registered again takes the newer text.
    static void RegisterBuiltIn(std::initializer_list<std::pair<uint32_t, std::string_view>> texts);

    // Takes the entries of a language file over the built-in texts and Qt's translations of its
    // language; answers how many lines gave an entry, or nothing when the file cannot be read
    // (the texts stay as they were). It replaces a language loaded before; lines that are no
    // entry are skipped.
    static std::optional<size_t> LoadLanguageFile(const std::string& path);
    // The same from a language file's text.
    static size_t LoadLanguageText(const std::string& text);
    // Loads "<program folder><program>.lang" when it is there.
    static std::optional<size_t> LoadLanguageFor(std::string_view program);
    // Drops the loaded language, back to the built-in texts and Qt's English.
    static void DropLanguage();
    // Numbers that two built-in tables of the program gave different texts: the later one wins,
    // so a box of the earlier table would show the other's text.
    static std::vector<uint32_t> NumbersWithTwoTexts();
    // Forgets everything (for tests).
    static void Clear();

    // The text of the number: the language's, else the built-in one, else empty.
    static std::string Lookup(uint32_t id);
    // The language the loaded file speaks ("de", "pt_BR"; the desktop's when the file names
    // none), for the names of months and days; empty while no language file is loaded.
    static std::string Language();
};

}  // namespace platform
