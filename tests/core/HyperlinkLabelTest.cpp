/*
 * Tests CLinkLabel and the free functions LinkErrorText and OpenUrl. COpenerScript swaps the
 * label's opener for a lambda that records each target and returns a chosen result, so clicks can
 * be checked without launching anything. The tests cover the error text for each code, hover and
 * visited colours, and the modal warning shown when opening fails.
 */
#include "core/ui/HyperlinkLabel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "tests/common/TestEnvironment.h"

namespace {

// Scripts the opener for one test and restores the desktop's afterwards.
struct COpenerScript {
    // The lambda captures this, so the script has to outlive every click on the label; targets are
    // recorded in the order they were opened.
    explicit COpenerScript(int result) {
        CLinkLabel::SetOpener([this, result](const std::string& target) {
            opened.push_back(target);
            return result;
        });
    }
    // Resetting the opener here keeps later tests from writing into a destroyed vector.
    ~COpenerScript() { CLinkLabel::SetOpener(nullptr); }
    std::vector<std::string> opened;
};

}  // namespace

// Codes without their own text fall back to "Unknown Error (n) occurred.", as 4 shows; the
// trailing space after code 26's text is compared exactly.
TEST(HyperlinkLabelTest, ErrorTextsByCode) {
    EXPECT_EQ(LinkErrorText(31),
              "There is no application associated\nwith the given filename extension.");
    EXPECT_EQ(LinkErrorText(26), "A sharing violation occurred. ");
    EXPECT_EQ(LinkErrorText(4), "Unknown Error (4) occurred.");
    EXPECT_EQ(LinkErrorText(2), "The specified file cannot be found.");
}

TEST(HyperlinkLabelTest, OpensItsTextAndTurnsVisited) {
    COpenerScript script(kOpenOk);
    QWidget dialog;
    dialog.resize(300, 60);
    // The dialog, as parent, deletes the label when it goes.
    CLinkLabel& label = *new CLinkLabel(&dialog);
    label.setText("https://www.example.com/");
    label.setGeometry(0, 0, 200, 20);
    dialog.show();
    EXPECT_EQ(label.Url(), "https://www.example.com/");
    EXPECT_EQ(label.toolTip(), "https://www.example.com/");
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.TextColor(), CLinkLabel::kLinkColor);
    // Hover switches the text colour to the palette's Highlight; after a successful open, leaving
    // shows the visited colour instead of the link colour.
    QTest::mouseMove(&label, QPoint(10, 10));
    EXPECT_TRUE(label.IsHover());
    EXPECT_EQ(label.TextColor(), QApplication::palette().color(QPalette::Highlight));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(script.opened, std::vector<std::string>{"https://www.example.com/"});
    EXPECT_TRUE(label.IsVisited());
    QEvent leave(QEvent::Leave);  // the offscreen platform reports no leaving
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.IsHover());
    EXPECT_EQ(label.TextColor(), CLinkLabel::kVisitedColor);
}

TEST(HyperlinkLabelTest, FailedOpenShowsTheWarningBox) {
    COpenerScript script(kOpenNoAssociation);
    CLinkLabel label;
    label.SetUrl("notes.unknown");
    // Marked visited beforehand, so the final check shows that a failed open clears the flag.
    label.SetVisited(true);
    label.resize(200, 20);
    label.show();
    EXPECT_EQ(label.text(), "notes.unknown");  // an empty text shows the target
    QString shown;
    // mouseClick does not return while the modal box runs, so a 10 ms timer finds the box, records
    // its title and text, and accepts it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + "|" + box->text();
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            box->accept();
        }
    });
    closer.start(10);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown.toStdString(), "Warning!|Unable to open hyperlink:\n\n" + LinkErrorText(31));
    EXPECT_FALSE(label.IsVisited());
}

// No script is installed here: a missing local path and an empty string both answer
// kOpenFileNotFound.
TEST(HyperlinkLabelTest, MissingLocalFileIsNotFoundWithoutStartingAnything) {
    EXPECT_EQ(OpenUrl(testenv::MakeTempFolder() + "/nothing-here.html"), kOpenFileNotFound);
    EXPECT_EQ(OpenUrl(""), kOpenFileNotFound);
}
