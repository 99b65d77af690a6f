/*
 * Reads and writes INI-style settings files in the manner of the Windows private-profile calls.
 * ParseLine sorts each line into a section header, a key=value entry or anything else, and names
 * match without case. Only the first section of a name counts, and single lookups take the first
 * entry of a key in it. Every change goes through ChangeProfile, which under one mutex reads the
 * whole file as lines, edits that vector and writes it all back with CRLF endings. Structs are
 * kept as hex digits followed by a one-byte sum.
 */
#include "platform/Profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/CaseFold.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"

namespace platform {
namespace {

// Read-change-write of one file must not interleave between threads.
std::mutex g_writeMutex;

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

struct Line {
    enum class Kind { Section, Entry, Other } kind = Kind::Other;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value, blanks cut
};

// Example: "  Width = 640 " gives Entry Width, 640; "[ View ]" gives Section View; "; note", "=5"
// and "text" give Other.
Line ParseLine(std::string_view raw) {
    std::string_view text = Trim(raw);
    if (text.empty() || text.front() == ';')
        return {};
    if (text.front() == '[') {
        size_t close = text.find(']');
        // Length close-1 takes what lies between the brackets and drops anything after ']';
        // without a ']', the rest of the line is the name.
        std::string_view name = text.substr(1, close == std::string_view::npos ? close : close - 1);
        return {Line::Kind::Section, Trim(name), {}};
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return {};
    return {Line::Kind::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// Calls `each` with every line of the text, its line end (LF or CRLF) taken off; stops early
// when `each` answers false.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    // Example: the text a, CRLF, LF, b gives the lines "a", "" and "b"; a final line end adds no
    // empty line, and empty text gives none.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!each(line))
            return;
    }
}

// The file as lines without their line ends; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& file) {
    std::optional<std::string> text = ReadTextFile(file);
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    ForEachLine(*text, [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

// Index range [begin, end) of the lines inside the first section of that name (after its
// header); nothing when there is no such section.
struct SectionRange {
    size_t header, begin, end;
};

std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line = ParseLine(lines[i]);
        if (line.kind != Line::Kind::Section || !EqualsNoCase(line.name, section))
            continue;
        // The range runs to the next header or the end of the file, so comments and blank lines
        // before the next header belong to it. Example: ["[A]", "x=1", "[B]"] searched for "a"
        // gives header 0, begin 1, end 2.
        size_t end = i + 1;
        while (end < lines.size() && ParseLine(lines[end]).kind != Line::Kind::Section) ++end;
        return SectionRange{i, i + 1, end};
    }
    return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, const SectionRange& range,
                              std::string_view key) {
    for (size_t i = range.begin; i < range.end; ++i) {
        Line line = ParseLine(lines[i]);
        if (line.kind == Line::Kind::Entry && EqualsNoCase(line.name, key))
            return i;
    }
    return std::nullopt;
}

// The raw value (blanks cut, quotes kept) of the key, when present.
std::optional<std::string> FindValue(std::string_view section, std::string_view key,
                                     const std::string& file) {
    std::optional<std::vector<std::string>> lines = ReadLines(file);
    if (!lines)
        return std::nullopt;
    std::optional<SectionRange> range = FindSection(*lines, section);
    if (!range)
        return std::nullopt;
    std::optional<size_t> index = FindKey(*lines, *range, key);
    if (!index)
        return std::nullopt;
    return std::string(ParseLine((*lines)[*index]).value);
}

std::string_view Unquote(std::string_view value) {
    // Only one pair of the same quote is taken off: 'a' gives a, and ''a'' gives 'a'. A value
    // opening with one kind and closing with the other, or a lone quote, stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Writes the lines with CRLF over `file` without ever cutting it short; the file keeps its
// permission bits.
bool ReplaceFile(const std::string& file, const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    return ReplaceFileContents(file, content);
}

// A settings file is changed only when it is missing or a plain file its owner may write: a
// link could lead out of the suite's folders, and a read-only file was made so on purpose.
bool MayChange(const std::string& file) {
    struct stat status {};
    // lstat looks at a link itself rather than at its target; a missing file may be created, and
    // any other failure refuses the change.
    if (::lstat(file.c_str(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

enum class Change { Set, DeleteKey, DeleteSection };

bool ChangeProfile(std::string_view section, std::string_view key, std::string_view value,
                   Change change, const std::string& file) {
    // A line break in any part would write extra lines that later read as headers or entries of
    // their own.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    // Only Set needs a key. A DeleteKey with a blank key finds nothing, since no entry has an
    // empty name, and answers true.
    if (change == Change::Set && Trim(key).empty())
        return false;
    // Held across the check, the read and the write, so changes from two threads of this process
    // cannot lose each other's lines.
    std::lock_guard lock(g_writeMutex);
    if (!MayChange(file))
        return false;
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    std::optional<std::vector<std::string>> read = ReadLines(file);
    // An existing file that cannot be read is left as it is rather than rewritten from nothing; a
    // missing one starts empty.
    if (exists && !read)
        return false;
    std::vector<std::string> lines = read.value_or(std::vector<std::string>());

    std::optional<SectionRange> range = FindSection(lines, section);
    if (change == Change::DeleteSection) {
        // Nothing to delete counts as success and leaves the file untouched.
        if (!range)
            return true;
        lines.erase(lines.begin() + range->header, lines.begin() + range->end);
        return ReplaceFile(file, lines);
    }
    std::optional<size_t> index;
    if (range)
        index = FindKey(lines, *range, key);
    if (change == Change::DeleteKey) {
        if (!index)
            return true;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*index));
        return ReplaceFile(file, lines);
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    if (index) {
        std::string& line = lines[*index];
        // The key keeps its spelling in the file: "width = 1" set with key Width and value 2
        // becomes "width=2".
        line = std::string(ParseLine(line).name) + "=" + std::string(value);
    } else if (range) {
        // After the section's last non-blank line, so blank lines stay before the next header.
        size_t at = range->end;
        while (at > range->begin && Trim(lines[at - 1]).empty()) --at;
        // Example: with lines ["[A]", "x=1", "", "[B]"], begin 1 and end 3, at stops at 2, so the
        // entry goes right after x=1.
        lines.insert(lines.begin() + at, entry);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    return ReplaceFile(file, lines);
}

// Skips leading bytes up to space (tabs and control characters too), takes one sign, then digits
// up to the first other character. "12abc" gives 12, "abc" gives 0, "-7" gives -7, and
// "4294967297" wraps to 1.
int ParseWindowsInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t total = 0;  // wraps past 32 bits as the Windows call does
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        total = total * 10 + static_cast<uint32_t>(text[i] - '0');
    // Negating in unsigned arithmetic wraps instead of overflowing; "-2147483648" comes out as the
    // smallest int.
    return static_cast<int>(negative ? 0u - total : total);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& file) {
    std::optional<std::string> value = FindValue(section, key, file);
    // A missing file, section or key gives the default; a key present with an empty value gives an
    // empty string, not the default.
    if (!value)
        return std::string(defaultValue);
    return std::string(Unquote(*value));
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::string& file) {
    std::optional<std::string> value = FindValue(section, key, file);
    if (!value)
        return defaultValue;
    return ProfileIntValue(Unquote(*value), defaultValue);
}

int ProfileIntValue(std::string_view value, int defaultValue) {
    // Only an empty value falls back to the default; text with no leading digits gives 0.
    return value.empty() ? defaultValue : ParseWindowsInt(value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& file) {
    return ChangeProfile(section, key, value, Change::Set, file);
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key,
                             const std::string& file) {
    return ChangeProfile(section, key, {}, Change::DeleteKey, file);
}

bool DeletePrivateProfileSection(std::string_view section, const std::string& file) {
    return ChangeProfile(section, {}, {}, Change::DeleteSection, file);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file) {
    std::vector<std::string> names;
    // Every header in file order, duplicates included; an unreadable file gives an empty list.
    for (const std::string& raw : ReadLines(file).value_or(std::vector<std::string>())) {
        Line line = ParseLine(raw);
        if (line.kind == Line::Kind::Section)
            names.emplace_back(line.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          const std::string& file) {
    return ParseProfileSection(ReadTextFile(file).value_or(std::string()), section);
}

std::vector<std::pair<std::string, std::string>> ParseProfileSection(std::string_view text,
                                                                     std::string_view section) {
    // Line by line over the text itself: an order file of thousands of names is read at every
    // folder change.
    std::vector<std::pair<std::string, std::string>> entries;
    bool inside = false;
    ForEachLine(text, [&](std::string_view raw) {
        const Line line = ParseLine(raw);
        if (line.kind == Line::Kind::Section) {
            // Only the first section of that name counts, as for every other read.
            if (inside)
                return false;
            inside = EqualsNoCase(line.name, section);
        } else if (inside && line.kind == Line::Kind::Entry) {
            // Every entry is kept in file order, duplicates too, where FindValue answers only the
            // first.
            entries.emplace_back(std::string(line.name), std::string(Unquote(line.value)));
        }
        return true;
    });
    return entries;
}

bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               size_t size, const std::string& file) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::string hex;
    hex.reserve((size + 1) * 2);
    uint8_t checksum = 0;
    auto append = [&hex](uint8_t byte) {
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    };
    for (size_t i = 0; i < size; ++i) {
        append(bytes[i]);
        // The sum keeps only its low byte: bytes 01 FF are written "01FF00", since their sum 0x100
        // leaves 00; a size of 0 writes "00".
        checksum = static_cast<uint8_t>(checksum + bytes[i]);
    }
    append(checksum);
    return WritePrivateProfileString(section, key, hex, file);
}

bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data,
                             size_t size, const std::string& file) {
    std::optional<std::string> hex = FindValue(section, key, file);
    // The text must hold exactly size bytes plus the sum, so a value written for a struct of
    // another size is refused.
    if (!hex || hex->size() != (size + 1) * 2)
        return false;
    std::vector<uint8_t> bytes(size + 1);
    for (size_t i = 0; i <= size; ++i) {
        int high = HexValue((*hex)[2 * i]);
        int low = HexValue((*hex)[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    uint8_t checksum = 0;
    for (size_t i = 0; i < size; ++i) checksum = static_cast<uint8_t>(checksum + bytes[i]);
    // The data is written only after every digit and the sum check have passed, so on false it
    // keeps what it held.
    if (checksum != bytes[size])
        return false;
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
              static_cast<uint8_t*>(data));
    return true;
}

}  // namespace platform
