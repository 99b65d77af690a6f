// The README's command lists every number each program shows, whatever form the code hands it
// to the string table in: read here apart from the command, as every figure of a text number
// that stands in the code the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ListedTexts.h"

namespace {

namespace fs = std::filesystem;

// The folders whose code each program runs, and the files of them it never shows (ZELapp's own
// table, which the other programs do not register).
struct ProgramCode {
    const char* program;
    std::vector<std::string> folders;
    std::set<std::string> notShown;
};

const std::vector<ProgramCode>& Programs() {
    static const std::set<std::string> zelappTable = {"core/ui/ZelStrings.cpp", "core/ui/ZelStrings.h"};
    static const std::vector<ProgramCode> programs = {
        {"zelapp", {"core", "zelapp", "organizer", "albumview", "protector", "create", "uninstall", "shellext"}, {}},
        {"x9kimager", {"core", "editor"}, zelappTable},
        {"uninstall", {"core", "uninstall"}, zelappTable},
        {"zelcab", {"core", "players", "albumview"}, zelappTable},
    };
    return programs;
}

// The code without comments and with every string literal empty, so that only figures the code
// computes with are left.
std::string CodeOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    std::string code;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            code += ' ';
        } else if (text.compare(i, 3, "R\"(") == 0) {
            const size_t end = text.find(")\"", i + 3);
            i = end == std::string::npos ? text.size() : end + 2;
            code += "\"\"";
        } else if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i++];
            while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
            ++i;
            code += "\"\"";
        } else {
            code += text[i++];
        }
    }
    return code;
}

bool IsTextNumber(unsigned long n) { return (n >= 9001 && n <= 9013) || (n >= 57000 && n <= 62999); }

// Figures that stand in the code but are no text the program shows, each for its reason.
bool IsNoText(const std::string& file, unsigned long n) {
    // The editor's command numbers: a command shows the texts its table gives under its number.
    if (file == "editor/strings/ImagerCommands.h")
        return true;
    // The application's title a message box falls back on: no table holds it, so no English
    // stands for it; the caption is 61954's then.
    return n == 57344 && file == "core/ui/ExtMessageBox.cpp";
}

// (file, number) of every text number standing in the code of `program`.
std::set<std::pair<std::string, unsigned long>> NumbersInCode(const ProgramCode& program) {
    static const std::regex figure(R"((^|[^\w.])([0-9]{4,5})(?![\w.]))");
    std::set<std::pair<std::string, unsigned long>> found;
    for (const std::string& folder : program.folders) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(MNEMORA_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            const std::string file = fs::relative(entry.path(), MNEMORA_SOURCE_DIR).string();
            if (program.notShown.count(file))
                continue;
            const std::string code = CodeOf(entry.path());
            for (std::sregex_iterator it(code.begin(), code.end(), figure), end; it != end; ++it) {
                const unsigned long n = std::stoul((*it)[2]);
                if (IsTextNumber(n) && !IsNoText(file, n))
                    found.insert({file, n});
            }
        }
    }
    return found;
}

}  // namespace

TEST(ListedTexts, TheReadmeListsEveryNumberEachProgramShows) {
    std::map<std::string, std::map<unsigned long, std::string>> listed;
    for (const testenv::ListedText& text : testenv::ReadmeListedTexts()) {
        EXPECT_FALSE(text.english.empty()) << text.program << " " << text.number;
        listed[text.program][text.number] = text.english;
    }
    ASSERT_EQ(listed.size(), Programs().size()) << testenv::ReadmeTextsCommand();
    for (const ProgramCode& program : Programs()) {
        const auto& texts = listed[program.program];
        const auto inCode = NumbersInCode(program);
        ASSERT_GT(inCode.size(), 100u) << program.program;
        std::set<std::pair<std::string, unsigned long>> missing;
        for (const auto& [file, number] : inCode)
            if (!texts.count(number))
                missing.insert({file, number});
        EXPECT_EQ(missing, (std::set<std::pair<std::string, unsigned long>>{}))
            << program.program << ": " << testenv::ReadmeTextsCommand();
    }
    // A text handed through a helper, one held in a constant, and a list numbered from its first.
    for (const unsigned long number : {61660ul, 62300ul, 62301ul, 61910ul, 62307ul, 62315ul})
        EXPECT_EQ(listed["zelapp"].count(number), 1u) << number;
    EXPECT_EQ(listed["zelapp"][61910], "Open &With");
    EXPECT_EQ(listed["zelapp"][62315], "Square Top To Bottom");
}

// One number, two programs, two texts: each program's list holds its own.
TEST(ListedTexts, EachProgramsListHoldsItsOwnText) {
    std::map<std::string, std::map<unsigned long, std::string>> listed;
    for (const testenv::ListedText& text : testenv::ReadmeListedTexts())
        listed[text.program][text.number] = text.english;
    EXPECT_EQ(listed["zelapp"][128], "Mnemora");
    EXPECT_EQ(listed["x9kimager"][128], "Mnemora Image Editor");
    EXPECT_EQ(listed["uninstall"].count(128), 0u);
}
