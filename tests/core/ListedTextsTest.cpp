// The README's command lists every number ZELapp's and the players' folders give a text beside
// its English (UiText, UiString), wherever the English stands and whatever it is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tests/common/ListedTexts.h"

namespace {

namespace fs = std::filesystem;

// (file, number) of each call with a number of its own in the folders' sources, read here apart
// from the README's command: the English may start on the next line or be no literal at all.
std::set<std::pair<std::string, uint32_t>> NumberedCalls() {
    static const std::regex call(R"(\b(?:UiText|UiString)\(\s*([0-9]+)\s*,)");
    std::set<std::pair<std::string, uint32_t>> calls;
    for (const char* folder : {"core", "zelapp", "organizer", "create", "protector", "albumview", "players"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(MNEMORA_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream code;
            code << in.rdbuf();
            const std::string text = code.str();
            const std::string file = fs::relative(entry.path(), MNEMORA_SOURCE_DIR).string();
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
                calls.insert({file, uint32_t(std::stoul((*it)[1]))});
        }
    }
    return calls;
}

}  // namespace

TEST(ListedTexts, TheReadmeListsEveryNumberedTextOfZelappAndThePlayers) {
    const std::set<std::pair<std::string, uint32_t>> calls = NumberedCalls();
    ASSERT_GT(calls.size(), 300u);
    std::set<std::pair<std::string, uint32_t>> listed;
    for (const testenv::ListedText& text : testenv::ReadmeListedTexts()) {
        if (text.file.rfind("editor/", 0) == 0 || text.file.rfind("uninstall/", 0) == 0)
            continue;
        listed.insert({text.file, text.number});
        EXPECT_FALSE(text.english.empty()) << text.file << " " << text.number;
    }
    std::set<std::pair<std::string, uint32_t>> missing, extra;
    std::set_difference(calls.begin(), calls.end(), listed.begin(), listed.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(listed.begin(), listed.end(), calls.begin(), calls.end(), std::inserter(extra, extra.end()));
    EXPECT_EQ(missing, (std::set<std::pair<std::string, uint32_t>>{})) << testenv::ReadmeTextsCommand();
    EXPECT_EQ(extra, (std::set<std::pair<std::string, uint32_t>>{}));
}
