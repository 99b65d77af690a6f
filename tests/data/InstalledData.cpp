/*
 * Reads installed program data for the data tests. The skin archive in the program folder is
 * opened once, on first use, and shared by every skin lookup. Program files are read directly from
 * that folder. Ini parses text into sections of keys, with section and key names compared
 * case-insensitively, and Lines splits text into lines without their line endings.
 */
#include "tests/data/InstalledData.h"

#include <QString>
#include <memory>
#include <mutex>

#include "core/formats/SkinArchive.h"
#include "core/image/PackedDibFile.h"
#include "tests/common/TestEnvironment.h"

namespace installed {

namespace {

std::string Lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// call_once opens the archive the first time any lookup runs, even if lookups start on several
// threads; every later call reuses it.
CSkinArchive& Archive() {
    static std::once_flag once;
    static std::unique_ptr<CSkinArchive> archive;
    std::call_once(once, [] {
        archive = std::make_unique<CSkinArchive>(ProgramFolder());
        archive->OpenSkinArchive();
    });
    return *archive;
}

}  // namespace

std::string ProgramFolder() { return MNEMORA_BIN_DIR; }

std::string SkinEntry(const std::string& name) {
    std::string bytes;
    // The read's success is ignored here, so callers that need to tell a missing entry apart use
    // HasSkinEntry.
    Archive().ReadSkinEntry(name, bytes);
    return bytes;
}

bool HasSkinEntry(const std::string& name) {
    std::string bytes;
    return Archive().ReadSkinEntry(name, bytes);
}

PackedDib SkinPicture(const std::string& name) {
    const std::string bytes = SkinEntry(name);
    return ReadDibBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<std::string> SkinEntryNames() { return Archive().EntryNames(); }

std::string ProgramFile(const std::string& name) { return testenv::ReadFile(ProgramFolder() + "/" + name); }

Ini::Ini(const std::string& text) {
    std::string section;
    for (const std::string& raw : Lines(text)) {
        const std::string line = Trim(raw);
        // Blank lines and lines starting with ';' are skipped.
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Keys that appear before any section header go into section "". Because emplace does not
        // overwrite, the first value of a repeated key is the one kept.
        m_values[section].emplace(Lower(Trim(line.substr(0, eq))), Trim(line.substr(eq + 1)));
    }
}

bool Ini::Has(const std::string& section, const std::string& key) const {
    const auto s = m_values.find(Lower(section));
    return s != m_values.end() && s->second.count(Lower(key)) > 0;
}

std::string Ini::Get(const std::string& section, const std::string& key) const {
    if (!Has(section, key)) return {};
    return m_values.at(Lower(section)).at(Lower(key));
}

int Ini::GetInt(const std::string& section, const std::string& key, int fallback) const {
    if (!Has(section, key)) return fallback;
    // std::stoi throws on a value that is not a number.
    return std::stoi(Get(section, key));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // A trailing newline does not add an empty last line, but an empty line between two
        // newlines is kept.
        start = end + 1;
    }
    return lines;
}

}  // namespace installed
