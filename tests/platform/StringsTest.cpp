/*
 * Checks the string table: built-in texts registered by number, a language file that overrides
 * some of them until it is dropped, and Qt's own translations that follow the language the file
 * names or else the desktop's. Each test starts from the same three built-in texts, and teardown
 * clears the table and the program-folder override so one test's loaded language does not reach
 * the next.
 */
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"

using platform::StringTable;

namespace {

class StringsTest : public testing::Test {
protected:
    void SetUp() override {
        StringTable::Clear();
        StringTable::RegisterBuiltIn({{57810, "Warning!"}, {57609, "Drive Space of"}, {1, "one"}});
    }
    void TearDown() override {
        StringTable::Clear();
        platform::OverrideProgramFolder("");
    }
};

}  // namespace

TEST_F(StringsTest, BuiltInTextsAndMissingNumbers) {
    EXPECT_EQ(StringTable::Lookup(57810), "Warning!");
    // A number with no text gives the empty string, and registering a number again replaces its
    // text.
    EXPECT_EQ(StringTable::Lookup(57811), "");
    StringTable::RegisterBuiltIn({{57810, "Warning"}});
    EXPECT_EQ(StringTable::Lookup(57810), "Warning");
}

TEST_F(StringsTest, LanguageFileOverridesEntriesItHolds) {
    const std::string folder = testenv::MakeTempFolder("lang");
    // The file mixes a byte-order mark, a comment, a blank line, escapes and four bad lines; only
    // 57810, 57900 and 57902 are taken, which is the count of 3 that LoadLanguageFor returns.
    ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang",
                                   "\xEF\xBB\xBF# German\r\n"
                                   "57810\tWarnung!\r\n"
                                   "\r\n"
                                   "57900\tZeile eins\\nZeile zwei\\tTab \\\\n \\x\r\n"
                                   "abc\tno number\n"
                                   "57901 no tab\n"
                                   "99999999999\ttoo big\n"
                                   "57902\t\n"));
    // LoadLanguageFor looks for "zelapp.lang" in the program folder, so that folder is pointed at
    // the temporary one.
    platform::OverrideProgramFolder(folder);
    EXPECT_EQ(StringTable::LoadLanguageFor("zelapp"), 3u);
    EXPECT_EQ(StringTable::Lookup(57810), "Warnung!");
    EXPECT_EQ(StringTable::Lookup(57609), "Drive Space of") << "entries it lacks stay English";
    // The file's \n and \t become a newline and a tab, a doubled backslash becomes one so that
    // pair ends as backslash-n, and the unknown escape \x is kept as written.
    EXPECT_EQ(StringTable::Lookup(57900), "Zeile eins\nZeile zwei\tTab \\n \\x");
    EXPECT_EQ(StringTable::Lookup(57902), "") << "an empty text is a text";
    EXPECT_EQ(StringTable::Lookup(57901), "");

    // Dropping the language brings back the built-in text, not the empty string.
    StringTable::DropLanguage();
    EXPECT_EQ(StringTable::Lookup(57810), "Warning!");
}

TEST_F(StringsTest, MissingLanguageFileChangesNothing) {
    const std::string folder = testenv::MakeTempFolder("nolang");
    ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang", "57810\tWarnung!\n"));
    ASSERT_EQ(StringTable::LoadLanguageFile(folder + "/zelapp.lang"), 1u);
    // A missing file or a folder gives nullopt, not zero, and leaves the text loaded from the good
    // file in place.
    EXPECT_EQ(StringTable::LoadLanguageFile(folder + "/x9kimager.lang"), std::nullopt);
    EXPECT_EQ(StringTable::LoadLanguageFile(folder), std::nullopt) << "a folder is no file";
    EXPECT_EQ(StringTable::Lookup(57810), "Warnung!");
}

// Qt's own buttons and dialogs speak the language file's language, where Qt's translations for
// it are installed: the one the file names in its "language" line, else the desktop's. Without
// a language file they stay English, like the program's own texts.
TEST_F(StringsTest, QtsOwnDialogsFollowTheLanguageOfTheLanguageFile) {
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(translations + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's German translations are not installed (qt6-translations-l10n)";
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(); };
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:").toStdString(); };
    const std::string folder = testenv::MakeTempFolder("lang");
    struct Case {
        const char* what;
        std::string file;
        const char* desktop;  // the desktop's language
        const char* cancel;
    };
    // A named language wins over the desktop even when Qt has no translation for it, so "xx" on a
    // German desktop leaves the buttons in English.
    const Case cases[] = {
        {"named by the file", "\xEF\xBB\xBFlanguage\tde\n57810\tWarnung!\n", "en_US", "Abbrechen"},
        {"named by the file, whatever the desktop", "language\tde_AT\r\n57810\tWarnung!\r\n", "fr_FR", "Abbrechen"},
        {"the desktop's", "57810\tWarnung!\n", "de_DE", "Abbrechen"},
        {"an English desktop", "57810\tWarnung!\n", "en_GB", "Cancel"},
        {"a language without Qt's translations", "language\txx\n57810\tWarnung!\n", "de_DE", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocale::setDefault(QLocale(c.desktop));
        ASSERT_TRUE(testenv::WriteFile(folder + "/x9kimager.lang", c.file));
        ASSERT_TRUE(StringTable::LoadLanguageFile(folder + "/x9kimager.lang"));
        EXPECT_EQ(StringTable::Lookup(57810), "Warnung!");
        EXPECT_EQ(cancel(), c.cancel);
        if (std::string(c.cancel) == "Abbrechen") {
            EXPECT_EQ(lookIn(), "Suchen in:") << "the Open dialog too";
        }
        // Each case drops its language before the next one, and dropping puts Qt's texts back to
        // English as well.
        StringTable::DropLanguage();
        EXPECT_EQ(cancel(), "Cancel") << "back to English with the built-in texts";
    }
    QLocale::setDefault(QLocale::system());
}
