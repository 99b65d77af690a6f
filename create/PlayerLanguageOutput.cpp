/*
 * Finds the player language file an album should carry and the language id it is named by, falling
 * back to the language ZELapp itself speaks.
 */
#include "create/PlayerLanguageOutput.h"

#include "core/files/PathUtils.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"

#include <sstream>

namespace {

// The language a language file names in its line "language<TAB>code"; empty when none.
std::string NamedLanguage(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Lines may end in CR LF, so the CR is dropped; otherwise the id taken from the line would
        // keep a stray character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        constexpr std::string_view kKey = "language\t";
        // The key must open the line exactly as written. For example, the first line
        // "language<TAB>pt_BR" gives "pt_BR", and any later such lines are ignored.
        if (line.compare(0, kKey.size(), kKey) == 0)
            return line.substr(kKey.size());
    }
    return {};
}

}  // namespace

const char* PlayerLanguageFileName(PlayerKind kind) {
    return kind == PlayerKind::Zelcab ? "zelcab.lang" : "pocketreel.lang";
}

std::optional<PlayerAlbumLanguage> PlayerLanguageForAlbum(const std::string& programFolder, PlayerKind kind) {
    const std::string speaking = platform::StringTable::Language();
    if (speaking.empty())
        return std::nullopt;
    const std::string file = PathInFolder(programFolder, PlayerLanguageFileName(kind));
    const std::optional<std::string> text = platform::ReadTextFile(file);
    if (!text)
        return std::nullopt;
    const std::string named = NamedLanguage(*text);
    // A file without a language line still counts, and its id then falls back to the language
    // ZELapp speaks.
    return PlayerAlbumLanguage{file, named.empty() ? speaking : named};
}
