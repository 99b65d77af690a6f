// Every word the editor shows comes from its string table, so that x9kimager.lang beside the
// program reaches it: the main window with its menus, bars and status texts, the dialogs, the
// message boxes and the reasons the decoders give for a file they cannot read or write. The
// language file here marks each number ("‹61406›"); a word without a mark is one no language
// file can change.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "editor/app/AddTextDlg.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/EffectCommands.h"
#include "editor/app/EffectDialogs.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/app/MainFrame.h"
#include "editor/app/PicturePrinting.h"
#include "editor/app/QivImagerApp.h"
#include "editor/app/QivImagerView.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "tests/editor/DocFixtures.h"
#include "tests/editor/EditorAppFixture.h"
#include "tests/editor/ModalAnswers.h"

namespace {

using doctest::SavePicture;
using doctest::Solid;
using imager::CChildFrame;
using imager::CMainFrame;

// A mark in place of the number's text; it keeps the placeholders of the English text, so that
// the values a box names still show beside it.
std::string MarkedLine(uint32_t number) {
    const std::string english = platform::StringTable::Lookup(number);
    std::string line = std::to_string(number) + "\t\u2039" + std::to_string(number) + "\u203A";
    for (size_t at = english.find('%'); at != std::string::npos && at + 1 < english.size();
         at = english.find('%', at + 2))
        if (english[at + 1] == 's' || english[at + 1] == 'd')
            line += " %s";
    return line + "\n";
}

// The editor's numbers lie apart from the other programs': the main title (128), the commands'
// status texts (their ids, 32768-32999 and 57600-59999), the menu texts (the id plus 100000),
// the table's own texts (57000-62999) and the boxes' buttons (9001-9013).
std::string MarkedEditorLanguage() {
    RegisterImagerStrings();
    std::string lines = "language\ten\n";
    for (const auto& [from, to] : {std::pair<uint32_t, uint32_t>{128, 128}, {9001, 9013}, {32768, 32999},
                                   {57000, 62999}, {132768, 132999}, {157000, 159999}})
        for (uint32_t n = from; n <= to; ++n) lines += MarkedLine(n);
    // A language whose users read no English leaves out what a library says in its own words.
    for (const uint32_t form : {IDS_REASON_AND_DECODER, IDS_REASON_AND_LIBRARY})
        lines += std::to_string(form) + "\t\u2039" + std::to_string(form) + "\u203A %s\n";
    return lines;
}

// The words of a text that no number gave: the text without its marks and without the values it
// names (paths); empty when a language file reaches every word.
std::string Unreached(QString text, const QStringList& values = {}) {
    for (const QString& value : values)
        if (!value.isEmpty())
            text.remove(value);
    text.remove(QRegularExpression(QString::fromUtf8("\u2039\\d+\u203A")));
    return text.contains(QRegularExpression("[A-Za-z]")) ? text.trimmed().toStdString() : std::string();
}

// The texts a window shows: its title, labels, buttons, group boxes, drop-down entries, and for
// the main window the menus, the bars' titles and the commands' status texts and tooltips.
QStringList ShownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) texts << button->text();
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) texts << group->title();
    for (QComboBox* list : window->findChildren<QComboBox*>())
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    for (QToolBar* bar : window->findChildren<QToolBar*>()) texts << bar->windowTitle();
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) texts << dock->windowTitle();
    std::function<void(const QList<QAction*>&)> menu = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            texts << action->text() << action->statusTip() << action->toolTip();
            if (action->menu())
                menu(action->menu()->actions());
        }
    };
    if (auto* frame = qobject_cast<CMainFrame*>(window))
        menu(frame->menuBar()->actions());
    return texts;
}

std::vector<std::string> UnreachedTexts(QWidget* window, const QStringList& values = {}) {
    std::vector<std::string> found;
    for (const QString& text : ShownTexts(window))
        if (std::string words = Unreached(text, values); !words.empty())
            found.push_back(words);
    return found;
}

// Runs `action`; every box that comes up meanwhile is read and closed (No, else OK or Cancel),
// a file dialog is read and cancelled. Answers the words of them all that no number gave.
std::vector<std::string> UnreachedInModals(const std::function<void()>& action, const QStringList& values,
                                           int* modals = nullptr) {
    std::vector<std::string> found;
    WithModals(action, [&](QWidget* modal) {
        if (modals)
            ++*modals;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Qt's own labels in it speak through Qt's translation; ours are the title and types.
            for (const QString& text : QStringList{dialog->windowTitle()} + dialog->nameFilters())
                if (std::string words = Unreached(text, values); !words.empty())
                    found.push_back(words);
            dialog->reject();
            return;
        }
        for (const std::string& words : UnreachedTexts(modal, values)) found.push_back(words);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (auto button : {QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
                if (QAbstractButton* chosen = box->button(button)) {
                    chosen->click();
                    return;
                }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    return found;
}

class EditorTexts : public EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        ASSERT_TRUE(testenv::WriteFile(program + "/x9kimager.lang", MarkedEditorLanguage()));
        // Large enough to give an album page background.
        ASSERT_TRUE(SavePicture(Solid(1000, 700, Qt::blue), folder + "/photo.jpg", kImageJpeg));
    }
    // A file that is damaged the way `cut` leaves a picture of that type.
    std::string Damaged(const std::string& name, int32_t type, size_t keep) {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(SavePicture(Solid(40, 30, Qt::red), path, type));
        std::filesystem::resize_file(path, keep);
        return path;
    }
};

TEST_F(EditorTexts, TheMainWindowAndEveryDialogTakeTheirWordsFromTheLanguageFile) {
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    const QStringList values{QString::fromStdString(folder), "photo.jpg"};

    // The status bar's pointer pane, with the pointer over the picture.
    QWidget* viewport = child->View().viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(UnreachedTexts(&Frame(), values), std::vector<std::string>{});
    EXPECT_EQ(UnreachedTexts(child, values), std::vector<std::string>{});

    // The effect dialogs, each on the whole picture.
    Frame().Dispatch(ID_SELECT_ALL);
    for (int command : {ID_BRIGHTNESS, ID_CONTRAST, ID_GAMMA, ID_ADJUST_SATURATION, ID_ADJUST_HUE,
                        ID_SOLARIZE, ID_REMOVE_RED_EYE, ID_REMOVE_WRINKLES, ID_TEXT_EFFECT, ID_EMBOSS,
                        ID_ADD_NOISE, ID_REPAIR, ID_ADJUST_RGB, ID_RESIZE_REGION, ID_ROTATE, ID_MIX}) {
        std::unique_ptr<QDialog> dialog =
            imager::MakeEffectDialog(command, child->Document(), child->View(), &Frame());
        ASSERT_TRUE(dialog) << command;
        EXPECT_EQ(UnreachedTexts(dialog.get()), std::vector<std::string>{}) << command;
    }
    Frame().Dispatch(ID_DESELECT);
    std::unique_ptr<QDialog> convert =
        imager::MakeEffectDialog(ID_CONVERT_SIZE, child->Document(), child->View(), &Frame());
    EXPECT_EQ(UnreachedTexts(convert.get()), std::vector<std::string>{});
    convert.reset();

    imager::CAddTextDlg addText({"Hello"}, LogFontRecord{}, RGB(0, 0, 0), &Frame());
    EXPECT_EQ(UnreachedTexts(&addText, {"Hello"}), std::vector<std::string>{});
    imager::CImageOpenDialog open(folder, &Frame());
    EXPECT_EQ(Unreached(open.windowTitle()), "");
    for (const QString& filter : open.nameFilters()) EXPECT_EQ(Unreached(filter), "");

    // Add Text as its command opens it: the lines it offers before any were typed are words too.
    QString offered;
    WithModals([&] { Frame().Dispatch(ID_ADD_TEXT); }, [&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<imager::CAddTextDlg*>(modal))
            offered = dialog->Input()->toPlainText();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(Unreached(offered), "");

    // Print to File names the PDF of a picture without a file in words too.
    const std::string proposal = imager::PrintToFileProposal("", program, folder, "");
    EXPECT_EQ(Unreached(QString::fromStdString(std::filesystem::path(proposal).stem().string())), "") << proposal;

    // The windows that come up: the Undo-All hint, About, Save As.
    for (int command : {ID_COPY_BACKGROUND, ID_APP_ABOUT, ID_FILE_SAVE_AS_PAGE}) {
        int modals = 0;
        EXPECT_EQ(UnreachedInModals([&] { Frame().Dispatch(command); }, values, &modals),
                  std::vector<std::string>{})
            << command;
        EXPECT_GT(modals, 0) << command;
    }
}

TEST_F(EditorTexts, EveryBoxAndEveryReasonOfADecoderTakeTheirWordsFromTheLanguageFile) {
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    const std::string bmp = Damaged("cut.bmp", kImageBmp, 30);
    const std::string bmpRows = Damaged("rows.bmp", kImageBmp, 100);
    const std::string tiff = Damaged("cut.tif", kImageTiff, 60);
    const std::string jpeg = Damaged("cut.jpg", kImageJpeg, 200);
    ASSERT_TRUE(testenv::WriteFile(folder + "/text.jpg", "no JPEG at all"));
    ASSERT_TRUE(testenv::WriteFile(folder + "/bomb.gif", "GIF89a\x10\x27\x10\x27"));
    imager::CMixDlg mix(child->Document(), child->View(), &Frame());
    imager::CAddTextDlg addText(QStringList(100, "x"), LogFontRecord{1000}, RGB(0, 0, 0), &Frame());

    const struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"a BMP cut in its header", [&] { Frame().OpenDocumentFile(bmp, false); }},
        {"a BMP cut in its rows", [&] { Frame().OpenDocumentFile(bmpRows, false); }},
        {"a TIFF cut short", [&] { Frame().OpenDocumentFile(tiff, false); }},
        {"a JPEG cut short", [&] { Frame().OpenDocumentFile(jpeg, false); }},
        {"a text named like a JPEG", [&] { Frame().OpenDocumentFile(folder + "/text.jpg", false); }},
        {"a picture type the editor does not open", [&] { Frame().OpenDocumentFile(folder + "/bomb.gif", false); }},
        {"Mix with a folder", [&] { mix.UseSecondPicture(folder); }},
        {"Mix with a damaged picture", [&] { mix.UseSecondPicture(bmp); }},
        {"a text too large for a picture", [&] { addText.accept(); }},
        {"an effect without a selection", [&] { Frame().Dispatch(ID_BRIGHTNESS); }},
        {"closing an edited photo", [&] {
             child->Document().SetModifiedFlag();
             child->close();
         }},
    };
    QStringList values;
    for (const std::string& path : {bmp, bmpRows, tiff, jpeg, folder + "/text.jpg", folder + "/bomb.gif", folder + "/photo.jpg", folder, std::string("photo.jpg")})
        values << QString::fromStdString(path);
    for (const auto& c : cases) {
        int modals = 0;
        EXPECT_EQ(UnreachedInModals(c.action, values, &modals), std::vector<std::string>{}) << c.name;
        EXPECT_GT(modals, 0) << c.name;
    }

    // The decoders' and encoders' reasons that a failed save or open puts in its box.
    const std::string out = folder + "/out";
    for (int32_t type : {int32_t(kImageBmp), int32_t(kImageJpeg), int32_t(kImageTiff), int32_t(99)}) {
        CRaster image;
        FILE* file = std::fopen(out.c_str(), "wb");
        ASSERT_TRUE(file);
        image.EncodeToStdio(file, type);
        std::fclose(file);
        EXPECT_EQ(Unreached(QString::fromStdString(image.LastError())), "") << type;
    }
    for (const std::string& path : {bmp, bmpRows, tiff}) {
        CRaster image;
        EXPECT_FALSE(image.LoadFile(path, kImageUnknown));
        EXPECT_EQ(Unreached(QString::fromStdString(image.LastError())), "") << path;
    }
}

}  // namespace
