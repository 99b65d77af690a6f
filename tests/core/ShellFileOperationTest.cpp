#include "core/ui/ShellFileOperation.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Strings.h"
#include "tests/common/QtTranslation.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Answers every question the same way while it lives.
class CScriptedAnswers {
public:
    explicit CScriptedAnswers(platform::FileOpAnswer answer) {
        CShellFileOperation::SetAskerOverride([answer, this](const platform::FileOpQuestion&) {
            ++asked;
            return answer;
        });
    }
    ~CScriptedAnswers() { CShellFileOperation::SetAskerOverride(nullptr); }
    int asked = 0;
};

}  // namespace

TEST(TransferFilesToFolderTest, CopiesWhatStillExistsUnderItsOwnName) {
    const std::string from = testenv::MakeTempFolder("from");
    const std::string to = testenv::MakeTempFolder("to");
    testenv::WriteFile(from + "/a.jpg", "a");
    testenv::WriteFile(from + "/b.jpg", "b");
    CScriptedAnswers answers(platform::FileOpAnswer::Cancel);
    EXPECT_EQ(TransferFilesToFolder(
                  nullptr, {from + "/a.jpg", from + "/deleted.jpg", from + "/b.jpg"}, to, true),
              TRUE);
    EXPECT_EQ(testenv::ReadFile(to + "/a.jpg"), "a");
    EXPECT_EQ(testenv::ReadFile(to + "/b.jpg"), "b");
    EXPECT_EQ(answers.asked, 0);
    EXPECT_EQ(TransferFilesToFolder(nullptr, {}, to, true), FALSE);
    EXPECT_EQ(TransferFilesToFolder(nullptr, {from + "/deleted.jpg"}, to, true), FALSE);
}

// A source naming a folder's parent or the folder itself, or a relative one, refuses the whole
// transfer: nothing lands beside or in the target.
TEST(TransferFilesToFolderTest, RefusesDotNamesAndRelativeSources) {
    const std::string root = testenv::MakeTempFolder("dots");
    const std::string to = root + "/album/target";
    fs::create_directories(to);
    testenv::WriteFile(root + "/album/photo.jpg", "p");
    testenv::WriteFile(to + "/kept.jpg", "k");
    CScriptedAnswers answers(platform::FileOpAnswer::YesToAll);
    for (const std::string& source : {to + "/..", to + "/../", to + "/.", root + "/album/./",
                                      std::string("album/photo.jpg"), std::string("..")}) {
        EXPECT_EQ(TransferFilesToFolder(nullptr, {root + "/album/photo.jpg", source}, to, true), FALSE)
            << source;
    }
    EXPECT_FALSE(fs::exists(to + "/photo.jpg"));
    EXPECT_FALSE(fs::exists(to + "/target"));
    EXPECT_FALSE(fs::exists(root + "/album/kept.jpg"));
}

TEST(TransferFilesToFolderTest, CancelledOrDeclinedTransferIsNotDone) {
    for (auto answer : {platform::FileOpAnswer::Cancel, platform::FileOpAnswer::No}) {
        const std::string from = testenv::MakeTempFolder("from");
        const std::string to = testenv::MakeTempFolder("to");
        testenv::WriteFile(from + "/a.jpg", "new");
        testenv::WriteFile(to + "/a.jpg", "old");
        CScriptedAnswers answers(answer);
        EXPECT_EQ(TransferFilesToFolder(nullptr, {from + "/a.jpg"}, to + "/", false), FALSE);
        EXPECT_EQ(answers.asked, 1);
        EXPECT_EQ(testenv::ReadFile(to + "/a.jpg"), "old");
        EXPECT_TRUE(fs::exists(from + "/a.jpg"));
    }
}

TEST(ShellFileOperationCoreTest, NameMappingsComeInPairsOnce) {
    const std::string dir = testenv::MakeTempFolder();
    testenv::WriteFile(dir + "/p.jpg", "p");
    CShellFileOperation operation;
    operation.SetFlags(platform::FOF_MULTIDESTFILES | platform::FOF_WANTMAPPINGHANDLE |
                       platform::FOF_SILENT);
    operation.AddFile(false, dir + "/p.jpg");
    operation.AddFile(true, dir + "/p.jpg");
    EXPECT_EQ(operation.Copy(), 0);
    std::vector<std::string> names;
    operation.GetNameMappings(names);
    EXPECT_EQ(names, (std::vector<std::string>{dir + "/p.jpg", dir + "/Copy of p.jpg"}));
    operation.GetNameMappings(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(GetFileNamePart("C:\\x\\y.jpg"), "y.jpg");
    EXPECT_EQ(GetFileNamePart("/a/b.jpg"), "b.jpg");
}

TEST(ShellFileOperationCoreTest, QuestionsAppearAsTheProgramsMessageBoxes) {
    const std::string from = testenv::MakeTempFolder("from");
    const std::string to = testenv::MakeTempFolder("to");
    for (const char* name : {"a.jpg", "b.jpg"}) {
        testenv::WriteFile(from + "/" + name, "new");
        testenv::WriteFile(to + "/" + name, "old");
    }
    QStringList texts;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        // Only the questions: on a busy machine the job's progress window comes up as well.
        const auto buttons = box->findChildren<QPushButton*>();
        for (const char* answer : {"Yes to &All", "&Yes"})
            for (auto* button : buttons)
                if (button->text() == answer) {
                    texts << box->windowTitle();
                    button->click();
                    return;
                }
    });
    answerer.start(10);
    EXPECT_EQ(TransferFilesToFolder(nullptr, {from + "/a.jpg", from + "/b.jpg"}, to, true), TRUE);
    EXPECT_EQ(texts, QStringList{"Confirm File Replace"});  // "Yes to All" answered both
    EXPECT_EQ(testenv::ReadFile(to + "/b.jpg"), "new");

    CShellFileOperation remove;
    remove.SetFlags(platform::FOF_SILENT);
    remove.AddFile(false, to + "/a.jpg");
    EXPECT_EQ(remove.Delete(), 0);
    EXPECT_EQ(texts.last(), "Confirm Delete");
    EXPECT_FALSE(fs::exists(to + "/a.jpg"));
}

// The delete question speaks the language file: its own texts, the quotes around the name, its
// buttons (9007/9008), else Qt's translation of the language it names.
TEST(ShellFileOperationCoreTest, DeleteQuestionSpeaksTheLanguageFile) {
    struct Row {
        const char* lines;
        const char* buttons;
    };
    const char* german =
        "61900\tLöschen bestätigen\n61901\tSoll %s wirklich in den Papierkorb verschoben werden?\n"
        "61909\t„%s“\n";
    for (const Row& row : {Row{"9007\t&Jawohl\n9008\t&Nee\n", "&Jawohl / &Nee"},
                           Row{"language\tde\n", "&Ja / &Nein"}}) {
        SCOPED_TRACE(row.lines);
        if (std::string(row.buttons) == "&Ja / &Nein" && !testenv::QtTranslationInstalled("de"))
            continue;
        const std::string folder = testenv::MakeTempFolder("lang");
        ASSERT_TRUE(testenv::WriteFile(folder + "/zelapp.lang", std::string(german) + row.lines));
        ASSERT_TRUE(platform::StringTable::LoadLanguageFile(folder + "/zelapp.lang"));
        testenv::WriteFile(folder + "/Beach.JPG", "photo");
        QString caption, text, buttons;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            caption = box->windowTitle();
            for (auto* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty()) text = label->text();
            QPushButton* no = nullptr;
            for (auto* button : box->findChildren<QPushButton*>()) {
                buttons += (buttons.isEmpty() ? "" : " / ") + button->text();
                no = button;
            }
            if (no) no->click();
        });
        answerer.start(10);
        CShellFileOperation remove;
        remove.SetFlags(platform::FOF_ALLOWUNDO);
        remove.AddFile(false, folder + "/Beach.JPG");
        remove.Delete();
        answerer.stop();
        platform::StringTable::DropLanguage();
        EXPECT_EQ(caption.toStdString(), "Löschen bestätigen");
        EXPECT_EQ(text.toStdString(), "Soll „Beach.JPG“ wirklich in den Papierkorb verschoben werden?");
        EXPECT_EQ(buttons.toStdString(), row.buttons);
        EXPECT_TRUE(fs::exists(folder + "/Beach.JPG")) << "No kept the photo";
    }
}

namespace {

// The progress window's delay for one test.
struct ProgressShowDelay {
    explicit ProgressShowDelay(std::chrono::milliseconds delay) { CShellFileOperation::SetProgressShowDelay(delay); }
    ~ProgressShowDelay() { CShellFileOperation::SetProgressShowDelay(std::chrono::milliseconds(500)); }
};

std::vector<std::string> SmallPhotos(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + "/a" + std::to_string(i) + ".jpg");
        testenv::WriteFile(paths.back(), "new");
    }
    return paths;
}

}  // namespace

// A copy done before the delay shows no "Copying..." window at all (not even made hidden); one
// that outlasts it shows the window, and its Cancel stops the copy.
TEST(ShellFileOperationCoreTest, TheProgressWindowComesOnlyForAJobOutlastingItsDelay) {
    const std::string from = testenv::MakeTempFolder("from");
    // The window's Cancel is clicked as it shows: the copy, going on beside the window, stops
    // at its next item.
    class CCancelOnShow : public QObject {
    public:
        bool anyWindow = false;
        QProgressDialog* shown = nullptr;

    protected:
        bool eventFilter(QObject* watched, QEvent* e) override {
            auto* progress = qobject_cast<QProgressDialog*>(watched);
            if (!progress) return false;
            anyWindow = true;
            if (e->type() == QEvent::Show && !shown) {
                shown = progress;
                for (auto* button : progress->findChildren<QPushButton*>())
                    if (button->text() == "Cancel") button->click();
            }
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    bool& anyWindow = watcher.anyWindow;
    QProgressDialog*& shown = watcher.shown;
    const std::vector<std::string> sources = SmallPhotos(from, 20);
    const std::string quick = testenv::MakeTempFolder("quick");
    {
        // Each copy waits for the disk before it takes its name: a busy disk may take longer
        // than the usual half second for twenty of them, which is not what is tried here.
        const ProgressShowDelay outlasted(std::chrono::minutes(10));
        EXPECT_EQ(TransferFilesToFolder(nullptr, sources, quick, true), TRUE);
    }
    EXPECT_FALSE(anyWindow);

    // A question halfway holds the copy until the window is up and its Cancel clicked.
    const ProgressShowDelay atOnce(std::chrono::milliseconds(0));
    const std::string slow = testenv::MakeTempFolder("slow");
    testenv::WriteFile(slow + "/a10.jpg", "old");
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || qobject_cast<QProgressDialog*>(box)) return;
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == "&Yes") button->click();
    });
    answerer.start(0);
    EXPECT_EQ(TransferFilesToFolder(nullptr, sources, slow, true), FALSE);
    EXPECT_NE(shown, nullptr);
    EXPECT_LT(std::distance(fs::directory_iterator(slow), fs::directory_iterator()), 20);
}

// A question asked once the "Copying..." window is up stays answerable: the window does not
// cover it while the user answers.
TEST(ShellFileOperationCoreTest, TheProgressWindowNeverCoversAQuestion) {
    const std::string from = testenv::MakeTempFolder("from");
    const std::string to = testenv::MakeTempFolder("to");
    std::vector<std::string> sources;
    for (int i = 0; i < 20; ++i) {
        sources.push_back(from + "/a" + std::to_string(i) + ".jpg");
        testenv::WriteFile(sources.back(), "new");
    }
    sources.push_back(from + "/z.jpg");
    testenv::WriteFile(sources.back(), "new");
    testenv::WriteFile(to + "/z.jpg", "old");
    const ProgressShowDelay atOnce(std::chrono::milliseconds(0));
    int questions = 0, coveredQuestions = 0;
    bool progressShown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || qobject_cast<QProgressDialog*>(box)) return;
        ++questions;
        // Without a delay the window came up with the copy's first item, before the question.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(window)) {
                progressShown = true;
                if (window->isVisible()) ++coveredQuestions;
            }
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == "&Yes") {
                button->click();
                return;
            }
    });
    watcher.start(0);
    EXPECT_EQ(TransferFilesToFolder(nullptr, sources, to, true), TRUE);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(coveredQuestions, 0);
    EXPECT_EQ(testenv::ReadFile(to + "/z.jpg"), "new");
}

// What the user clicks or types while a file job runs and its window is not up yet reaches
// nothing (the job's result may depend on what is shown); a question the job asks meanwhile
// still takes its answer by the mouse.
TEST(ShellFileOperationCoreTest, InputIsHeldFromTheStartOfAJobButAQuestionTakesItsAnswer) {
    const std::string from = testenv::MakeTempFolder("from");
    const std::string to = testenv::MakeTempFolder("to");
    const std::vector<std::string> sources = SmallPhotos(from, 3);
    testenv::WriteFile(to + "/a2.jpg", "old");
    const ProgressShowDelay never(std::chrono::hours(1));
    class CInputCount : public QObject {
    public:
        int seen = 0;

    protected:
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) ++seen;
            return false;
        }
    } count;
    QWidget organizer;
    organizer.resize(200, 100);
    organizer.show();
    organizer.installEventFilter(&count);
    QTimer::singleShot(0, &organizer, [&] {
        QTest::mouseClick(&organizer, Qt::LeftButton);
        QTest::keyClick(&organizer, Qt::Key_Delete);
    });
    bool answeredByMouse = false;
    QTimer answerer;
    int tries = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        for (auto* button : box->findChildren<QPushButton*>()) {
            if (button->text() != "&Yes") continue;
            // A held click would leave the question open: after a few tries it is answered
            // without the mouse, so the test ends either way.
            if (++tries <= 5) {
                QTest::mouseClick(button, Qt::LeftButton);
                answeredByMouse = !box->isVisible();
            } else {
                button->click();
            }
            return;
        }
    });
    answerer.start(10);
    EXPECT_EQ(TransferFilesToFolder(nullptr, sources, to, true), TRUE);
    EXPECT_EQ(count.seen, 0);
    EXPECT_TRUE(answeredByMouse);
    EXPECT_EQ(testenv::ReadFile(to + "/a2.jpg"), "new");
    // Once the job is over, input reaches the program again.
    QTest::mouseClick(&organizer, Qt::LeftButton);
    EXPECT_EQ(count.seen, 1);
}
