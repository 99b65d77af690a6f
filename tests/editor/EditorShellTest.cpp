// The editor program as the user meets it: the application object's start-up with a command
// line, the main frame's menus, Close All, Save As through the real save dialog, the messages of
// a refused file and of a failed save, the colour bar and the open dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QStatusBar>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "core/ui/TerminationSignals.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/EditorMessageBox.h"
#include "editor/app/ColorBar.h"
#include "editor/app/EffectDialogs.h"
#include "editor/app/EffectRunner.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/app/QivImagerView.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "editor/app/EffectDlg.h"
#include "editor/app/EffectRunner.h"
#include "editor/document/QivImagerDoc.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "tests/common/WaitLimits.h"
#include "tests/editor/EditorAppFixture.h"
#include "tests/editor/ModalAnswers.h"
#include "tests/editor/DocFixtures.h"

namespace {

using namespace doctest;
using imager::CChildFrame;
using imager::CMainFrame;

// Types the name into the file dialog and presses its Save or Open button.
void TypeName(QWidget* modal, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!edit) {
        ADD_FAILURE() << "another window came up: " << modal->metaObject()->className();
        Press(modal, QMessageBox::Cancel);
        return;
    }
    edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // as the Save or Open button does
}

// Runs `action`, types the name into the file dialog it opens and presses OK in every box that
// follows; answers the boxes' texts.
std::vector<std::string> NameInDialogThenOk(const std::function<void()>& action, const QString& name) {
    return WithModals(action, [name](QWidget* modal) {
        if (qobject_cast<QFileDialog*>(modal))
            TypeName(modal, name);
        else
            Press(modal, QMessageBox::Ok);
    });
}

class EditorShell : public EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        ASSERT_TRUE(SavePicture(Solid(40, 30, Qt::blue), folder + "/photo.jpg", kImageJpeg));
    }
    // Whether the menu bar shows the menu of that title.
    bool MenuShown(const QString& title) {
        for (QAction* menu : Frame().menuBar()->actions())
            if (menu->text() == title)
                return menu->isVisible();
        return false;
    }
};

TEST_F(EditorShell, StartsEmptyWithTheShortMenusAndWritesItsSettings) {
    Start({});
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_TRUE(MenuShown("&File"));
    EXPECT_TRUE(MenuShown("&View"));
    EXPECT_FALSE(MenuShown("&Edit"));
    EXPECT_FALSE(MenuShown("Effe&cts"));
    EXPECT_TRUE(std::filesystem::exists(program + "/qivimager.ini"));
    EXPECT_EQ(app.Settings().ShowUndoAllHint, 1);
    EXPECT_EQ(app.Settings().ShowBestFitHint, 1);
    // Ctrl+N makes no empty document.
    Frame().Dispatch(ID_FILE_NEW);
    EXPECT_TRUE(Frame().Children().isEmpty());
}

// The window's first frame finds its bars' glyphs, icons and style pictures made: each bar and
// dock was painted once before the window could be seen, the empty middle was not.
TEST_F(EditorShell, PaintsItsBarsOnceBeforeTheWindowIsSeen) {
    struct UnseenPaints : QObject {
        std::set<std::string> painted;
        bool eventFilter(QObject* receiver, QEvent* event) override {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (event->type() == QEvent::Paint && widget && !widget->window()->isVisible() &&
                qobject_cast<CMainFrame*>(widget->parentWidget()))
                painted.insert(widget->metaObject()->className());
            return false;
        }
    } unseen;
    qApp->installEventFilter(&unseen);
    Start({});
    qApp->removeEventFilter(&unseen);
    EXPECT_EQ(unseen.painted, (std::set<std::string>{"QDockWidget", "QMenuBar", "QStatusBar", "QToolBar"}));
    EXPECT_TRUE(Frame().isVisible());
}

// A language file beside the program changes the menus, the bars and the dialogs, not only the
// messages.
TEST_F(EditorShell, MenusBarsAndDialogsSpeakTheLanguageFileBesideTheProgram) {
    ASSERT_TRUE(testenv::WriteFile(program + "/x9kimager.lang",
                                   "61420\t&Datei\n"
                                   "157601\t&\u00D6ffnen...\\tStrg+O\n"
                                   "132886\tText &hinzuf\u00FCgen\n"
                                   "57345\tBereit\n"
                                   "61433\tNicht mehr zeigen\n"
                                   "61460\tHelligkeit\n"));
    // Large enough to give an album page background.
    ASSERT_TRUE(SavePicture(Solid(1000, 700, Qt::blue), folder + "/photo.jpg", kImageJpeg));
    Start({folder + "/photo.jpg"});
    EXPECT_TRUE(MenuShown("&Datei"));
    EXPECT_EQ(Frame().Action(ID_FILE_OPEN)->text().toStdString(), "&\u00D6ffnen...");
    EXPECT_EQ(Frame().Action(ID_ADD_TEXT)->text().toStdString(), "Text &hinzuf\u00FCgen");
    EXPECT_EQ(Frame().Action(ID_SELECT_ALL)->text(), "&All");  // not in the file: built in
    QStringList panes;
    for (QLabel* label : Frame().statusBar()->findChildren<QLabel*>()) panes << label->text();
    EXPECT_TRUE(panes.contains("Bereit")) << panes.join("|").toStdString();

    // A dialog's own labels too: the Undo-All hint's check box.
    QString checkBox;
    WithModals([&] { Frame().Dispatch(ID_COPY_BACKGROUND); },
               [&](QWidget* modal) {
                   if (auto* box = modal->findChild<QCheckBox*>())
                       checkBox = box->text();
                   Press(modal, QMessageBox::Cancel);
               });
    EXPECT_EQ(checkBox, "Nicht mehr zeigen");

    // An effect dialog's caption.
    QString caption;
    Frame().Dispatch(ID_SELECT_ALL);  // the effects work on a selection
    WithModals([&] { Frame().Dispatch(ID_BRIGHTNESS); },
               [&](QWidget* modal) {
                   caption = modal->windowTitle();
                   Press(modal, QMessageBox::Cancel);
               });
    EXPECT_EQ(caption, "Helligkeit");
}

TEST_F(EditorShell, OpensTheQuotedPhotoOfTheCommandLineWithTheDocumentMenus) {
    const std::string path = folder + "/my photo.jpg";
    std::filesystem::rename(folder + "/photo.jpg", path);
    Start({"\"" + folder + "/my", "photo.jpg\""});
    ASSERT_EQ(Frame().Children().size(), 1);
    EXPECT_EQ(Frame().ActiveChild()->Document().GetPathName(), path);
    EXPECT_TRUE(MenuShown("&Edit"));
    EXPECT_TRUE(MenuShown("Effe&cts"));
    EXPECT_TRUE(Frame().Action(ID_FILE_SAVE_AS_PAGE)->isEnabled());

    // The last document closed: back to the short menus.
    Frame().ActiveChild()->close();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
    Frame().RefreshCommands();
    EXPECT_FALSE(MenuShown("&Edit"));
}

// On X11 every question about another program's clipboard is a round trip to the display server,
// which a busy desktop answers late: the buttons, brought up to date several times a second, ask
// the clipboard once after each change of it, and Paste From Clipboard follows what it holds.
TEST_F(EditorShell, TheButtonsAskTheClipboardOnlyWhenItChanges) {
    class CountedData : public QMimeData {
    public:
        explicit CountedData(int& asked) : m_asked(asked) {}
        QStringList formats() const override {
            ++m_asked;
            return QMimeData::formats();
        }
        bool hasFormat(const QString& format) const override {
            ++m_asked;
            return QMimeData::hasFormat(format);
        }

    private:
        int& m_asked;
    };
    Start({folder + "/photo.jpg"});
    int asked = 0;
    auto* words = new CountedData(asked);
    words->setText("words");
    QApplication::clipboard()->setMimeData(words);  // the clipboard's from now on
    Frame().RefreshCommands();
    EXPECT_FALSE(Frame().Action(ID_PASTE_FROM_CLIPBOARD)->isEnabled());
    const int once = asked;
    for (int i = 0; i < 5; ++i) Frame().RefreshCommands();
    EXPECT_EQ(asked, once) << "the clipboard was asked again although it did not change";

    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 3, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(picture);
    Frame().RefreshCommands();
    EXPECT_TRUE(Frame().Action(ID_PASTE_FROM_CLIPBOARD)->isEnabled());
}

TEST_F(EditorShell, CloseAllAsksAboutEditedDocumentsAndCancelKeepsThemAll) {
    ASSERT_TRUE(SavePicture(Solid(20, 20, Qt::red), folder + "/second.jpg", kImageJpeg));
    Start({folder + "/photo.jpg"});
    ASSERT_TRUE(Frame().OpenDocumentFile(folder + "/second.jpg", false));
    ASSERT_EQ(Frame().Children().size(), 2);
    Frame().Children().front()->Document().SetModifiedFlag();
    const std::string before = testenv::ReadFile(folder + "/photo.jpg");

    std::vector<std::string> asked = WithModals(
        [&] { EXPECT_FALSE(app.OnCloseAll()); },
        [](QWidget* modal) { Press(modal, QMessageBox::Cancel); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Save changes to " + folder + "/photo.jpg?");
    EXPECT_EQ(Frame().Children().size(), 2);

    asked = WithModals([&] { EXPECT_TRUE(app.OnCloseAll()); },
                       [](QWidget* modal) { Press(modal, QMessageBox::No); });
    EXPECT_EQ(asked.size(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_EQ(testenv::ReadFile(folder + "/photo.jpg"), before);
}

// The save dialog itself, as the user fills it in: the typed name decides the type, and a
// name without an extension gets the photo's own.
TEST_F(EditorShell, SaveAsThroughTheSaveDialogWritesTheTypeOfTheTypedName) {
    Start({folder + "/photo.jpg"});
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    const struct {
        QString typed;
        std::string saved;
        std::string kind;
    } cases[] = {{"holiday copy", "holiday copy.jpg", "jpeg"},
                 {"Mt.Fuji", "Mt.Fuji.jpg", "jpeg"},
                 {"edited.bmp", "edited.bmp", "bmp"}};
    for (const auto& c : cases) {
        const auto asked = WithModals([&] { Frame().Dispatch(ID_FILE_SAVE_AS_PAGE); },
                                      [&](QWidget* modal) { TypeName(modal, c.typed); });
        EXPECT_TRUE(asked.empty());
        const std::string saved = folder + "/" + c.saved;
        EXPECT_EQ(KindOfFile(saved), c.kind) << c.saved;
        EXPECT_EQ(doc.GetPathName(), saved);
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/holiday copy"));

    // The new name's Save writes it again, and it opens again.
    doc.SetModifiedFlag();
    Frame().Dispatch(ID_FILE_SAVE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(Frame().OpenDocumentFile(folder + "/holiday copy.jpg", false));
}

// A photo named on an old system ("caf\xe9.jpg", Latin-1), which the save dialog can only show
// with a stand-in: Save and Save As keeping the name write the photo's own bytes, after asking
// before it is replaced, and no second file of the stand-in's bytes appears.
TEST_F(EditorShell, SaveAndSaveAsOfANameThatIsNotUtf8WriteThatName) {
    const std::string photo = folder + "/caf\xe9.jpg";
    std::filesystem::rename(folder + "/photo.jpg", photo);
    Start({photo});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    CQivImagerDoc& doc = child->Document();
    const auto names = [this] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        return found;
    };
    const auto edit = [&] {
        doc.m_workingImage->Negate();
        doc.SetModifiedFlag();
        Frame().RefreshCommands();
        return testenv::ReadFile(photo);
    };

    std::string before = edit();
    Frame().Dispatch(ID_FILE_SAVE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(testenv::ReadFile(photo), before);
    EXPECT_EQ(names(), std::vector<std::string>{"caf\xe9.jpg"});

    before = edit();
    const auto asked = WithModals([&] { Frame().Dispatch(ID_FILE_SAVE_AS_PAGE); },
                                  [](QWidget* modal) {
                                      if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                                          static_cast<QDialog*>(dialog)->accept();  // the name as offered
                                      else
                                          Press(modal, QMessageBox::Yes);
                                  });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("already exists"), std::string::npos) << asked[0];
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), photo);
    EXPECT_NE(testenv::ReadFile(photo), before);
    EXPECT_EQ(names(), std::vector<std::string>{"caf\xe9.jpg"});
}

// A name with a picture type the editor does not write, typed into the save dialog: the message
// names the types it writes, nothing is written, and the dialog comes again with the name typed;
// Cancel there leaves the edits unsaved.
TEST_F(EditorShell, SaveAsANameOfAnotherPictureTypeSaysWhichTypesTheEditorWrites) {
    Start({folder + "/photo.jpg"});
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    doc.SetModifiedFlag();
    int dialogs = 0;
    QString offeredAgain;
    const auto seen = WithModals([&] { Frame().Dispatch(ID_FILE_SAVE_AS_PAGE); },
                                 [&](QWidget* modal) {
                                     auto* dialog = qobject_cast<QFileDialog*>(modal);
                                     if (!dialog) {
                                         Press(modal, QMessageBox::Ok);
                                     } else if (++dialogs == 1) {
                                         TypeName(modal, "holiday.png");
                                     } else {
                                         if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                                             offeredAgain = edit->text();
                                         dialog->reject();
                                     }
                                 });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].find(folder + "/holiday.png could not be saved."), 0u) << seen[0];
    EXPECT_NE(seen[0].find("cannot write .png files. It saves pictures as .jpg,"), std::string::npos) << seen[0];
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(offeredAgain.toStdString(), "holiday.png");
    EXPECT_FALSE(std::filesystem::exists(folder + "/holiday.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/holiday.png.jpg"));
    EXPECT_EQ(doc.GetPathName(), folder + "/photo.jpg");
    EXPECT_TRUE(doc.IsModified());
}

// After Save As what is shown is on the disk under the new name: the title has no mark and
// Exit asks nothing (nor encodes the picture once more).
TEST_F(EditorShell, SaveAsLeavesNothingUnsavedSoExitAsksNothing) {
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    child->Document().m_workingImage->Negate();
    child->Document().SetModifiedFlag();
    Frame().RefreshCommands();
    ASSERT_TRUE(child->isWindowModified());
    const auto asked = WithModals([&] { Frame().Dispatch(ID_FILE_SAVE_AS_PAGE); },
                                  [](QWidget* modal) { TypeName(modal, "copy.jpg"); });
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(child->isWindowModified());
    EXPECT_EQ(child->windowTitle().toStdString(), folder + "/copy.jpg[*]");
    const std::string saved = testenv::ReadFile(folder + "/copy.jpg");
    ASSERT_FALSE(saved.empty());

    const auto atExit = WithModals([&] { Frame().Dispatch(ID_APP_EXIT); },
                                   [](QWidget* modal) { Press(modal, QMessageBox::Cancel); });
    EXPECT_TRUE(atExit.empty()) << atExit.front();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_EQ(testenv::ReadFile(folder + "/copy.jpg"), saved);
}

// Select All and an effect dialog closed with Escape change nothing: closing asks nothing.
TEST_F(EditorShell, ClosingAsksToSaveOnlyAfterAChange) {
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    CQivImagerDoc& doc = child->Document();
    Frame().Dispatch(ID_SELECT_ALL);
    EXPECT_FALSE(doc.IsModified()) << "after Select All";
    bool shown = false;
    const auto effect = WithModals([&] { Frame().Dispatch(ID_CONTRAST); }, [&](QWidget* modal) {
        // A step of the slider previews the effect on the lifted selection; Escape leaves it.
        if (auto* dialog = dynamic_cast<imager::CEffectDlg*>(modal)) {
            shown = true;
            dialog->Slider(1034)->setValue(60);
            dialog->Runner().WaitIdle();
            QApplication::processEvents();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(effect.empty());
    EXPECT_FALSE(doc.IsModified()) << "after an effect dialog closed with Escape";
    const auto atClose = WithModals([&] { child->close(); }, [](QWidget* modal) { Press(modal, QMessageBox::Cancel); });
    EXPECT_TRUE(atClose.empty()) << atClose.front();
}

// Undo and Redo back to the picture as it was opened or last saved leave nothing to save: no
// mark in the title, Save off, and closing asks nothing. Any other state is a change, the
// opened one after a save too, and a saved state a new edit dropped from the redo steps is
// never reached again.
TEST_F(EditorShell, UndoOrRedoBackToTheOpenedOrSavedPictureLeavesNothingToSave) {
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    CQivImagerDoc& doc = child->Document();
    Frame().Dispatch(ID_SELECT_ALL);  // the flips turn what is selected
    const struct {
        const char* step;
        std::function<void()> act;
        bool changed;
    } steps[] = {
        {"flip", [&] { Frame().Dispatch(ID_HORIZONTAL_FLIP); }, true},
        {"undo to the opened picture", [&] { Frame().Dispatch(ID_EDIT_UNDO); }, false},
        {"redo", [&] { Frame().Dispatch(ID_EDIT_REDO); }, true},
        {"undo again", [&] { Frame().Dispatch(ID_EDIT_UNDO); }, false},
        {"flip twice", [&] { Frame().Dispatch(ID_VERTICAL_FLIP), Frame().Dispatch(ID_HORIZONTAL_FLIP); }, true},
        {"save", [&] { Frame().Dispatch(ID_FILE_SAVE); }, false},
        {"undo after the save", [&] { Frame().Dispatch(ID_EDIT_UNDO); }, true},
        {"redo to the saved picture", [&] { Frame().Dispatch(ID_EDIT_REDO); }, false},
        {"undo twice to the opened picture", [&] { Frame().Dispatch(ID_EDIT_UNDO), Frame().Dispatch(ID_EDIT_UNDO); }, true},
        {"a new flip instead of the saved ones", [&] { Frame().Dispatch(ID_HORIZONTAL_FLIP); }, true},
        {"undo of it", [&] { Frame().Dispatch(ID_EDIT_UNDO); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const auto asked = WithModals(s.act, [](QWidget* modal) { Press(modal, QMessageBox::Cancel); });
        EXPECT_TRUE(asked.empty()) << asked.front();
        Frame().RefreshCommands();
        EXPECT_EQ(doc.IsModified(), s.changed);
        EXPECT_EQ(child->isWindowModified(), s.changed);
        EXPECT_EQ(Frame().Action(ID_FILE_SAVE)->isEnabled(), s.changed);
    }
    // Back at the saved picture, Exit asks nothing and writes nothing.
    Frame().Dispatch(ID_FILE_SAVE);
    Frame().Dispatch(ID_SELECT_ALL);
    Frame().Dispatch(ID_HORIZONTAL_FLIP);
    Frame().Dispatch(ID_EDIT_UNDO);
    const std::string saved = testenv::ReadFile(folder + "/photo.jpg");
    const auto atExit = WithModals([&] { Frame().Dispatch(ID_APP_EXIT); },
                                   [](QWidget* modal) { Press(modal, QMessageBox::Cancel); });
    EXPECT_TRUE(atExit.empty()) << atExit.front();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
    EXPECT_EQ(testenv::ReadFile(folder + "/photo.jpg"), saved);
}

// Convert Image Size as the user does it: the status bar shows the new size at once, and the
// picture is fitted to the window again, as when it was opened.
TEST_F(EditorShell, ConvertImageSizeShowsTheNewSizeAndFitsThePictureToTheWindow) {
    ASSERT_TRUE(SavePicture(Solid(400, 300, Qt::blue), folder + "/photo.jpg", kImageJpeg));
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    CQivImagerDoc& doc = child->Document();
    const auto panes = [&] {
        QStringList texts;
        for (QLabel* label : Frame().statusBar()->findChildren<QLabel*>()) texts << label->text();
        return texts;
    };
    child->View().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(panes().contains("(400x300x24)")) << panes().join("|").toStdString();

    bool answered = false;
    WithModals([&] { Frame().Dispatch(ID_CONVERT_SIZE); },
               [&](QWidget* modal) {
                   auto* dialog = qobject_cast<imager::CConvertSizeDlg*>(modal);
                   if (!dialog || answered) {
                       if (!dialog)
                           Press(modal, QMessageBox::Cancel);
                       return;
                   }
                   answered = true;
                   dialog->Slider(1034)->setValue(51);  // the height follows: the aspect is kept
                   dialog->Runner().WaitIdle();
                   dialog->accept();
               });
    ASSERT_TRUE(answered);
    ASSERT_EQ(doc.m_workingImage->Width(), 204);
    ASSERT_EQ(doc.m_workingImage->Height(), 153);
    EXPECT_TRUE(panes().contains("(204x153x24)")) << panes().join("|").toStdString();
    const SIZE client = child->View().ClientSize();
    const float fitSmaller = std::min(float(client.cx) / 204, float(client.cy) / 153);
    EXPECT_FLOAT_EQ(doc.ZoomFactor, fitSmaller);

    // Undo and Redo of the size change fit the picture to the window as the change did.
    Frame().Dispatch(ID_EDIT_UNDO);
    ASSERT_EQ(doc.m_workingImage->Width(), 400);
    EXPECT_FLOAT_EQ(doc.ZoomFactor, std::min(float(client.cx) / 400, float(client.cy) / 300));
    EXPECT_TRUE(panes().contains("(400x300x24)")) << panes().join("|").toStdString();
    Frame().Dispatch(ID_EDIT_REDO);
    ASSERT_EQ(doc.m_workingImage->Width(), 204);
    EXPECT_FLOAT_EQ(doc.ZoomFactor, fitSmaller);
    // An undo that keeps the size keeps the zoom the user chose.
    doc.ZoomFactor = 1.0f;
    doc.PushUndoStep(UNDO_WORKING_IMAGE);
    doc.m_workingImage->Negate();
    Frame().Dispatch(ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(doc.ZoomFactor, 1.0f);
}

// A photo Add Photo cannot take is named with the reason; the page stays as it was.
TEST_F(EditorShell, AddPhotoSaysWhyAPictureCannotBeAdded) {
    ASSERT_TRUE(testenv::WriteFile(folder + "/bomb.jpg", "GIF89a\x10\x27\x10\x27"));
    Start({folder + "/photo.jpg"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    const auto seen = NameInDialogThenOk([&] { Frame().Dispatch(ID_ADD_PHOTO); }, "bomb.jpg");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].find(folder + "/bomb.jpg could not be opened."), 0u) << seen[0];
    EXPECT_NE(seen[0].find("no JPEG, BMP or TIFF picture"), std::string::npos) << seen[0];
    EXPECT_FALSE(child->Document().m_workingImage->InnerImage());
    EXPECT_FALSE(child->Document().IsModified());
}

TEST_F(EditorShell, AFailedSaveSaysWhyAndTheWindowStaysWithItsEdits) {
    // A JPEG under a name of no type the editor writes: it opens by its content.
    std::filesystem::rename(folder + "/photo.jpg", folder + "/photo.png");
    Start({folder + "/photo.png"});
    CChildFrame* child = Frame().ActiveChild();
    ASSERT_TRUE(child);
    child->Document().SetModifiedFlag();
    const std::vector<std::string> seen = WithModals(
        [&] { EXPECT_FALSE(child->close()); },
        [](QWidget* modal) { Press(modal, QMessageBox::Yes); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Save changes to " + folder + "/photo.png?");
    EXPECT_EQ(seen[1].find(folder + "/photo.png could not be saved."), 0u) << seen[1];
    EXPECT_NE(seen[1].find("Save As"), std::string::npos) << seen[1];
    ASSERT_EQ(Frame().Children().size(), 1);
    EXPECT_TRUE(child->Document().IsModified());
}

// A session that ends (SIGTERM) ends the editor also with unsaved edits, whatever question is
// waiting: nobody is left to answer, so the photo stays as it was last saved, mode and all.
TEST_F(EditorShell, SigtermEndsTheProgramWithEditsUnsavedWhateverWaits) {
    const struct {
        const char* name;
        bool readOnly;
        std::function<void(CMainFrame&)> step;  // leaves a box waiting when the signal comes
    } cases[] = {
        {"edits and no box", false, nullptr},
        {"Save changes? waiting", false,
         [](CMainFrame& frame) { frame.ActiveChild()->close(); }},
        {"a read-only photo's Save asking to replace it", true,
         [](CMainFrame& frame) { frame.Dispatch(ID_FILE_SAVE); }},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The end is for good in a process: each case runs in a child of its own.
        EXPECT_EXIT(
            {
                alarm(20);  // an editor that does not end fails the case instead of hanging
                const std::string path = folder + "/photo.jpg";
                if (c.readOnly)
                    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
                const std::string before = testenv::ReadFile(path);
                const auto mode = std::filesystem::status(path).permissions();
                Start({path});
                CChildFrame* child = Frame().ActiveChild();
                child->Document().m_workingImage->Negate();
                child->Document().SetModifiedFlag();
                CloseOnTerminationSignals(*qobject_cast<QApplication*>(QCoreApplication::instance()));
                // The end takes SIGALRM too; the deadline above must still end a hung editor.
                std::signal(SIGALRM, SIG_DFL);
                QTimer::singleShot(0, [&] {
                    if (c.step)
                        c.step(Frame());
                });
                QTimer signal;
                QObject::connect(&signal, &QTimer::timeout, [&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (c.step && !(modal && modal->isVisible()))
                        return;
                    signal.stop();
                    raise(SIGTERM);
                });
                signal.start(10);
                const int loop = QApplication::exec();
                app.ExitInstance(loop);
                const bool kept = testenv::ReadFile(path) == before &&
                                  std::filesystem::status(path).permissions() == mode;
                _exit(kept ? 0 : 3);  // the outcome only: no exit handlers of a half-ended test run
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(EditorShell, ARefusedFileSaysWhichAndWhyAndLeavesNoWindow) {
    Start({});
    ASSERT_TRUE(testenv::WriteFile(folder + "/bomb.gif", "GIF89a\x10\x27\x10\x27"));
    const auto seen = WithModals([&] { EXPECT_FALSE(Frame().OpenDocumentFile(folder + "/bomb.gif", false)); },
                                 [](QWidget* modal) { Press(modal, QMessageBox::Ok); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].find(folder + "/bomb.gif could not be opened."), 0u) << seen[0];
    EXPECT_NE(seen[0].find("no JPEG, BMP or TIFF picture"), std::string::npos) << seen[0];
    QApplication::processEvents();
    EXPECT_TRUE(Frame().Children().isEmpty());
}

TEST_F(EditorShell, FileOpenStartsInTheActivePhotosFolderAndOpensTheChosenFile) {
    ASSERT_TRUE(SavePicture(Solid(20, 20, Qt::red), folder + "/second.jpg", kImageJpeg));
    Start({folder + "/photo.jpg"});
    QString startFolder;
    WithModals([&] { app.OnFileOpen(); },
               [&](QWidget* modal) {
                   if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                       startFolder = dialog->directory().absolutePath();
                   TypeName(modal, "second.jpg");
               });
    EXPECT_EQ(startFolder.toStdString(), folder);
    ASSERT_EQ(Frame().Children().size(), 2);
    EXPECT_EQ(Frame().ActiveChild()->Document().GetPathName(), folder + "/second.jpg");
}

// Started by ZELapp the editor's current folder is the program folder, and the organizer's cover
// page lies there too: the open dialog starts in the folder of the picture last opened outside
// it, else in Pictures, never among the program's own files.
TEST_F(EditorShell, FileOpenStartsInTheFolderOfThePictureLastOpenedElsePictures) {
    const std::string pictures =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    std::filesystem::create_directories(pictures);
    ASSERT_TRUE(SavePicture(Solid(20, 20, Qt::red), program + "/cover.jpg", kImageJpeg));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(program)));
    const auto openFrom = [&](const QString& typed) {
        QString startFolder;
        WithModals([&] { app.OnFileOpen(); },
                   [&](QWidget* modal) {
                       if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                           startFolder = dialog->directory().absolutePath();
                       TypeName(modal, typed);
                   });
        return startFolder.toStdString();
    };
    Start({});
    EXPECT_EQ(openFrom(QString::fromStdString(program + "/cover.jpg")), pictures);
    EXPECT_EQ(openFrom(QString::fromStdString(folder + "/photo.jpg")), pictures);  // the cover is active
    ASSERT_TRUE(app.OnCloseAll());
    EXPECT_EQ(openFrom(QString::fromStdString(folder + "/photo.jpg")), folder);  // none is open now
    QDir::setCurrent(before);
}

TEST_F(EditorShell, TheColourBarsChoiceBecomesTheDocumentsColourAndCancelKeepsIt) {
    Start({folder + "/photo.jpg"});
    auto* bar = Frame().findChild<imager::CColorBar*>();
    ASSERT_TRUE(bar);
    CQivImagerDoc& doc = Frame().ActiveChild()->Document();
    // Pressed on the swatch and released off it: the colour dialog still opens.
    const auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 200), QPointF(60, 200),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    };
    WithModals(click, [](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog)
            return Press(modal, QMessageBox::Cancel);
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    EXPECT_EQ(bar->BarColor(), RGB(10, 20, 30));
    EXPECT_EQ(doc.CurrentColor, RGB(10, 20, 30));

    WithModals(click, [](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog)
            return Press(modal, QMessageBox::Cancel);
        dialog->setCurrentColor(QColor(200, 0, 0));
        dialog->reject();
    });
    EXPECT_EQ(bar->BarColor(), RGB(10, 20, 30));
    EXPECT_EQ(doc.CurrentColor, RGB(10, 20, 30));

    // A press off the swatch opens nothing.
    bool opened = false;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 300), QPointF(30, 300), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 300), QPointF(30, 300),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    WithModals(
        [&] {
            QApplication::sendEvent(bar, &press);
            QApplication::sendEvent(bar, &release);
        },
        [&](QWidget* modal) {
            opened = true;
            Press(modal, QMessageBox::Cancel);
        });
    EXPECT_FALSE(opened);

    // The readout: the pixel's values, or "..." off the picture.
    bar->ShowReadout(true, RGB(1, 2, 3));
    QStringList values;
    for (QLabel* label : bar->findChildren<QLabel*>()) values << label->text();
    EXPECT_TRUE(values.contains("1") && values.contains("2") && values.contains("3")) << values.join(",").toStdString();
    bar->ShowReadout(false, 0);
    values.clear();
    for (QLabel* label : bar->findChildren<QLabel*>()) values << label->text();
    EXPECT_EQ(values.count("..."), 3);
}

// A folder to browse: a 300 x 200 photo and a bitmap whose header declares 20000 x 20000 pixels.
void PhotoAndHugeBitmap(const std::string& folder) {
    ASSERT_TRUE(SavePicture(Solid(300, 200, Qt::red), folder + "/photo.jpg", kImageJpeg));
    std::string header(54, '\0');
    header[0] = 'B', header[1] = 'M', header[14] = 40, header[26] = 1, header[28] = 24;
    header[18] = char(0x20), header[19] = char(0x4E), header[22] = char(0x20), header[23] = char(0x4E);
    ASSERT_TRUE(testenv::WriteFile(folder + "/huge.bmp", header));
}

// The open dialog's preview: a photo shows, a picture the editor would refuse does not.
TEST(ImageOpenDialog, PreviewsThePhotoSelectedAndNothingForARefusedPicture) {
    RegisterImagerStrings();
    const std::string folder = testenv::MakeTempFolder("open");
    ASSERT_NO_FATAL_FAILURE(PhotoAndHugeBitmap(folder));
    imager::CImageOpenDialog dialog(folder, nullptr);
    auto* preview = dialog.findChild<QLabel*>("preview");
    ASSERT_TRUE(preview);
    // The decode's answer is a picture or the words why there is none; whether it is the
    // right one is what the test checks next.
    const auto waitForAnswer = [&] {
        (void)QTest::qWaitFor([&] { return !preview->pixmap().isNull() || !preview->text().isEmpty(); },
                              testenv::kEventLimitMs);
    };
    emit dialog.currentChanged(QString::fromStdString(folder + "/huge.bmp"));
    waitForAnswer();
    EXPECT_TRUE(preview->pixmap().isNull());
    EXPECT_FALSE(preview->text().isEmpty());
    emit dialog.currentChanged(QString::fromStdString(folder + "/photo.jpg"));
    waitForAnswer();
    ASSERT_FALSE(preview->pixmap().isNull());
    EXPECT_LE(preview->pixmap().width(), 182);
    EXPECT_EQ(dialog.windowTitle(), "Open image file");
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder);

    std::optional<std::string> chosen;
    WithModals([&] { chosen = dialog.Choose(); },
               [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(chosen);
}

// Browsing in the open dialog: the preview always belongs to the file selected. A picture the
// editor would refuse, or a damaged one, leaves no earlier picture behind: the preview says why
// instead, in the words of the refusal box.
TEST(ImageOpenDialog, APreviewOfARefusedOrDamagedFileSaysWhyAndShowsNoOtherPicture) {
    RegisterImagerStrings();
    const std::string folder = testenv::MakeTempFolder("browse");
    ASSERT_NO_FATAL_FAILURE(PhotoAndHugeBitmap(folder));
    ASSERT_TRUE(testenv::WriteFile(folder + "/damaged.jpg", "\xFF\xD8\xFF\xE0 not a picture"));
    std::filesystem::create_directories(folder + "/album");
    // 1 MB for the editor: a 400 x 300 photo is refused, though a reduced copy would be cheap.
    const AvailableMemoryStandIn available(2 * 1024 * 1024);
    ASSERT_TRUE(SavePicture(Solid(400, 300, Qt::green), folder + "/large.jpg", kImageJpeg));
    imager::CImageOpenDialog dialog(folder, nullptr);
    auto* preview = dialog.findChild<QLabel*>("preview");
    ASSERT_TRUE(preview);
    const struct {
        const char* name;
        bool picture;
        const char* says;  // a part of the text shown instead, or nothing
    } steps[] = {
        {"photo.jpg", true, ""},
        {"huge.bmp", false, "20000 x 20000 pixels, more than the 134 million pixels"},
        {"photo.jpg", true, ""},
        {"damaged.jpg", false, "no JPEG, BMP or TIFF picture the editor can read"},
        {"large.jpg", false, "400 x 300 pixels. Editing it would need about 2 MB"},
        {"photo.jpg", true, ""},
        {"album", false, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        emit dialog.currentChanged(QString::fromStdString(folder + "/" + step.name));
        // The decode runs on a worker: wait until its answer is shown (a folder has none).
        (void)QTest::qWaitFor(
            [&] {
                return !preview->pixmap().isNull() || !preview->text().isEmpty() ||
                       std::string(step.name) == "album";
            },
            testenv::kEventLimitMs);
        QApplication::processEvents();
        EXPECT_EQ(!preview->pixmap().isNull(), step.picture);
        if (*step.says) {
            EXPECT_NE(preview->text().toStdString().find(step.says), std::string::npos)
                << preview->text().toStdString();
        } else {
            EXPECT_TRUE(preview->text().isEmpty()) << preview->text().toStdString();
        }
    }
}

// The editor's boxes are Qt's own: one that names a long file name (253 bytes, no blank to wrap
// at) shows all of it within the screen, the name broken inside the box.
TEST(EditorMessageBox, ABoxNamingALongNameShowsAllOfItWithinTheScreen) {
    std::string name;
    while (name.size() < 249) name += "Holiday_by_the_sea_";
    const QString text = QString::fromStdString("/home/user/Pictures/" + name.substr(0, 249) + ".jpg could not be opened.");
    QString shown;
    int width = 0, screenWidth = 0;
    std::vector<std::string> cut;
    const std::vector<std::string> texts = WithModals(
        [&] { imager::ShowMessageBox(nullptr, QMessageBox::Warning, "Mnemora Image Editor", text); },
        [&](QWidget* modal) {
            width = modal->width();
            screenWidth = modal->screen()->availableGeometry().width();
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->text().contains("Holiday_by_the_sea"))
                    continue;
                shown = label->text();
                if (label->minimumSizeHint().width() > label->width())
                    cut.push_back("a word wider than the text's place");
                if (label->hasHeightForWidth() && label->heightForWidth(label->width()) > label->height())
                    cut.push_back("lines below the text's place");
            }
            Press(modal, QMessageBox::Ok);
        });
    EXPECT_EQ(texts, std::vector<std::string>{text.toStdString()});  // the box's text is as given
    EXPECT_EQ(shown, text);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, screenWidth);
    EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
