#pragma once
// The numbered texts the README's command lists (section "Language files"), run as the README
// writes it, so that the README cannot drift from the code.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Strings.h"

namespace testenv {

struct ListedText {
    std::string program;  // the program that shows it: "zelapp" for the lines under "## zelapp.lang"
    std::string file;     // the source file the text stands in
    uint32_t number;
    std::string english;  // as a language file writes it
};

// The command the README says lists every numbered text: the indented line after "lists them
// all:"; empty when the README has none.
inline std::string ReadmeTextsCommand() {
    std::ifstream readme(MNEMORA_SOURCE_DIR "/README.md");
    bool next = false;
    for (std::string line; std::getline(readme, line);) {
        if (next && line.rfind("    ", 0) == 0)
            return line.substr(4);
        if (line.find("lists them all:") != std::string::npos)
            next = true;
    }
    return {};
}

// What the README's command prints, run in the source folder.
inline std::vector<ListedText> RunReadmeTextsCommand() {
    const std::string command = ReadmeTextsCommand();
    if (command.empty())
        return {};
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("cd '" MNEMORA_SOURCE_DIR "' && " + command).c_str(), "r"),
                                               pclose);
    if (!pipe)
        return {};
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, n);
    // A list the command could not finish is no list.
    if (pclose(pipe.release()) != 0)
        return {};
    std::vector<ListedText> texts;
    std::istringstream lines(output);
    std::string program, file;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) {
            program = line.substr(3, line.rfind(".lang") - 3);
            continue;
        }
        if (line.rfind("# ", 0) == 0) {
            file = line.substr(2);
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0)
            texts.push_back({program, file, uint32_t(std::stoul(line.substr(0, tab))), line.substr(tab + 1)});
    }
    return texts;
}

// The same, run once a process: the sources do not change while the tests run.
inline const std::vector<ListedText>& ReadmeListedTexts() {
    static const std::vector<ListedText> texts = RunReadmeTextsCommand();
    return texts;
}

// A text as a language file writes it: "\n", "\t" and "\\" for a line break, a tab and a backslash.
inline std::string LanguageFileForm(const std::string& text) {
    std::string written;
    for (const char c : text)
        written += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\\' ? "\\\\" : std::string(1, c);
    return written;
}

// The texts a table registers, by number, as a language file writes them: what the string table
// holds after `registerTable` alone.
template <typename Register>
std::map<uint32_t, std::string> RegisteredTexts(Register registerTable) {
    platform::StringTable::Clear();
    registerTable();
    std::map<uint32_t, std::string> texts;
    for (uint32_t number = 0; number < 200000; ++number)
        if (const std::string text = platform::StringTable::Lookup(number); !text.empty())
            texts[number] = LanguageFileForm(text);
    return texts;
}

// The texts the README's command lists for `program` ("x9kimager", "uninstall"), by number.
inline std::map<uint32_t, std::string> ListedTextsOfProgram(const std::string& program) {
    std::map<uint32_t, std::string> texts;
    for (const ListedText& text : ReadmeListedTexts())
        if (text.program == program)
            texts[text.number] = text.english;
    return texts;
}

// The texts of `registered` that the list of `program` misses or gives other words: empty when
// it holds every one of them as the table has it.
inline std::map<uint32_t, std::string> UnlistedTexts(const std::map<uint32_t, std::string>& registered,
                                                     const std::string& program) {
    const std::map<uint32_t, std::string> listed = ListedTextsOfProgram(program);
    std::map<uint32_t, std::string> unlisted;
    for (const auto& [number, text] : registered)
        if (auto it = listed.find(number); it == listed.end() || it->second != text)
            unlisted[number] = text;
    return unlisted;
}

}  // namespace testenv
