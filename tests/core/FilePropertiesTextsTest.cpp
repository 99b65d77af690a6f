// What the Properties window and the hyperlink's warning say comes from the string table, so a
// language file reaches it; only the names and paths of the items stay as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/FileProperties.h"
#include "core/ui/HyperlinkLabel.h"
#include "tests/common/LanguageMarks.h"

namespace {

// The window's unmarked texts less those the user named: the item's name and folder.
std::vector<std::string> UnmarkedWords(QWidget* window, const std::vector<std::string>& names) {
    std::vector<std::string> texts = testenv::UnmarkedTexts(window);
    std::erase_if(texts, [&](const std::string& text) {
        return std::find(names.begin(), names.end(), text) != names.end();
    });
    return texts;
}

}  // namespace

TEST(FilePropertiesTexts, EveryRowAndValueWordComesFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const std::string dir = testenv::MakeTempFolder("items");
    testenv::WriteFile(dir + "/album/photo.jpg", std::string(1500, 'x'));
    testenv::WriteFile(dir + "/album/note.txt", "abc");
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::vector<std::string> names;  // shown as they are
    };
    const std::vector<Case> cases = {
        {"a small file", {dir + "/album/note.txt"}, {"note.txt", dir + "/album"}},
        {"a folder", {dir + "/album"}, {"album", dir}},
        {"two of different types", {dir + "/album/photo.jpg", dir + "/album/note.txt"}, {dir + "/album"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileProperties properties = ReadFilesProperties(c.paths);
        ASSERT_TRUE(properties.exists);
        CFilePropertiesDlg dialog(properties);
        std::vector<std::string> names = c.names;
        if (properties.itemCount == 1 && !properties.isFolder)
            names.push_back(properties.type);  // the desktop's name of the file type
        EXPECT_EQ(UnmarkedWords(&dialog, names), std::vector<std::string>{});
    }
    // A date's form comes from the table too, so that a language file can write it without
    // English names of days and months.
    EXPECT_TRUE(testenv::IsMarked(FormatDateText(QDateTime())));
    EXPECT_TRUE(testenv::IsMarked(FormatDateText(QDateTime(QDate(2026, 12, 14), QTime(17, 5, 9)))));
    platform::StringTable::DropLanguage();
}

// A date names its day and month, and a file its type, in the language the language file names
// (the type as the desktop's file types name it in that language).
TEST(FilePropertiesTexts, ADateAndATypeAreNamedInTheLanguage) {
    const std::string folder = testenv::MakeTempFolder("lang");
    ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang", "language\tde\n61955\tdddd, d. MMMM yyyy, HH:mm\n"));
    ASSERT_TRUE(testenv::WriteFile(folder + "/photo.jpg", "x"));
    const std::string desktops = ReadFilesProperties({folder + "/photo.jpg"}).type;
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(folder + "/zelapp.lang"));
    EXPECT_EQ(FormatDateText(QDateTime(QDate(2026, 12, 14), QTime(17, 5, 9))), "Montag, 14. Dezember 2026, 17:05");
    EXPECT_EQ(ReadFilesProperties({folder + "/photo.jpg"}).type, "JPEG-Bild (.jpg)");
    platform::StringTable::DropLanguage();
    EXPECT_EQ(ReadFilesProperties({folder + "/photo.jpg"}).type, desktops) << "back in the desktop's language";
}

TEST(FilePropertiesTexts, TheHyperlinkWarningComesFromTheLanguageFile) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    CLinkLabel::SetOpener([](const std::string&) { return kOpenNoAssociation; });
    CLinkLabel label;
    label.SetUrl("notes.unknown");
    label.resize(200, 20);
    label.show();
    std::vector<std::string> unmarked;
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = true;
        unmarked = testenv::UnmarkedTexts(box);
        box->accept();
    });
    closer.start(10);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    CLinkLabel::SetOpener(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(unmarked, std::vector<std::string>{});
    platform::StringTable::DropLanguage();
}
