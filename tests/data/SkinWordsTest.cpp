// The skin's pictures hold no words: the windows write them over the pictures from the string
// table, so a language file changes every word a user reads on a button or a panel.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>

#include "albumview/AlbumToolbar.h"
#include "albumview/CoverTitle.h"
#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "core/ui/SkinWords.h"
#include "platform/Strings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/data/InstalledData.h"

using namespace installed;

namespace {

// The rows of `area` that are not one colour from end to end: the band, the plates and the
// leather shade by row alone, so only drawn letters break a row.
int RowsWithMarks(const QImage& image, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool plain = true;
        for (int x = area.left() + 1; x <= area.right() && plain; ++x)
            plain = qGray(image.pixel(x, y)) / 6 == qGray(image.pixel(area.left(), y)) / 6;
        rows += plain ? 0 : 1;
    }
    return rows;
}

}  // namespace

TEST(SkinWords, PicturesLeaveThePlacesOfTheirWordsEmpty) {
    struct Place {
        const char* entry;
        QRect area;  // where the word stood
    };
    const Place places[] = {
        {"bkimage\\org_album.bmp", {2, 35, 46, 12}},      {"bkimage\\org_album_h.bmp", {2, 35, 46, 12}},
        {"bkimage\\org_search.bmp", {2, 35, 46, 12}},     {"bkimage\\org_options.bmp", {2, 35, 62, 12}},
        {"bkimage\\av_close.bmp", {9, 10, 34, 12}},       {"bkimage\\av_close_h.bmp", {9, 10, 34, 12}},
        {"bkimage\\opt_album.bmp", {50, 9, 250, 16}},     {"bkimage\\opt_faq_h.bmp", {50, 9, 250, 16}},
        {"bkimage\\bkhead2_l.bmp", {62, 37, 110, 11}},
    };
    for (const Place& place : places) {
        const QImage image = DibToImage(SkinPicture(place.entry));
        ASSERT_FALSE(image.isNull()) << place.entry;
        EXPECT_EQ(RowsWithMarks(image, place.area), 0) << place.entry;
    }
    // The cover's cream title plate, on the page and on its preview in the album settings.
    for (const auto& [entry, area] : {std::pair{"coverpg/Snowy Day.jpg", QRect(340, 245, 388, 135)},
                                      std::pair{"bkimage/cover/Snowy Day.bmp", QRect(60, 44, 68, 22)}}) {
        const std::string bytes = SkinEntry(entry);
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
        ASSERT_FALSE(image.isNull()) << entry;
        EXPECT_EQ(RowsWithMarks(image, area), 0) << entry;
    }
}

// The cover as the program reads it from the skin carries its title and its theme's name in the
// language file's words.
TEST(SkinWords, TheCoverIsTitledInTheLanguageFilesWords) {
    const auto dressed = [](const std::string& entry) {
        std::string bytes = SkinEntry(entry);
        EXPECT_TRUE(DressCoverEntry(entry, bytes)) << entry;
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
    };
    const QRect plate(340, 245, 388, 135);
    const QImage english = dressed("coverpg\\Snowy Day.jpg");
    EXPECT_GT(RowsWithMarks(english, plate), 40) << "the title is written on the plate";
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const QImage marked = dressed("coverpg\\Snowy Day.jpg");
    const QImage preview = dressed("bkimage/cover/Snowy Day.bmp");
    platform::StringTable::DropLanguage();
    EXPECT_NE(english, marked);
    EXPECT_GT(RowsWithMarks(preview, QRect(60, 44, 68, 22)), 5);
    std::string other = SkinEntry("bkimage/av_close.bmp");
    const std::string before = other;
    EXPECT_FALSE(DressCoverEntry("bkimage/av_close.bmp", other));
    EXPECT_EQ(other, before) << "only the covers are written on";
}

// The album view's Close is drawn in the language file's words: another text draws other
// pixels on the same picture.
TEST(SkinWords, TheAlbumViewWritesCloseFromTheLanguageFile) {
    const std::string layout = testenv::MakeTempFolder("layout") + "/zl_para.ini";
    ASSERT_TRUE(testenv::WriteFile(layout, ProgramFile("zl_para.ini")));
    const auto drawn = [&] {
        QWidget window;
        CAlbumToolbar toolbar;
        toolbar.Load(window, layout, [](const std::string& entry) { return SkinPicture(entry); }, {});
        CImageButton* close = toolbar.ButtonFor(1807);
        EXPECT_NE(close, nullptr);
        return close ? std::make_pair(close->Word(), close->grab().toImage()) : std::make_pair(QString(), QImage());
    };
    const auto [english, englishLook] = drawn();
    EXPECT_EQ(english.toStdString(), "Close");
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    const auto [marked, markedLook] = drawn();
    platform::StringTable::DropLanguage();
    EXPECT_TRUE(testenv::IsMarked(marked.toStdString())) << marked.toStdString();
    ASSERT_EQ(englishLook.size(), markedLook.size());
    EXPECT_GT(RowsWithMarks(englishLook, {9, 10, 34, 12}), 4) << "the word is on the plate";
    EXPECT_NE(englishLook, markedLook);
}

// Every word a window writes over the skin is a numbered text a language file reaches.
TEST(SkinWords, EveryWordOfTheSkinTakesTheLanguageFilesWords) {
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (int command : {1830, 1831, 1832, 1833, 1834, 1835, 1807, 1850, 1851, 1852, 1853, 1854, 1855, 1856})
        EXPECT_TRUE(testenv::IsMarked(SkinButtonWord(command).toStdString())) << command;
    for (const QString& word : {OptionsTitleWord(), OptionsRemarkWord(), AlbumHeaderCaption(), CoverTitleWord()})
        EXPECT_TRUE(testenv::IsMarked(word.toStdString())) << word.toStdString();
    EXPECT_TRUE(SkinButtonWord(1800).isEmpty()) << "a button drawn as a symbol has no word";
    platform::StringTable::DropLanguage();
}
