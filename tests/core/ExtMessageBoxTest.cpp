#include "core/ui/ExtMessageBox.h"
#include "core/ui/BoxText.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>

#include <memory>
#include <thread>
#include "platform/Strings.h"
#include "tests/common/BoxOnScreen.h"
#include "tests/common/QtTranslation.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace {

// A part as the box shows it, without the blank lines at its edges.
std::string Trimmed(std::string part) {
    while (!part.empty() && part.front() == '\n') part.erase(0, 1);
    while (!part.empty() && part.back() == '\n') part.pop_back();
    return part;
}

struct SetCase {
    uint32_t type;
    std::vector<int> ids;
    int escape;  // 0: Esc is ignored
    int ending;  // the answer when the program ends while the box waits
};

const SetCase kSets[] = {
    {MB_OK, {IDOK}, IDOK, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0, IDABORT},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, 0, IDNO},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL, IDCANCEL},
    {6, {IDOK}, IDOK, IDOK},
    {7, {IDOK}, IDOK, IDOK},
    {kMsgBoxSetContinueAbort, {IDCONTINUE_EMB, IDABORT}, 0, IDABORT},
    {9, {IDOK}, IDOK, IDOK},
    {15, {IDOK}, IDOK, IDOK},
    {MB_YESNOCANCEL | EMB_YESTOALL | EMB_NOTOALL,
     {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL},
     IDCANCEL,
     IDCANCEL},
    {MB_YESNO | EMB_NOTOALL, {IDYES, IDNO, IDNOTOALL}, 0, IDNO},
    // "to All" only with Yes/No
    {MB_OKCANCEL | EMB_YESTOALL, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_OK | MB_HELP, {IDOK, kMsgBoxHelpId}, IDOK, IDOK},
};

QPushButton* Button(QDialog* dialog, int id) {
    return dialog->findChild<QPushButton*>(QString::number(id));
}

}  // namespace

TEST(ExtMessageBoxTest, EveryButtonSetPlacesWhatItCountsWithItsDefaultAndEsc) {
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MsgBoxButtonIds(c.type), c.ids);
        EXPECT_EQ(MsgBoxEscapeResult(c.type, false), c.escape);
        EXPECT_EQ(MsgBoxCanClose(c.type), c.escape != 0);
        EXPECT_EQ(MsgBoxEndingResult(c.type), c.ending);
        for (uint32_t n = 0; n <= 6; ++n) {
            const int expected = n < c.ids.size() && n <= 5 ? c.ids[n] : c.ids[0];
            EXPECT_EQ(MsgBoxDefaultId(c.type | (n << 8)), expected) << n;
        }
        const MsgBoxLayout layout = LayOutMsgBox(c.type, QSize(120, 16), QSize(), 0, 1024);
        ASSERT_EQ(layout.buttons.size(), c.ids.size());
        // The row is centred and every button lies inside the box.
        const int rowWidth = int(c.ids.size()) * 88 - 6;
        EXPECT_EQ(layout.buttons.front().rect.left(), (layout.client.width() - rowWidth) / 2);
        EXPECT_EQ(layout.buttons.back().rect.right() - layout.buttons.front().rect.left() + 1,
                  rowWidth);
        for (const auto& button : layout.buttons)
            EXPECT_TRUE(QRect(QPoint(0, 0), layout.client).contains(button.rect));
    }
}

TEST(ExtMessageBoxTest, CheckBoxBitsComeBackWithTheAnswer) {
    EXPECT_EQ(MsgBoxButtonResult(MB_OK | EMB_DONTASK, IDOK, true), 0x01000001);
    EXPECT_EQ(MsgBoxButtonResult(MB_YESNO | EMB_DONTTELL, IDNO, true), 0x02000007);
    EXPECT_EQ(MsgBoxButtonResult(MB_YESNO | EMB_DONTASK | EMB_DONTTELL, IDYES, true), 0x01000006);
    EXPECT_EQ(MsgBoxButtonResult(MB_YESNO | EMB_DONTASK, IDYES, false), IDYES);
    // Esc on an OK-only box is its OK: a ticked box is not lost.
    EXPECT_EQ(MsgBoxEscapeResult(MB_OK | EMB_DONTTELL, true), 0x02000001);
    EXPECT_EQ(MsgBoxEscapeResult(MB_OKCANCEL | EMB_DONTTELL, true), IDCANCEL);
}

TEST(ExtMessageBoxTest, LayoutFollowsTextIconAndCheckBox) {
    // Without icon: text at (16, 16), the box 28 wider than the text.
    MsgBoxLayout plain = LayOutMsgBox(MB_OK, QSize(300, 40), QSize(), 0, 1024);
    EXPECT_EQ(plain.maxTextWidth, 612);
    EXPECT_EQ(plain.text, QRect(QPoint(16, 16), QPoint(327, 61)));  // within the box's 328
    EXPECT_EQ(plain.client, QSize(328, 61 + 8 + 23 + 10));
    // With a 32-pixel icon the text moves right by 40 and the box widens by 48.
    MsgBoxLayout icon =
        LayOutMsgBox(MB_OK | MB_ICONWARNING, QSize(300, 10), QSize(32, 32), 0, 1024);
    EXPECT_EQ(icon.maxTextWidth, 564);
    EXPECT_EQ(icon.text.left(), 56);
    EXPECT_EQ(icon.icon, QRect(8, 8, 34, 34));
    EXPECT_EQ(icon.client.width(), 328 + 48);
    EXPECT_EQ(icon.buttons[0].rect.top(), icon.icon.bottom() + 8);  // the icon is the lower
    // A narrow text widens to the button row; the check box goes below the row.
    MsgBoxLayout check =
        LayOutMsgBox(MB_YESNOCANCEL | EMB_DONTASK, QSize(20, 10), QSize(), 120, 1024);
    EXPECT_EQ(check.client.width(), 3 * 88 - 6 + 32);
    ASSERT_TRUE(check.hasCheck);
    EXPECT_EQ(check.check.left(), 17);
    EXPECT_EQ(check.check.right(), 120 + 40 + 17);
    EXPECT_EQ(check.check.top(), check.buttons[0].rect.top() + 35);
    EXPECT_EQ(check.client.height(), check.check.bottom() + 8);
}

TEST(ExtMessageBoxTest, CaptionFallsBackToTheProgramTitleAndIsCut) {
    EXPECT_EQ(MsgBoxCaption("", "Mnemora"), "Mnemora");
    EXPECT_EQ(MsgBoxCaption("", ""), "Error");
    EXPECT_EQ(MsgBoxCaption("Warning!", "Mnemora"), "Warning!");
    EXPECT_EQ(MsgBoxCaption(std::string(3000, 'x'), "Mnemora").size(), 1023u);
}

TEST(ExtMessageBoxTest, DialogAnswersItsButtonsEscAndDefault) {
    {
        CMsgBoxTemplate box("Delete it?", MB_YESNOCANCEL | EMB_YESTOALL | EMB_NOTOALL |
                                              MB_DEFBUTTON3 | MB_ICONQUESTION);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Question!"));
        dialog->show();
        ASSERT_TRUE(Button(dialog.get(), IDNO));
        EXPECT_TRUE(Button(dialog.get(), IDNO)->isDefault());
        EXPECT_EQ(dialog->focusWidget(), Button(dialog.get(), IDNO));
        EXPECT_EQ(dialog->windowTitle(), "Question!");
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), IDCANCEL);
    }
    {
        // Yes/No: Esc is ignored and there is no Close item.
        CMsgBoxTemplate box("Go on?", MB_YESNO | EMB_DONTASK);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Question!"));
        dialog->show();
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QCheckBox*>()->setChecked(true);
        Button(dialog.get(), IDYES)->click();
        EXPECT_EQ(dialog->result(), 0x01000006);
    }
    {
        // Enter answers the default button.
        CMsgBoxTemplate box("Replace?", MB_YESNO | MB_DEFBUTTON2);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Question!"));
        dialog->show();
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        EXPECT_EQ(dialog->result(), IDNO);
    }
    {
        // OK box: Esc is OK, with the ticked "Don't tell me again".
        CMsgBoxTemplate box("Done.", MB_OK | MB_ICONEXCLAMATION | EMB_DONTTELL);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Warning!"));
        dialog->show();
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        dialog->findChild<QCheckBox*>()->setChecked(true);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), 0x02000001);
    }
}

TEST(ExtMessageBoxTest, HelpKeepsTheBoxOpen) {
    unsigned asked = 0;
    SetExtMessageBoxHelpHandler([&](unsigned id) { asked = id; });
    CMsgBoxTemplate box("Text", MB_OK | MB_HELP, 77);
    std::unique_ptr<QDialog> dialog(box.Build(nullptr, "x"));
    dialog->show();
    Button(dialog.get(), kMsgBoxHelpId)->click();
    EXPECT_EQ(asked, 77u);
    EXPECT_TRUE(dialog->isVisible());
    SetExtMessageBoxHelpHandler(nullptr);
}

TEST(ExtMessageBoxTest, LongTextWrapsWithinHalfTheScreen) {
    std::string words;
    for (int i = 0; i < 400; ++i) words += "word ";
    CMsgBoxTemplate box(words, MB_OK);
    EXPECT_LE(box.Layout().text.width(), box.Layout().maxTextWidth + 12);
    EXPECT_GT(box.Layout().text.height(), 3 * QFontMetrics(QApplication::font()).height());
}

// A name as long as a file name may be (253 bytes, no blank to wrap at) in a box's text.
std::string TextNamingALongName() {
    std::string name;
    while (name.size() < 249) name += "Holiday_by_the_sea_";
    name = name.substr(0, 249) + ".jpg";
    return "The photo /home/user/Folder-Album/Photo Protector/" + name +
           " could not be enciphered: Operation not permitted.";
}

// The box is there to show the name: on a small screen the name breaks inside the box, and every
// line of the text lies within it.
TEST(ExtMessageBoxTest, ABoxNamingALongNameFitsASmallScreenAndShowsAllOfIt) {
    const std::string text = TextNamingALongName();
    for (const uint32_t type : {uint32_t(MB_OK), uint32_t(MB_OK | MB_ICONSTOP), uint32_t(MB_YESNO | EMB_DONTASK)}) {
        SCOPED_TRACE(type);
        CMsgBoxTemplate box(text, type, 0, 1024);
        const MsgBoxLayout& layout = box.Layout();
        EXPECT_LE(layout.client.width(), 1024);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Error"));
        auto* shown = dialog->findChild<QLabel*>(QString::number(kMsgBoxTextId));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text().toStdString(), text);
        // The lines as the text control lays them out within its width.
        const QSize lines = BoxTextSize(shown->font(), shown->text(), shown->width());
        EXPECT_LE(shown->x() + lines.width(), layout.client.width());
        EXPECT_LE(lines.height(), shown->height());
        EXPECT_LE(shown->y() + lines.height(), layout.buttons.front().rect.top());
    }
}

// The same on the screen the box shows on, for both kinds of box: the box within the screen, the
// text that names the file laid out within its place in the box, no word of it cut at an edge.
TEST(ExtMessageBoxTest, AShownBoxNamingALongNameFitsTheScreen) {
    for (const uint32_t type : {uint32_t(MB_OK | MB_ICONWARNING), uint32_t(MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL)}) {
        SCOPED_TRACE(type);
        int width = -1, screenWidth = 0;
        std::vector<std::string> cut;  // why a text showing the name does not show all of it
        int showing = 0;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            width = modal->width();  // the frame around it is the window manager's
            screenWidth = modal->screen()->availableGeometry().width();
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->text().contains("Holiday_by_the_sea"))
                    continue;
                ++showing;
                if (label->minimumSizeHint().width() > label->width())
                    cut.push_back("a word wider than the text's place");
                if (label->hasHeightForWidth() && label->heightForWidth(label->width()) > label->height())
                    cut.push_back("lines below the text's place");
                if (label->geometry().right() >= modal->width())
                    cut.push_back("the text's place beyond the box");
            }
            modal->done(IDOK);
        });
        answerer.start(10);
        ExtMessageBox(nullptr, TextNamingALongName(), "Error", type);
        answerer.stop();
        EXPECT_GT(width, 0);
        EXPECT_LE(width, screenWidth);
        EXPECT_EQ(showing, 1);
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
}

// A text far beyond 1,023 bytes and taller than the screen: the box shows every word of it,
// scrolling inside the box, within the screen with its buttons; with a head and a tail, only the
// list between them scrolls and they stay in view.
TEST(ExtMessageBoxTest, ATextTallerThanTheScreenScrollsInsideTheBoxAndIsNeverCut) {
    std::string list;
    for (int i = 1; i <= 60; ++i)
        list += "/home/anna/Folder-Album/Photo Protector/Trip/photo " + std::to_string(i) + ".jpg\n";
    const QSize screen(1024, 768);
    struct Row {
        const char* name;
        BoxParts text;
        uint32_t type;
    };
    const Row rows[] = {
        {"one part", {"", list + "The end.", ""}, MB_OK},
        {"a list between", {"These files:\n\n", list, "\nRemove the cause and log out again."}, MB_OK | MB_ICONWARNING},
        {"with a check box", {"These files:\n\n", list, "\nGo on?"}, MB_YESNO | EMB_DONTASK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog(CMsgBoxTemplate(row.text, row.type, 0, screen).Build(nullptr, "x"));
        const testenv::BoxOnScreen seen = testenv::LookAtBox(*dialog, screen);
        EXPECT_EQ(seen.why, std::vector<std::string>{}) << seen.height;
        EXPECT_NE(seen.whole.find("photo 60.jpg"), std::string::npos);
        EXPECT_NE(seen.whole.find("photo 1.jpg"), std::string::npos);
        EXPECT_EQ(seen.inView.find("photo 60.jpg"), std::string::npos) << "it scrolls";
        if (!row.text.tail.empty()) {
            EXPECT_NE(seen.inView.find("These files:"), std::string::npos);
            EXPECT_NE(seen.inView.find(Trimmed(row.text.tail)), std::string::npos) << seen.inView;
        }
    }
    // A short text shows as one text, without a scroll bar.
    std::unique_ptr<QDialog> small(CMsgBoxTemplate(BoxParts{"Head\n\n", "a\nb\n", "\nTail"}, MB_OK, 0, screen).Build(nullptr, "x"));
    const testenv::BoxOnScreen seen = testenv::LookAtBox(*small, screen);
    EXPECT_EQ(seen.inView, "Head\na\nb\nTail\n");
    EXPECT_FALSE(small->findChild<QScrollArea*>());
}

// The same as shown on the screen it comes up on, the program's own box and the system's.
TEST(ExtMessageBoxTest, AShownBoxTallerThanTheScreenKeepsItsButtonsOnIt) {
    std::string text;
    for (int i = 1; i <= 80; ++i)
        text += "/home/anna/Folder-Album/Photo Protector/Trip/photo " + std::to_string(i) + ".jpg\n";
    for (const uint32_t type : {uint32_t(MB_OK | MB_ICONWARNING), uint32_t(MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL)}) {
        SCOPED_TRACE(type);
        testenv::BoxOnScreen seen;
        seen.why = {"no box came"};
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            answerer.stop();
            seen = testenv::LookAtBox(*modal, modal->screen()->availableGeometry().size());
            modal->done(IDOK);
        });
        answerer.start(10);
        ExtMessageBox(nullptr, text, "Warning!", type);
        EXPECT_EQ(seen.why, std::vector<std::string>{}) << seen.height;
        EXPECT_NE(seen.whole.find("photo 80.jpg"), std::string::npos) << seen.whole;
    }
}

TEST(ExtMessageBoxTest, WorkerThreadAsksTheGuiThreadAndWaits) {
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            if (auto* yes = Button(dialog, IDYES))
                yes->click();
    });
    answerer.start(10);
    std::atomic<int> result{-1};
    std::thread worker(
        [&] { result = ExtMessageBox(nullptr, "From a worker", "Question!", MB_YESNO); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -1; }, testenv::kEventLimitMs));
    worker.join();
    EXPECT_EQ(result, IDYES);
}

TEST(ExtMessageBoxTest, LabelsComeFromTheLanguageUnlessBuiltInIsAsked) {
    const std::string lang = testenv::MakeTempFolder() + "/zelapp.lang";
    // English for Qt's own texts, whatever the desktop's language.
    ASSERT_TRUE(testenv::WriteFile(lang, "language\ten\n9007\t&Oui\n9010\tNe plus demander\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(lang));
    for (const auto& [flags, yes] : {std::pair{0u, "&Oui"}, std::pair{EMB_BUILTINLABELS, "&Yes"}}) {
        CMsgBoxTemplate box("?", MB_YESNO | EMB_DONTASK | flags);
        std::unique_ptr<QDialog> dialog(box.Build(nullptr, "Question!"));
        EXPECT_EQ(Button(dialog.get(), IDYES)->text().toStdString(), yes);
        EXPECT_EQ(Button(dialog.get(), IDNO)->text(), "&No");
    }
    platform::StringTable::DropLanguage();
}

// Under a language file the box's own buttons speak its language: the file's texts first, Qt's
// translation of its standard buttons next, the built-in English for what neither holds.
TEST(ExtMessageBoxTest, ButtonsSpeakTheLanguageOfTheLanguageFile) {
    SKIP_WITHOUT_QT_TRANSLATION("de");
    const std::string lang = testenv::MakeTempFolder() + "/uninstall.lang";
    ASSERT_TRUE(testenv::WriteFile(lang, "language\tde\n9011\tNicht mehr melden\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(lang));
    struct Case {
        uint32_t type;
        std::vector<std::pair<int, std::string>> buttons;
        std::string check;  // empty: no check box
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | EMB_YESTOALL | EMB_NOTOALL | EMB_DONTTELL,
         {{IDYES, "&Ja"}, {IDYESTOALL, "Ja, &alle"}, {IDNO, "&Nein"}, {IDNOTOALL, "N&ein, keine"},
          {IDCANCEL, "Abbrechen"}},
         "Nicht mehr melden"},
        {MB_ABORTRETRYIGNORE | MB_HELP,
         {{IDABORT, "Abbrechen"}, {IDRETRY, "Wiederholen"}, {IDIGNORE, "Ignorieren"},
          {kMsgBoxHelpId, "Hilfe"}},
         ""},
        {kMsgBoxSetContinueAbort, {{IDCONTINUE_EMB, "Weiter"}, {IDABORT, "Abbrechen"}}, ""},
        // Qt has no text for this check box, nor has the file: it stays English.
        {MB_OKCANCEL | EMB_DONTASK, {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}}, "Don't ask me again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<QDialog> dialog(CMsgBoxTemplate("?", c.type).Build(nullptr, "Frage"));
        for (const auto& [id, label] : c.buttons) {
            ASSERT_TRUE(Button(dialog.get(), id)) << id;
            EXPECT_EQ(Button(dialog.get(), id)->text().toStdString(), label);
        }
        auto* check = dialog->findChild<QCheckBox*>();
        EXPECT_EQ(check ? check->text().toStdString() : "", c.check);
    }

    // The system's own stop box as well.
    QStringList seen;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (auto* button : modal->findChildren<QPushButton*>())
            seen << button->text();
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text() == "&Nein" || button->text() == "&No")  // answered either way
                button->click();
    });
    answerer.start(10);
    EXPECT_EQ(ExtMessageBox(nullptr, "Stop?", "Warnung", MB_YESNO | MB_ICONSTOP | MB_SYSTEMMODAL),
              IDNO);
    answerer.stop();
    EXPECT_TRUE(seen.contains("&Ja") && seen.contains("&Nein")) << seen.join(", ").toStdString();

    platform::StringTable::DropLanguage();
    std::unique_ptr<QDialog> english(CMsgBoxTemplate("?", MB_YESNO).Build(nullptr, "Question!"));
    EXPECT_EQ(Button(english.get(), IDYES)->text(), "&Yes");
}

TEST(ExtMessageBoxTest, SystemModalStopBoxIsTheSystemsOwn) {
    QString seenClass;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seenClass = modal->metaObject()->className();
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text() == "&No")
                button->click();
    });
    answerer.start(10);
    const int result =
        ExtMessageBox(nullptr, "Stop?", "Warning!", MB_YESNO | MB_ICONSTOP | MB_SYSTEMMODAL);
    EXPECT_EQ(seenClass, "QMessageBox");
    EXPECT_EQ(result, IDNO);
}
