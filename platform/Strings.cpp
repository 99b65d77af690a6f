#include "platform/Strings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <charconv>
#include <mutex>
#include <set>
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
    std::string languageName;
    std::set<uint32_t> numbersWithTwoTexts;
};

// The locale before a language file made its language Qt's default, given back when it goes.
std::optional<QLocale>& DesktopLocale() {
    static std::optional<QLocale> desktop;
    return desktop;
}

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

// The language a file names in its line "language<TAB>code" (e.g. "de", "pt_BR"); empty when it
// names none.
std::string NamedLanguage(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    constexpr std::string_view kKey = "language\t";
    return line.substr(0, kKey.size()) == kKey ? std::string(line.substr(kKey.size())) : std::string();
}

// Qt's own texts (the standard buttons, the file dialogs) in the language, where Qt's
// translations for it are installed; Qt's English otherwise. Kept apart from the tables' lock:
// installing a translator sends the language change to every window at once.
void UseQtTranslation(const std::string& language) {
    static QPointer<QTranslator> installed;  // owned by the application object
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication* application = QCoreApplication::instance();
    const QLocale locale(QString::fromStdString(language));
    if (language.empty() || !application || locale.language() == QLocale::C ||
        locale.language() == QLocale::English)
        return;
    auto* translator = new QTranslator(application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if ((translator->load(locale, "qt", "_", folder) || translator->load(locale, "qtbase", "_", folder)) &&
        QCoreApplication::installTranslator(translator))
        installed = translator;
    else
        delete translator;
}

}  // namespace

void StringTable::RegisterBuiltIn(
    std::initializer_list<std::pair<uint32_t, std::string_view>> texts) {
    Tables& tables = TheTables();
    std::unique_lock lock(tables.mutex);
    for (const auto& [id, text] : texts) {
        auto [entry, added] = tables.builtIn.try_emplace(id, text);
        if (added || entry->second == text)
            continue;
        tables.numbersWithTwoTexts.insert(id);
        entry->second = std::string(text);
    }
}

std::vector<uint32_t> StringTable::NumbersWithTwoTexts() {
    Tables& tables = TheTables();
    std::shared_lock lock(tables.mutex);
    return {tables.numbersWithTwoTexts.begin(), tables.numbersWithTwoTexts.end()};
}

std::optional<size_t> StringTable::LoadLanguageFile(const std::string& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text)
        return std::nullopt;
    return LoadLanguageText(*text);
}

size_t StringTable::LoadLanguageText(const std::string& text) {
    std::string_view bytes(text);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")  // a byte-order mark some editors write
        bytes.remove_prefix(3);
    std::unordered_map<uint32_t, std::string> entries;
    std::string language;
    std::istringstream lines{std::string(bytes)};
    for (std::string line; std::getline(lines, line);) {
        if (auto entry = ParseEntry(line))
            entries[entry->first] = std::move(entry->second);
        else if (language.empty())
            language = NamedLanguage(line);
    }
    size_t count = entries.size();
    if (!DesktopLocale())
        DesktopLocale() = QLocale();
    // A file that names no language was most likely written for the desktop's.
    if (language.empty())
        language = DesktopLocale()->name().toStdString();
    {
        Tables& tables = TheTables();
        std::unique_lock lock(tables.mutex);
        tables.language = std::move(entries);
        tables.languageName = language;
    }
    UseQtTranslation(language);
    // What Qt names in the locale's language (the desktop's file types) speaks it too.
    QLocale::setDefault(QLocale(QString::fromStdString(language)));
    return count;
}

std::optional<size_t> StringTable::LoadLanguageFor(std::string_view program) {
    return LoadLanguageFile(ProgramFolder() + std::string(program) + ".lang");
}

void StringTable::DropLanguage() {
    {
        Tables& tables = TheTables();
        std::unique_lock lock(tables.mutex);
        tables.language.clear();
        tables.languageName.clear();
    }
    UseQtTranslation({});
    if (DesktopLocale()) {
        QLocale::setDefault(*DesktopLocale());
        DesktopLocale().reset();
    }
}

void StringTable::Clear() {
    {
        Tables& tables = TheTables();
        std::unique_lock lock(tables.mutex);
        tables.language.clear();
        tables.languageName.clear();
        tables.builtIn.clear();
        tables.numbersWithTwoTexts.clear();
    }
    UseQtTranslation({});
    if (DesktopLocale()) {
        QLocale::setDefault(*DesktopLocale());
        DesktopLocale().reset();
    }
}

std::string StringTable::Language() {
    Tables& tables = TheTables();
    std::shared_lock lock(tables.mutex);
    return tables.languageName;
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
