// The colour bar's labels show their whole words in any language.
#include <gtest/gtest.h>

#include <QLabel>

#include "editor/app/ColorBar.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/Strings.h"
#include "tests/common/TestEnvironment.h"

TEST(ColorBar, LabelsTakeTheRoomTheirWordsNeed) {
    RegisterImagerStrings();
    const std::string file = testenv::MakeTempFolder("colourbar") + "/x9kimager.lang";
    // The language file gives three strings German words, longer than the default texts, to test
    // the labels' widths.
    ASSERT_TRUE(testenv::WriteFile(file, "language\tde\n61443\tRotanteil\n61444\tGr\u00fcnanteil\n61445\tBlauanteil\n"));
    // The first pass checks the default strings, and the second pass checks the German ones.
    for (const bool german : {false, true}) {
        if (german) {
            ASSERT_TRUE(platform::StringTable::LoadLanguageFile(file).has_value());
        }
        imager::CColorBar bar;
        bar.resize(bar.width(), 300);
        bar.show();
        // A readout is shown so that the labels hold their texts.
        bar.ShowReadout(true, RGB(255, 255, 255));
        const QList<QLabel*> labels = bar.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 6);
        for (QLabel* label : labels) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_LE(label->mapTo(&bar, QPoint(label->width(), 0)).x(), bar.width())
                << label->text().toStdString();
        }
    }
    // Dropping the language keeps German strings out of later tests.
    platform::StringTable::DropLanguage();
}
