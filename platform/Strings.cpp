#include "platform/Strings.h"

#include <charconv>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <unordered_map>

#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

struct Tables {
    std::shared_mutex mutex;
    std::unordered_map<uint32_t, std::string> builtIn;
    std::unordered_map<uint32_t, std::string> language;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

std::string Unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            result += c;
            continue;
        }
        char next = text[++i];
        switch (next) {
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case '\\':
                result += '\\';
                break;
            default:  // not an escape: kept as written
                result += '\\';
                result += next;
                break;
        }
    }
    return result;
}

// "number<TAB>text" -> entry; nothing for a comment, an empty line or a malformed one.
std::optional<std::pair<uint32_t, std::string>> ParseEntry(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
        return std::nullopt;
    uint32_t id = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + tab, id);
    if (error != std::errc() || end != line.data() + tab)
        return std::nullopt;
    return std::make_pair(id, Unescape(line.substr(tab + 1)));
}

}  // namespace

void StringTable::RegisterBuiltIn(
    std::initializer_list<std::pair<uint32_t, std::string_view>> texts) {
    Tables& tables = TheTables();
    std::unique_lock lock(tables.mutex);
    for (const auto& [id, text] : texts) tables.builtIn[id] = std::string(text);
}

std::optional<size_t> StringTable::LoadLanguageFile(const std::string& path) {
    std::optional<std::string> text = ReadTextFile(path);
    if (!text)
        return std::nullopt;

    std::unordered_map<uint32_t, std::string> entries;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (auto entry = ParseEntry(line))
            entries[entry->first] = std::move(entry->second);
    }
    Tables& tables = TheTables();
    std::unique_lock lock(tables.mutex);
    size_t count = entries.size();
    tables.language = std::move(entries);
    return count;
}

std::optional<size_t> StringTable::LoadLanguageFor(std::string_view program) {
    return LoadLanguageFile(ProgramFolder() + std::string(program) + ".lang");
}

void StringTable::DropLanguage() {
    Tables& tables = TheTables();
    std::unique_lock lock(tables.mutex);
    tables.language.clear();
}

void StringTable::Clear() {
    Tables& tables = TheTables();
    std::unique_lock lock(tables.mutex);
    tables.language.clear();
    tables.builtIn.clear();
}

std::string StringTable::Lookup(uint32_t id) {
    Tables& tables = TheTables();
    std::shared_lock lock(tables.mutex);
    if (auto found = tables.language.find(id); found != tables.language.end())
        return found->second;
    if (auto found = tables.builtIn.find(id); found != tables.builtIn.end())
        return found->second;
    return {};
}

}  // namespace platform
