// scripts/texts.sh lists the numbered texts a language file may give: a number a program shows
// with two English texts could be given only one of them by a translator, so the list refuses it.
#include "tests/common/TestEnvironment.h"
#include "tests/scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One file of the fixture tree, by its path relative to the tree's root and the source text
// written into it.
struct TreeFile {
    std::string path;  // within the tree
    std::string code;
};

}  // namespace

TEST(TextsListTest, ANumberWithTwoEnglishTextsIsAnError) {
    struct Case {
        const char* name;
        std::vector<TreeFile> files;
        bool listed;
    } cases[] = {
        {"one English in two files",
         {{"core/First.cpp", "void First() { UiText(62870, \"Open\"); }\n"},
          {"uninstall/Second.cpp", "const Entry kTable[] = {{62870, \"Open\"}};\n"}},
         true},
        {"two English in two files",
         {{"core/First.cpp", "void First() { UiText(62870, \"Open\"); }\n"},
          {"uninstall/Second.cpp", "const Entry kTable[] = {{62870, \"Close\"}};\n"}},
         false},
        {"two English in one file",
         {{"uninstall/Both.cpp", "void Both() {\n    UiText(62870, \"Open\");\n    UiText(62870, \"Close\");\n}\n"}},
         false},
    };
    // Each case writes into a fresh temporary folder, so no file of an earlier case is read by the
    // script in a later one.
    for (const Case& c : cases) {
        const std::string tree = testenv::MakeTempFolder("texts");
        for (const TreeFile& file : c.files) ASSERT_TRUE(testenv::WriteFile(tree + "/" + file.path, file.code));
        // The tree is handed over through MNEMORA_TEXTS_TREE, and "uninstall" is the list asked
        // for.
        const scripttest::ScriptEnd end =
            scripttest::RunScript("bash", "texts.sh", {"uninstall"}, {{"MNEMORA_TEXTS_TREE", QString::fromStdString(tree)}});
        ASSERT_TRUE(end.ended) << c.name;
        if (c.listed) {
            EXPECT_EQ(end.code, 0) << c.name << ":\n" << end.output;
            // The number is listed once, under the heading of core/First.cpp, though
            // uninstall/Second.cpp gives it too, since both give it as "Open".
            EXPECT_EQ(end.output, "# core/First.cpp\n62870\tOpen\n") << c.name;
        } else {
            // Two English texts for 62870 fail the run, whether they lie in two files or in one,
            // and the message names both texts.
            EXPECT_NE(end.code, 0) << c.name << ":\n" << end.output;
            EXPECT_NE(end.output.find("62870 as \"Open\" and as \"Close\""), std::string::npos) << c.name << ":\n"
                                                                                              << end.output;
        }
    }
}
