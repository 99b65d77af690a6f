// Every text the uninstaller shows is one text of its table, with the names it carries filled
// in, so that uninstall.lang reaches it and a translator may put the name where the language
// wants it. The language file here marks each number ("‹57760›").
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/files/RegistryHelpers.h"
#include "core/files/SharedRegistryKey.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/uninstall/UninstallFixture.h"
#include "uninstall/UninstallDlg.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/UninstallStrings.h"

using namespace uninst;

namespace {

// A language file that marks each number of the uninstaller and the buttons ("‹57760›"); a mark
// keeps the placeholders of the English text, so that the names a box carries still show.
bool LoadMarkedUninstallLanguage() {
    RegisterUninstallStrings();
    std::string lines = "language\ten\n";
    for (const auto& [from, to] : {std::pair<uint32_t, uint32_t>{9001, 9013}, {57000, 62999}})
        for (uint32_t n = from; n <= to; ++n) {
            const std::string english = platform::StringTable::Lookup(n);
            lines += std::to_string(n) + "\t\u2039" + std::to_string(n) + "\u203A";
            for (size_t at = english.find('%'); at != std::string::npos && at + 1 < english.size();
                 at = english.find('%', at + 2))
                if (english[at + 1] == 's' || english[at + 1] == 'd')
                    lines += " %s";
            lines += "\n";
        }
    const std::string path = testenv::MakeTempFolder("marked") + "/uninstall.lang";
    return testenv::WriteFile(path, lines) && platform::StringTable::LoadLanguageFile(path).has_value();
}

// The text itself when it is not exactly one numbered text with the given values in it: words
// without a mark, or several texts glued around a value.
std::string NotOneText(const std::string& shown, const QStringList& values) {
    QString text = QString::fromStdString(shown);
    for (const QString& value : values) text.remove(value);
    const QRegularExpression mark(QString::fromUtf8("\u2039\\d+\u203A"));
    const qsizetype marks = text.count(mark);
    text.remove(mark);
    return marks == 1 && !text.contains(QRegularExpression("[A-Za-z]")) ? std::string() : shown;
}

}  // namespace

TEST(UninstallTexts, EveryQuestionConfirmationAndResultIsOneTextOfTheLanguageFile) {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software\\Orvandel", "x9k_ctrl");
    ASSERT_TRUE(LoadMarkedUninstallLanguage());
    std::vector<ConfirmTexts> confirmations;
    const ConfirmAnswerer before = SetConfirmAnswerer([&](int, const ConfirmTexts& texts) {
        confirmations.push_back(texts);
        return true;
    });
    const std::string installed = uninsttest::MakeProgramFolder(true);
    const std::string copy = uninsttest::MakeProgramFolder(false);
    const QStringList values{QString::fromStdString(installed), QString::fromStdString(copy),
                             "Folder-Album"};
    {
        testenv::RecordedBoxes boxes(IDYES);
        CUninstallDlg dialog([](const std::vector<std::string>&) { return false; });
        dialog.RunUninstall(copy);       // the question, then: not an installation
        dialog.RunUninstall(installed);  // the question, the confirmation, the result
        ConfirmUninstall("Folder-Album");
        ConfirmWithoutDecryption(false);
        ConfirmWithoutDecryption(true);
        ASSERT_GE(boxes.Boxes().size(), 4u);
        for (const auto& box : boxes.Boxes()) {
            EXPECT_EQ(NotOneText(box.text, values), "");
            EXPECT_EQ(NotOneText(box.caption, values), "");
        }
    }
    SetConfirmAnswerer(before);
    ASSERT_EQ(confirmations.size(), 4u);
    for (const ConfirmTexts& texts : confirmations) {
        for (const std::string* text : {&texts.text, &texts.secondText, &texts.question, &texts.actionButton})
            if (!text->empty()) {
                EXPECT_EQ(NotOneText(*text, values), "");
            }
        CUninstallConfirmDlg dialog(texts);
        EXPECT_EQ(testenv::UnmarkedTexts(&dialog), std::vector<std::string>{});
    }
    platform::StringTable::DropLanguage();
}

// A language file of earlier versions gives the confirmation naming the Folder-Album in three
// pieces around the name; they still reach it, until the file gives the sentence as one text.
TEST(UninstallTexts, TheConfirmationTakesTheThreePiecesOfAnOlderLanguageFile) {
    RegisterUninstallStrings();
    std::vector<std::string> shown;
    const ConfirmAnswerer before = SetConfirmAnswerer([&](int, const ConfirmTexts& texts) {
        shown.push_back(texts.text);
        return true;
    });
    const std::string folder = testenv::MakeTempFolder("lang");
    const std::string older = "language\tde\n57771\tAlles kommt in den Ordner\n"
                              "57605\tund eine Verkn\u00fcpfung zu\n57606\twird angelegt.\n";
    ASSERT_TRUE(testenv::WriteFile(folder + "/older.lang", older));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(folder + "/older.lang").has_value());
    ConfirmUninstall("Fotos");
    ASSERT_TRUE(testenv::WriteFile(folder + "/newer.lang",
                                   older + "61308\tNach dem Entfernen: \"%s\", Verkn\u00fcpfung \"%s\".\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(folder + "/newer.lang").has_value());
    ConfirmUninstall("Fotos");
    platform::StringTable::DropLanguage();
    SetConfirmAnswerer(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "Alles kommt in den Ordner \"Fotos\" und eine Verkn\u00fcpfung zu \"Fotos\" wird angelegt.");
    EXPECT_EQ(shown[1], "Nach dem Entfernen: \"Fotos\", Verkn\u00fcpfung \"Fotos\".");
}
