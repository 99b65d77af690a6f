// A box names why the system refused a step in the language of the language file, never in the
// C library's English: the errors a user meets by the string table, any other by the system's
// own translation or, where the system has none, its English with the number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <set>
#include <string>

#include "core/files/SystemReason.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"

namespace {

// The errors a user meets on a photo, a folder or a disk.
const int kMetErrors[] = {EPERM,  ENOENT, EIO,     ENOMEM,       EACCES,    EBUSY,  EEXIST,
                          EXDEV,  ENOTDIR, EISDIR, EINVAL,       ENFILE,    EMFILE, ETXTBSY,
                          EFBIG,  ENOSPC, EROFS,   ENAMETOOLONG, ENOTEMPTY, ELOOP,  EDQUOT};

std::string CText(int error) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string text = strerror_l(error, c);
    freelocale(c);
    return text;
}

// A language file of `lines` naming `language`.
bool LoadLanguage(const std::string& language, const std::string& lines = {}) {
    const std::string path = testenv::MakeTempFolder("lang") + "/test.lang";
    return testenv::WriteFile(path, "language\t" + language + "\n" + lines) &&
           platform::StringTable::LoadLanguageFile(path).has_value();
}

class SystemReasonTest : public ::testing::Test {
protected:
    void TearDown() override { platform::StringTable::DropLanguage(); }
};

TEST_F(SystemReasonTest, WithoutALanguageFileTheReasonIsTheSystemsEnglish) {
    for (const int error : kMetErrors)
        EXPECT_EQ(SystemReasonText(error), CText(error)) << error;
    EXPECT_EQ(SystemReasonText(ECHRNG), CText(ECHRNG));
    EXPECT_EQ(SystemReasonText(0), "");
}

TEST_F(SystemReasonTest, EachErrorAUserMeetsHasATextOfItsOwnInTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    std::set<std::string> texts;
    for (const int error : kMetErrors) {
        const std::string text = SystemReasonText(error);
        EXPECT_TRUE(testenv::IsMarked(text)) << error << ": " << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(kMetErrors));
}

TEST_F(SystemReasonTest, ALanguageFilesOwnWordsReplaceTheSystemsEnglish) {
    const std::string german = "Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBCgbar";
    ASSERT_TRUE(LoadLanguage("de", "62665\t" + german + "\n"));
    EXPECT_EQ(SystemReasonText(ENOSPC), german);
    // A met error the file leaves out stays the English default.
    EXPECT_EQ(SystemReasonText(EACCES), CText(EACCES));
}

// An error outside the table: the system's translation where its locale is there, else the
// English with the number, so that the cause can still be looked up.
TEST_F(SystemReasonTest, AnyOtherErrorTakesTheSystemsTranslationOrItsNumber) {
    ASSERT_TRUE(LoadLanguage("de", "62699\t%s (Systemfehler %s)\n"));
    const std::string text = SystemReasonText(ECHRNG);
    const locale_t german = newlocale(LC_MESSAGES_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (german) {
        EXPECT_EQ(text, std::string(strerror_l(ECHRNG, german)));
        freelocale(german);
    } else {
        EXPECT_EQ(text, CText(ECHRNG) + " (Systemfehler " + std::to_string(ECHRNG) + ")");
    }
}

}  // namespace
